/*
 * Plain Gecode branchers mixed into the quantified prefix. Their choices
 * reach no recorder hook, so the recorder cannot tell a failed subtree
 * below them from the one that wins: the answer must stay right, and a
 * strategy must either win or be dropped, said once on standard error,
 * with nothing printed.
 */

#include <gtest/gtest.h>

#include <tavelin/qspace.hh>
#include <tavelin/search.hh>

#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "support/qcsp-oracle.hh"
#include "support/recorder-expand.hh"
#include "support/strategy-check.hh"

namespace {

  using namespace Gecode;
  using QcspOracle::Instance;

  /// Recorder the search fills
  enum class Form { Static, Dynamic, StaticExpand, DynamicExpand };

  /// The instance, with x[plain] branched by a plain brancher in its place of the prefix
  class Model : public Space, public QSpaceInfo {
  public:
    IntVarArray x;
    Model(const Instance& in, Form f, int plain, bool recorded)
      : x(*this, static_cast<int>(in.size())) {
      for (size_t i = 0; i < in.size(); i++)
        x[static_cast<int>(i)] = IntVar(*this, IntSet(IntArgs(in.dom[i])));
      for (size_t i = 0; i < in.size(); i++)
        if (in.universal[i])
          declareUniversal(*this, x[static_cast<int>(i)]);
      for (const QcspOracle::Constraint& k : in.cons) {
        IntVarArgs y;
        for (int v : k.var)
          y << x[v];
        if (k.guard >= 0) {
          BoolVar b(*this, 0, 1);
          rel(*this, y[k.guard], k.guardRel, k.guardC, b);
          linear(*this, IntArgs(k.coef), y, k.rel, k.c, Reify(b, RM_IMP));
        } else {
          linear(*this, IntArgs(k.coef), y, k.rel, k.c, k.ipl);
        }
      }
      Strategy* r = nullptr;
      switch (f) {
      case Form::Static: break;
      case Form::Dynamic: r = new DynamicStrategy(); break;
      case Form::StaticExpand: r = new StaticExpandStrategy(); break;
      case Form::DynamicExpand: r = new DynamicExpandStrategy(); break;
      }
      if (r != nullptr) {
        delete sharedInfo->strategy;
        sharedInfo->strategy = r;
      }
      if ((f == Form::StaticExpand) || (f == Form::DynamicExpand))
        strategyFlags |= SF_EXPAND;
      IntVarArgs before, after;
      for (int i = 0; i < x.size(); i++)
        if (i < plain)
          before << x[i];
        else if (i > plain)
          after << x[i];
      if (before.size() > 0)
        branch(*this, before, INT_VAR_NONE(), INT_VAL_MIN());
      Gecode::branch(*this, x[plain], INT_VAL_MIN());
      if (recorded)
        updateQSpaceInfo(BrancherHandle::newest(*this), QT_EXISTENTIAL,
                         IntVarArgs({x[plain]}));
      if (after.size() > 0)
        branch(*this, after, INT_VAR_NONE(), INT_VAL_MIN());
    }
    Model(Model& s) : Space(s), QSpaceInfo(*this, s) {
      x.update(*this, s.x);
    }
    Space* copy(void) override {
      return new Model(*this);
    }
  };

  /// What one search left
  struct Outcome {
    bool truth = false;
    std::string text;
    /// Lines the recorder wrote on standard error to say it dropped its tree
    int drops = 0;
  };

  int
  count(const std::string& s, const std::string& what) {
    int n = 0;
    for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1))
      n++;
    return n;
  }

  Outcome
  search(Model* m, unsigned int cd, unsigned int ad) {
    Search::Options o;
    o.clone = false;
    o.c_d = cd;
    o.a_d = ad;
    Outcome r;
    // The plain brancher prints its choices on standard output
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    {
      std::unique_ptr<Search::Engine> e(Search::qdfs(m, o));
      std::unique_ptr<Space> s(e->next());
      r.truth = (s != nullptr);
      if (s) {
        std::ostringstream os;
        static_cast<Model&>(*s).printStrategy(os);
        r.text = os.str();
      }
    }
    (void) ::testing::internal::GetCapturedStdout();
    r.drops = count(::testing::internal::GetCapturedStderr(),
                    "the strategy is dropped.");
    return r;
  }

  /// The text with every variable index raised by one
  std::string
  shifted(const std::string& text) {
    std::regex var("v_([0-9]+)\\(");
    std::string out;
    auto at = text.cbegin();
    for (std::sregex_iterator i(text.begin(), text.end(), var), end; i != end; ++i) {
      out.append(at, (*i)[0].first);
      out += "v_" + std::to_string(std::stoi((*i)[1].str()) + 1) + "(";
      at = (*i)[0].second;
    }
    out.append(at, text.cend());
    return out;
  }

  bool
  expands(Form f) {
    return (f == Form::StaticExpand) || (f == Form::DynamicExpand);
  }

  /**
   * Empty when the run answers as minimax does and its text wins or is
   * dropped; without \a recorded the plain brancher comes first and
   * takes no global index. An expand text names every variable, so its
   * plain brancher must be recorded.
   */
  std::string
  fault(const Instance& in, Form f, const Outcome& r, bool truth, bool recorded) {
    if (r.truth != truth)
      return std::string("qdfs says ") + (r.truth ? "true" : "false");
    if (r.drops > 1)
      return "the drop is said " + std::to_string(r.drops) + " times";
    if (!r.truth)
      return "";
    if (r.drops == 1)
      return (r.text.find("v_") == std::string::npos) ? ""
        : "a dropped strategy is printed:\n" + r.text;
    std::string loss = expands(f) ? ExpandCheck::check(in, r.text).loss
      : StrategyCheck::check(in, recorded ? r.text : shifted(r.text), false).loss;
    return loss.empty() ? "" : "strategy: " + loss + "\n" + r.text;
  }

  const char*
  name(Form f) {
    switch (f) {
    case Form::Static: return "Strategy";
    case Form::Dynamic: return "DynamicStrategy";
    case Form::StaticExpand: return "StaticExpandStrategy";
    default: return "DynamicExpandStrategy";
    }
  }

  const Form forms[] = {Form::Static, Form::Dynamic, Form::StaticExpand, Form::DynamicExpand};

  TEST(PlainBrancher, FailedSubtreeLeavesNoMove) {
    /*
     * exists e (plain), exists x, forall y, exists z over {0,1}: e = 0
     * wants x, y, z pairwise different, which only branching refutes
     * after x was noted; e = 1 wins at once.
     */
    Instance in;
    in.dom.assign(4, {0, 1});
    in.universal = {false, false, true, false};
    for (std::pair<int,int> p : {std::make_pair(1, 2), std::make_pair(2, 3), std::make_pair(1, 3)}) {
      QcspOracle::Constraint k;
      k.var = {p.first, p.second, 0};
      k.coef = {1, -1, 0};
      k.rel = IRT_NQ;
      k.c = 0;
      k.ipl = IPL_DEF;
      k.difference = false;
      k.guard = 2;
      k.guardRel = IRT_EQ;
      k.guardC = 0;
      in.cons.push_back(k);
    }
    for (Form f : forms)
      for (bool recorded : {false, true})
        for (unsigned int cd : {1U, 8U}) {
          if (expands(f) && !recorded)
            continue;
          SCOPED_TRACE(std::string(name(f)) + (recorded ? ", recorded" : ", plain") +
                       ", c_d " + std::to_string(cd));
          Outcome r = search(new Model(in, f, 0, recorded), cd, 2);
          EXPECT_EQ(fault(in, f, r, true, recorded), "");
          // Only the recorders of choices lose track
          EXPECT_EQ(r.drops, expands(f) ? 0 : 1);
        }
  }

  TEST(PlainBrancher, RandomModelsAgreeWithMinimax) {
    const unsigned int n = 1500;
    const std::pair<unsigned int,unsigned int> cells[] = {{1, 1}, {2, 1}, {8, 2}};
    unsigned int bad = 0, reported = 0, truths = 0, drops = 0;
    for (unsigned int seed = 0; seed < n; seed++) {
      Instance in = QcspOracle::randomInstance(300000 + seed);
      bool truth = QcspOracle::Oracle(in).wins();
      truths += truth ? 1 : 0;
      // The plain brancher takes an existential variable; first and unrecorded when it can
      std::vector<int> existential;
      for (size_t i = 0; i < in.size(); i++)
        if (!in.universal[i])
          existential.push_back(static_cast<int>(i));
      if (existential.empty())
        continue;
      int plain = existential[seed % existential.size()];
      Form f = forms[seed % 4];
      bool recorded = (plain != 0) || expands(f) || ((seed / 7) % 2 == 0);
      for (std::pair<unsigned int,unsigned int> cell : cells) {
        Outcome r = search(new Model(in, f, plain, recorded), cell.first, cell.second);
        drops += static_cast<unsigned int>(r.drops);
        std::string what = fault(in, f, r, truth, recorded);
        if (what.empty())
          continue;
        bad++;
        if (++reported <= 10)
          ADD_FAILURE() << "seed " << (300000 + seed) << ", " << name(f) << ", x"
                        << plain << (recorded ? " recorded" : " plain") << ", c_d "
                        << cell.first << " a_d " << cell.second << ":\n"
                        << QcspOracle::toString(in) << what;
        break;
      }
    }
    EXPECT_EQ(bad, 0U);
    EXPECT_GT(truths, n / 10);
    // Some searches must move on at the plain brancher below noted choices
    EXPECT_GT(drops, 0U);
  }

}
