/*
 * The quantified search against an independent minimax evaluator, on
 * thousands of small random QCSPs, under every recomputation set-up.
 * Each winning strategy it prints is replayed against the instance, and
 * a search interrupted every few nodes must end as the uninterrupted one.
 *
 * Instance i is made from seed i. DIFF_SEED=<i> runs that one instance
 * alone and prints it with its strategy.
 */

#include <gtest/gtest.h>

#include <tavelin/qspace.hh>
#include <tavelin/search.hh>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "support/qcsp-oracle.hh"
#include "support/strategy-check.hh"

namespace {

  using QcspOracle::Instance;

  /// The instance as a model: universal variables declared, then constraints
  class Model : public Gecode::Space, public Gecode::QSpaceInfo {
  public:
    Gecode::IntVarArray x;
    /// How the variables are branched, each in prefix order
    enum Branching {
      VAL_MIN,      ///< one value per choice
      VALUES_MIN,   ///< one alternative per value
      SPLIT_FIRST,  ///< halves while more than two values are left, then values
      MEDIAN_FIRST, ///< the median or not while more than two values are left, then halves
      SPLIT_MAX     ///< upper halves while more than three values, then values downwards
    };
    Model(const Instance& in, bool valuePerAlternative)
      : Model(in, valuePerAlternative ? VALUES_MIN : VAL_MIN) {}
    Model(const Instance& in, Branching how)
      : x(*this, static_cast<int>(in.size())) {
      for (size_t i = 0; i < in.size(); i++)
        x[static_cast<int>(i)] = Gecode::IntVar(*this, Gecode::IntSet(Gecode::IntArgs(in.dom[i])));
      for (size_t i = 0; i < in.size(); i++)
        if (in.universal[i])
          declareUniversal(*this, x[static_cast<int>(i)]);
      for (const QcspOracle::Constraint& k : in.cons) {
        Gecode::IntVarArgs y;
        for (int v : k.var)
          y << x[v];
        if (k.guard >= 0) {
          Gecode::BoolVar b(*this, 0, 1);
          Gecode::rel(*this, y[k.guard], k.guardRel, k.guardC, b);
          Gecode::linear(*this, Gecode::IntArgs(k.coef), y, k.rel, k.c,
                         Gecode::Reify(b, Gecode::RM_IMP));
        } else if (k.difference && (k.c == 0))
          Gecode::rel(*this, y[0], k.rel, y[1], k.ipl);
        else
          Gecode::linear(*this, Gecode::IntArgs(k.coef), y, k.rel, k.c, k.ipl);
      }
      if ((how == VAL_MIN) || (how == VALUES_MIN)) {
        branch(*this, Gecode::IntVarArgs(x), Gecode::INT_VAR_NONE(),
               (how == VALUES_MIN) ? Gecode::INT_VALUES_MIN() : Gecode::INT_VAL_MIN());
        return;
      }
      // Several branchers per variable: every choice on x[i] before x[i+1]
      Gecode::QIntBranchFilter above2 = [](const Gecode::Space&, Gecode::IntVar v, int) {
        return v.size() > 2;
      };
      Gecode::QIntBranchFilter above3 = [](const Gecode::Space&, Gecode::IntVar v, int) {
        return v.size() > 3;
      };
      for (int i = 0; i < x.size(); i++)
        switch (how) {
        case SPLIT_FIRST:
          branch(*this, x[i], Gecode::INT_VAR_NONE(), Gecode::INT_VAL_SPLIT_MIN(), above2);
          branch(*this, x[i], Gecode::INT_VAR_NONE(), Gecode::INT_VAL_MIN());
          break;
        case MEDIAN_FIRST:
          branch(*this, x[i], Gecode::INT_VAR_NONE(), Gecode::INT_VAL_MED(), above2);
          branch(*this, x[i], Gecode::INT_VAR_NONE(), Gecode::INT_VAL_SPLIT_MIN());
          break;
        default:
          branch(*this, x[i], Gecode::INT_VAR_NONE(), Gecode::INT_VAL_SPLIT_MAX(), above3);
          branch(*this, x[i], Gecode::INT_VAR_NONE(), Gecode::INT_VALUES_MAX());
          break;
        }
    }
    Model(Model& s) : Gecode::Space(s), Gecode::QSpaceInfo(*this, s) {
      x.update(*this, s.x);
    }
    Gecode::Space* copy(void) override {
      return new Model(*this);
    }
  };

  /// Stops the search every \a k nodes
  class EveryK : public Gecode::Search::Stop {
    unsigned long int k;
    unsigned long int limit;
  public:
    explicit EveryK(unsigned long int k0) : k(k0), limit(k0) {}
    bool stop(const Gecode::Search::Statistics& s, const Gecode::Search::Options&) override {
      if (s.node < limit)
        return false;
      limit = s.node + k;
      return true;
    }
  };

  /// How one instance is searched
  struct Setup {
    bool valuePerAlternative;
    unsigned int c_d;
    unsigned int a_d;
    unsigned int nogoods;
    /// Nodes between stops of the interrupted run
    unsigned long int every;
  };

  /// Cycle through every combination of the set-up, the stop interval apart
  Setup
  setup(unsigned int seed) {
    static const unsigned int d[] = {1, 2, 8};
    return Setup{((seed / 9) % 2) == 1, d[seed % 3], d[(seed / 3) % 3],
                 ((seed / 18) % 2) ? 128U : 0U, 1 + (seed % 5)};
  }

  std::string
  describe(const Setup& s) {
    std::ostringstream os;
    os << (s.valuePerAlternative ? "INT_VALUES_MIN" : "INT_VAL_MIN")
       << ", c_d " << s.c_d << ", a_d " << s.a_d << ", nogoods_limit " << s.nogoods;
    return os.str();
  }

  /// Outcome of one search
  struct Run {
    bool truth;
    std::string strategy;
    unsigned long int nodes;
    unsigned long int fails;
    /// Calls of next that returned because of the stop object
    unsigned long int stops;
  };

  Run
  search(const Instance& in, const Setup& s, Gecode::Search::Stop* stop) {
    Gecode::Search::Options o;
    o.clone = false;
    o.c_d = s.c_d;
    o.a_d = s.a_d;
    o.nogoods_limit = s.nogoods;
    o.stop = stop;
    std::unique_ptr<Gecode::Search::Engine>
      e(Gecode::Search::qdfs(new Model(in, s.valuePerAlternative), o));
    Run r{false, "", 0, 0, 0};
    std::unique_ptr<Gecode::Space> solved(e->next());
    while (!solved && e->stopped() && (r.stops < 100000)) {
      r.stops++;
      solved.reset(e->next());
    }
    r.truth = (solved != nullptr);
    if (solved) {
      std::ostringstream os;
      dynamic_cast<Model&>(*solved).printStrategy(os);
      r.strategy = os.str();
    }
    r.nodes = e->statistics().node;
    r.fails = e->statistics().fail;
    return r;
  }

  /// Totals over all instances
  struct Tally {
    unsigned int instances = 0;
    unsigned int truths = 0;
    unsigned int ranges = 0;
    unsigned long int stops = 0;
    unsigned int reported = 0;
  };

  /// Compare solver and oracle on instance \a seed; true when they agree
  bool
  agree(unsigned int seed, Tally& t, bool verbose) {
    Instance in = QcspOracle::randomInstance(seed);
    Setup s = setup(seed);
    bool truth = QcspOracle::Oracle(in).wins();
    Run plain = search(in, s, nullptr);
    EveryK every(s.every);
    Run cut = search(in, s, &every);
    std::string what;
    StrategyCheck::Report rep;
    if (plain.truth != truth)
      what = std::string("qdfs says ") + (plain.truth ? "true" : "false") +
        ", minimax " + (truth ? "true" : "false");
    else if (plain.stops != 0)
      what = "the search stopped without a stop object";
    if (what.empty() && plain.truth) {
      rep = StrategyCheck::check(in, plain.strategy, s.valuePerAlternative);
      if (!rep.loss.empty())
        what = "strategy: " + rep.loss;
    }
    if (what.empty() &&
        ((cut.truth != plain.truth) || (cut.strategy != plain.strategy) ||
         (cut.nodes != plain.nodes) || (cut.fails != plain.fails)))
      what = "stopped every " + std::to_string(s.every) + " nodes (" +
        std::to_string(cut.stops) + " stops): " + (cut.truth ? "true" : "false") +
        ", " + std::to_string(cut.nodes) + " nodes, " + std::to_string(cut.fails) +
        " failures, strategy\n" + cut.strategy + "against " +
        std::to_string(plain.nodes) + " nodes, " + std::to_string(plain.fails) +
        " failures";
    t.instances++;
    t.truths += truth ? 1 : 0;
    t.ranges += rep.ranges;
    t.stops += cut.stops;
    if (!verbose && what.empty())
      return true;
    std::string text = "seed " + std::to_string(seed) + " (" + describe(s) + "), " +
      (truth ? "true" : "false") + ":\n" + QcspOracle::toString(in) +
      (plain.truth ? "strategy:\n" + plain.strategy : std::string());
    if (verbose)
      std::cout << text;
    // Enough cases to diagnose from, without flooding the log
    if (!what.empty() && (++t.reported <= 10))
      ADD_FAILURE() << text << what;
    return what.empty();
  }

  TEST(Differential, QdfsAgreesWithMinimax) {
    Tally t;
    if (const char* only = std::getenv("DIFF_SEED")) {
      EXPECT_TRUE(agree(static_cast<unsigned int>(std::strtoul(only, nullptr, 10)), t, true));
      return;
    }
    const unsigned int n = 10000;
    unsigned int bad = 0;
    for (unsigned int seed = 0; seed < n; seed++)
      bad += agree(seed, t, false) ? 0 : 1;
    EXPECT_EQ(bad, 0U);
    // Both answers must come out, or the generator has degenerated
    EXPECT_GT(t.truths, 0U);
    EXPECT_LT(t.truths, t.instances);
    std::cout << "differential: " << t.instances << " instances, " << t.truths
              << " true, " << (t.instances - t.truths) << " false; "
              << t.ranges << " existential ranges in strategies; "
              << t.stops << " stops" << std::endl;
    RecordProperty("instances", static_cast<int>(t.instances));
    RecordProperty("true", static_cast<int>(t.truths));
  }

  /**
   * \brief Instance \a in with some constraints under a guard
   *
   * A reified guard, over a universal variable too, prunes it or not
   * depending on when its events arrive: the shape that catches a
   * rebuilt node that differs from the one reached on the way down.
   */
  Instance
  guarded(Instance in, unsigned int seed) {
    QcspOracle::Random r(seed);
    static const Gecode::IntRelType rels[] = {
      Gecode::IRT_EQ, Gecode::IRT_NQ, Gecode::IRT_LQ, Gecode::IRT_GQ
    };
    for (QcspOracle::Constraint& k : in.cons) {
      if (r(3) != 0)
        continue;
      int g = r(static_cast<int>(in.size()));
      const std::vector<int>& d = in.dom[static_cast<size_t>(g)];
      k.guard = static_cast<int>(k.var.size());
      k.var.push_back(g);
      k.coef.push_back(0);
      k.guardRel = rels[r(4)];
      k.guardC = d[static_cast<size_t>(r(static_cast<int>(d.size())))];
      k.ipl = Gecode::IPL_DEF;
      k.difference = false;
    }
    return in;
  }

  /// Answer and strategy text of instance \a in branched as \a how
  Run
  searchGrid(const Instance& in, Model::Branching how, unsigned int cd, unsigned int ad) {
    Gecode::Search::Options o;
    o.clone = false;
    o.c_d = cd;
    o.a_d = ad;
    std::unique_ptr<Gecode::Search::Engine> e(Gecode::Search::qdfs(new Model(in, how), o));
    std::unique_ptr<Gecode::Space> solved(e->next());
    Run r{solved != nullptr, "", e->statistics().node, e->statistics().fail, 0};
    if (solved) {
      std::ostringstream os;
      dynamic_cast<Model&>(*solved).printStrategy(os);
      r.strategy = os.str();
    }
    return r;
  }

  /**
   * \brief Empty when every cell of the grid agrees with the minimax \a truth
   *
   * Gecode's linear propagators rewrite themselves when copied, so node
   * counts and texts may differ between clone distances: every cell must
   * give the answer and, where the checker reads the text, a winning
   * strategy.
   */
  std::string
  gridDisagreement(const Instance& in, Model::Branching how, bool truth) {
    static const unsigned int cds[] = {1, 2, 3, 8, 100};
    static const unsigned int ads[] = {0, 1, 2, 100};
    for (unsigned int cd : cds)
      for (unsigned int ad : ads) {
        Run r = searchGrid(in, how, cd, ad);
        std::string cell = "c_d " + std::to_string(cd) + " a_d " + std::to_string(ad) + ": ";
        if (r.truth != truth)
          return cell + (r.truth ? "true" : "false");
        // With several branchers per variable the text numbers branchers, not variables
        if (truth && (how == Model::VAL_MIN)) {
          StrategyCheck::Report rep = StrategyCheck::check(in, r.strategy, false);
          if (!rep.loss.empty())
            return cell + "strategy: " + rep.loss + "\n" + r.strategy;
        }
      }
    return "";
  }

  /*
   * Several choices per variable put propagation events between the
   * commits that a rebuilt node replays: every cell of the c_d / a_d grid
   * must give the answer and a winning strategy.
   */
  TEST(Differential, SeveralChoicesPerVariableUnderEveryDistance) {
    const unsigned int n = 5000;
    const Model::Branching hows[] = {
      Model::SPLIT_FIRST, Model::MEDIAN_FIRST, Model::SPLIT_MAX, Model::VAL_MIN
    };
    unsigned int truths = 0, reported = 0, bad = 0;
    for (unsigned int seed = 0; seed < n; seed++) {
      Instance in = guarded(QcspOracle::randomInstance(100000 + seed), seed);
      Model::Branching how = hows[seed % 4];
      bool truth = QcspOracle::Oracle(in).wins();
      truths += truth ? 1 : 0;
      std::string what = gridDisagreement(in, how, truth);
      if (what.empty())
        continue;
      bad++;
      if (++reported <= 10)
        ADD_FAILURE() << "seed " << (100000 + seed) << " (branching " << how << "), "
                      << (truth ? "true" : "false") << ":\n" << QcspOracle::toString(in)
                      << what;
    }
    EXPECT_EQ(bad, 0U);
    EXPECT_GT(truths, n / 10);
    EXPECT_LT(truths, n - n / 10);
  }

}
