/*
 * Rebuilt nodes against the nodes reached on the way down: games whose
 * answer turned with the recomputation set-up, under a grid of c_d and
 * a_d. Then the engine's paths around the recorder: re-noting after a
 * choice without hooks, reset with a foreign root, a recorder wanted by
 * two engines, and universal declarations that come too late or twice,
 * in the model or in a clone.
 */

#include <tavelin/qbool.hh>
#include <tavelin/qspace.hh>
#include <tavelin/search.hh>

#include <gecode/minimodel.hh>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/qbf-formula.hh"
#include "support/qbf-model.hh"
#include "support/qcsp-game.hh"

using namespace Gecode;

namespace {

  /// Boolean or integer variables, built by a function of the test
  class Model : public Space, public QSpaceInfo {
  public:
    BoolVarArray b;
    IntVarArray x;
    Model(void) {}
    Model(Model& s) : Space(s), QSpaceInfo(*this, s) {
      b.update(*this, s.b);
      x.update(*this, s.x);
    }
    Space* copy(void) override { return new Model(*this); }
    using QSpaceInfo::updateQSpaceInfo;
    std::string strategy(void) const {
      std::ostringstream os;
      printStrategy(os);
      return os.str();
    }
  };

  /// Answer and strategy text of one search
  struct Result {
    bool truth;
    std::string strategy;
  };

  /// Search \a root (taken over) with clone distance \a cd and adaptive distance \a ad
  Result
  solve(Space* root, unsigned int cd, unsigned int ad) {
    Search::Options o;
    o.clone = false;
    o.c_d = cd;
    o.a_d = ad;
    std::unique_ptr<Search::Engine> e(Search::qdfs(root, o));
    std::unique_ptr<Space> s(e->next());
    Result r{s != nullptr, ""};
    if (s) {
      std::ostringstream os;
      dynamic_cast<QSpaceInfo&>(*s).printStrategy(os);
      r.strategy = os.str();
    }
    return r;
  }

  /// A QBF in the form of qbf-formula.hh: prefix in order, clauses with result 1
  Qbf::Formula
  qbf(const std::string& prefix, const std::vector<std::vector<int>>& clauses) {
    Qbf::Formula f;
    for (size_t i = 0; i < prefix.size(); i++) {
      f.universal.push_back(prefix[i] == 'A');
      f.rank.push_back(static_cast<int>(i));
    }
    for (const std::vector<int>& k : clauses) {
      Qbf::Constraint c{Qbf::CLAUSE, BOT_OR, {}, {}, 1};
      for (int l : k)
        ((l > 0) ? c.x : c.y).push_back(((l > 0) ? l : -l) - 1);
      f.cons.push_back(c);
    }
    return f;
  }

  /// Exists a, forall x, exists b, forall y, exists d, with Gecode's own constraints
  Space*
  gecodeConstraints(void) {
    Model* m = new Model();
    m->b = BoolVarArray(*m, 5, 0, 1);
    BoolVar a = m->b[0], x = m->b[1], b = m->b[2], y = m->b[3], d = m->b[4];
    m->declareUniversal(*m, x);
    m->declareUniversal(*m, y);
    rel(*m, BOT_OR, BoolVarArgs({a, x, b}), 1);
    rel(*m, d, IRT_EQ, y);
    rel(*m, (a || (x && b)) >> (d != y));
    m->branch(*m, BoolVarArgs(m->b), INT_VAR_NONE(), INT_VAL_MIN());
    return m;
  }

  /// y is narrowed in three steps, a universal between each two
  Space*
  integerSplits(void) {
    Model* m = new Model();
    m->x = IntVarArray(*m, 4, 0, 1);
    IntVar y = m->x[0] = IntVar(*m, 0, 7), u = m->x[1], z = m->x[2], w = m->x[3];
    m->declareUniversal(*m, u);
    m->declareUniversal(*m, z);
    linear(*m, IntArgs({2, 1}), IntVarArgs({u, y}), IRT_GQ, 2);
    rel(*m, ((u == 1) && (y >= 2)) >> (w != z));
    rel(*m, w, IRT_EQ, z);
    QIntBranchFilter above4 = [](const Space&, IntVar v, int) { return v.size() > 4; };
    QIntBranchFilter above2 = [](const Space&, IntVar v, int) { return v.size() > 2; };
    m->branch(*m, y, INT_VAR_NONE(), INT_VAL_SPLIT_MIN(), above4);
    m->branch(*m, u, INT_VAR_NONE(), INT_VAL_MIN());
    m->branch(*m, y, INT_VAR_NONE(), INT_VAL_SPLIT_MIN(), above2);
    m->branch(*m, z, INT_VAR_NONE(), INT_VAL_MIN());
    m->branch(*m, y, INT_VAR_NONE(), INT_VAL_SPLIT_MIN());
    m->branch(*m, w, INT_VAR_NONE(), INT_VAL_MIN());
    return m;
  }

  /// The game of gecodeConstraints, for checking its strategies
  QcspGame::Game
  gecodeConstraintsGame(void) {
    QcspGame::Game g;
    for (char q : std::string("EAEAE"))
      g.add(0, 1, q == 'A');
    g.outcome = [](const std::vector<int>& v, size_t k) {
      if (k < v.size())
        return 0;
      int a = v[0], x = v[1], b = v[2], y = v[3], d = v[4];
      bool holds = (a || x || b) && (d == y) && (!(a || (x && b)) || (d != y));
      return holds ? 1 : -1;
    };
    return g;
  }

  struct Reproducer {
    const char* name;
    std::function<Space*(void)> root;
    bool truth;
  };

  TEST(Recomputation, SameAnswerAndStrategyUnderEveryDistance) {
    const Qbf::Formula f1 = qbf("AEAE", {{1, 3, -2}, {2, -3, 4}, {2, -3, -4}});
    const Qbf::Formula f2 = qbf("EAAEA", {{1, -2, -4}, {2, 4, 5}, {-1, -3, 5}});
    const std::vector<Reproducer> cases{
      {"rank rule between two replayed commits", [&] { return new QbfModel::Model(f1, false); }, false},
      {"watch event between two replayed commits", [&] { return new QbfModel::Model(f2, false); }, true}};
    ASSERT_FALSE(Qbf::wins(f1));
    ASSERT_TRUE(Qbf::wins(f2));
    for (const Reproducer& t : cases) {
      SCOPED_TRACE(t.name);
      const Result reference = solve(t.root(), 1, 0);
      EXPECT_EQ(reference.truth, t.truth);
      for (unsigned int cd : {0U, 1U, 2U, 3U, 8U, 100U})
        for (unsigned int ad : {0U, 1U, 2U, 8U, 100U}) {
          SCOPED_TRACE("c_d " + std::to_string(cd) + " a_d " + std::to_string(ad));
          Result r = solve(t.root(), cd, ad);
          EXPECT_EQ(r.truth, t.truth);
          EXPECT_EQ(r.strategy, reference.strategy);
        }
    }
  }

  /*
   * Gecode's own propagators rewrite themselves when copied, so node
   * counts and texts may differ between clone distances: the answer may
   * not, nor the strategy's win where the game checker reads the text
   * (with several branchers per variable it numbers branchers).
   */
  TEST(Recomputation, SameAnswerUnderEveryDistanceWithGecodePropagators) {
    const QcspGame::Game game = gecodeConstraintsGame();
    struct Case {
      Reproducer model;
      const QcspGame::Game* game;
    };
    const std::vector<Case> cases{
      {{"Gecode constraints over Boolean universals", gecodeConstraints, true}, &game},
      {{"integer splits with filters", integerSplits, true}, nullptr}};
    ASSERT_TRUE(QcspGame::existentialWins(game));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.model.name);
      for (unsigned int cd : {0U, 1U, 2U, 3U, 8U, 100U})
        for (unsigned int ad : {0U, 1U, 2U, 8U, 100U}) {
          SCOPED_TRACE("c_d " + std::to_string(cd) + " a_d " + std::to_string(ad));
          Result r = solve(c.model.root(), cd, ad);
          EXPECT_EQ(r.truth, c.model.truth);
          if (r.truth && (c.game != nullptr))
            EXPECT_EQ(QcspGame::checkStrategy(*c.game, r.strategy), "") << r.strategy;
        }
    }
  }

  /*
   * Gecode keeps freed space memory in its own cache: deleting 40 clones
   * of the root before each other deletion fills that cache, so the
   * memory of the space really returns to malloc and the sanitizer sees
   * any later use.
   */
  class Releasing : public Model {
  public:
    static Releasing* root;
    static bool releasing;
    Releasing(void) {}
    Releasing(Releasing& s) : Model(s) {}
    Space* copy(void) override { return new Releasing(*this); }
    ~Releasing(void) {
      if ((root == nullptr) || (this == root) || releasing)
        return;
      releasing = true;
      std::vector<Space*> clones;
      for (int i = 0; i < 40; i++)
        clones.push_back(root->clone());
      for (Space* c : clones)
        delete c;
      releasing = false;
    }
  };
  Releasing* Releasing::root = nullptr;
  bool Releasing::releasing = false;

  TEST(Recomputation, ChoiceWithoutHooksAfterDeletedNodes) {
    /*
     * A plain brancher on w comes first: under w = 0 every move of the
     * existential x0 fails, and the nodes that noted it are deleted
     * before w = 1 is entered, without a note.
     */
    for (unsigned int cd : {1U, 8U})
      for (bool recorded : {false, true}) {
        SCOPED_TRACE("c_d " + std::to_string(cd) + (recorded ? ", recorded" : ", plain"));
        std::unique_ptr<Releasing> g(new Releasing());
        g->x = IntVarArray(*g, 3, 0, 1);
        IntVar w = g->x[0], x0 = g->x[1], u1 = g->x[2];
        g->declareUniversal(*g, u1);
        rel(*g, (w == 0) >> (x0 != u1));
        Gecode::branch(*g, w, INT_VAL_MIN());
        if (recorded)
          g->updateQSpaceInfo(BrancherHandle::newest(*g), QT_EXISTENTIAL, IntVarArgs({w}));
        g->branch(*g, IntVarArgs({x0, u1}), INT_VAR_NONE(), INT_VAL_MIN());
        ASSERT_NE(g->status(), SS_FAILED);
        Releasing::root = g.get();
        Search::Options o;
        o.c_d = cd;
        std::unique_ptr<Search::Engine> e(Search::qdfs(g.get(), o));
        // The plain brancher prints its choices, the recorder that it drops its tree
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        std::unique_ptr<Space> s(e->next());
        (void) ::testing::internal::GetCapturedStdout();
        (void) ::testing::internal::GetCapturedStderr();
        EXPECT_NE(s, nullptr);
        s.reset();
        e.reset();
        Releasing::root = nullptr;
      }
  }

  /// forall x0 exists x1 : x0 = x1, declared and branched as \a build says
  Model*
  copyGame(const std::function<void(Model&)>& build) {
    Model* m = new Model();
    m->x = IntVarArray(*m, 2, 0, 2);
    build(*m);
    return m;
  }

  /// Stops the search once, at its second node
  class StopOnce : public Search::Stop {
    bool stopped = false;
  public:
    bool stop(const Search::Statistics& s, const Search::Options&) override {
      if (stopped || (s.node < 2))
        return false;
      stopped = true;
      return true;
    }
  };

  TEST(Recomputation, ChoiceWithoutHooksAfterAStopAndAForeignRoot) {
    /*
     * The search stops right after the hook noted x0; reset onto a
     * foreign root deletes the node that noted it, and a reset back
     * onto the first root enters a choice without hooks first.
     */
    std::unique_ptr<Releasing> g(new Releasing());
    g->x = IntVarArray(*g, 3, 0, 1);
    IntVar w = g->x[0], x0 = g->x[1], x1 = g->x[2];
    rel(*g, x0 + x1 <= w + 1);
    Gecode::branch(*g, w, INT_VAL_MIN());
    g->branch(*g, IntVarArgs({x0, x1}), INT_VAR_NONE(), INT_VAL_MAX());
    ASSERT_NE(g->status(), SS_FAILED);
    Releasing::root = g.get();
    std::unique_ptr<Model> foreign(copyGame([](Model& m) {
      m.branch(m, IntVarArgs(m.x), INT_VAR_NONE(), INT_VAL_MIN());
    }));
    StopOnce once;
    Search::Options o;
    o.stop = &once;
    std::unique_ptr<Search::Engine> e(Search::qdfs(g.get(), o));
    ::testing::internal::CaptureStdout();
    std::unique_ptr<Space> s(e->next());
    (void) ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(s, nullptr);
    EXPECT_TRUE(e->stopped());
    e->reset(foreign->clone());
    e->reset(g->clone());
    ::testing::internal::CaptureStdout();
    s.reset(e->next());
    (void) ::testing::internal::GetCapturedStdout();
    EXPECT_NE(s, nullptr);
    s.reset();
    e.reset();
    Releasing::root = nullptr;
  }

  TEST(Recomputation, ResetWithForeignRoot) {
    auto game = [](unsigned int flags) {
      return copyGame([flags](Model& m) {
        m.strategyFlags = flags;
        m.declareUniversal(m, m.x[0]);
        rel(m, m.x[0], IRT_EQ, m.x[1]);
        m.branch(m, IntVarArgs(m.x), INT_VAR_NONE(), INT_VAL_MIN());
      });
    };
    const std::string text = "v_0(3)\n0\n1\n2\n\n";
    std::unique_ptr<Model> first(game(SF_RECORD | SF_FALLBACK));
    Search::Options o;
    std::unique_ptr<Search::Engine> e(Search::qdfs(first.get(), o));
    std::unique_ptr<Space> s(e->next());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(first->strategy(), text);
    // An unrelated model is set up as a new engine would set it up
    std::unique_ptr<Model> unrelated(game(SF_RECORD | SF_FALLBACK));
    (void) unrelated->status();
    e->reset(unrelated->clone());
    s.reset(e->next());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(unrelated->strategy(), text);
    // A model whose own engine removed its recorder records nothing
    std::unique_ptr<Model> unrecorded(game(0));
    std::unique_ptr<Search::Engine> own(Search::qdfs(unrecorded.get(), o));
    ASSERT_EQ(unrecorded->sharedInfo->strategy, nullptr);
    e->reset(unrecorded->clone());
    s.reset(e->next());
    ASSERT_NE(s, nullptr);
    const QSpaceInfo& solved = dynamic_cast<Model&>(*s);
    EXPECT_EQ(solved.sharedInfo->strategy, nullptr);
    EXPECT_FALSE(solved.strategyRecording);
    EXPECT_EQ(unrecorded->strategy(), "");
    EXPECT_EQ(unrelated->strategy(), text);
    // And a clone of the first root again
    e->reset(first->clone());
    s.reset(e->next());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(first->strategy(), text);
  }

  TEST(Recomputation, SecondEngineOnARecorderInUse) {
    std::unique_ptr<Model> g(copyGame([](Model& m) {
      m.declareUniversal(m, m.x[0]);
      rel(m, m.x[0], IRT_EQ, m.x[1]);
      m.branch(m, IntVarArgs(m.x), INT_VAR_NONE(), INT_VAL_MIN());
    }));
    Search::Options o;
    std::unique_ptr<Search::Engine> first(Search::qdfs(g.get(), o));
    EXPECT_THROW(Search::qdfs(g.get(), o), Search::RecorderInUse);
    o.clone = false;
    EXPECT_THROW(Search::qdfs(g->clone(), o), Search::RecorderInUse);
    // Once the first engine is gone, the recorder is free again
    first.reset();
    std::unique_ptr<Search::Engine> second(Search::qdfs(g->clone(), o));
    std::unique_ptr<Space> s(second->next());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(g->strategy(), "v_0(3)\n0\n1\n2\n\n");
  }

  TEST(Recomputation, RefusedResetKeepsTheClaim) {
    auto game = []() {
      return copyGame([](Model& m) {
        m.declareUniversal(m, m.x[0]);
        rel(m, m.x[0], IRT_EQ, m.x[1]);
        m.branch(m, IntVarArgs(m.x), INT_VAR_NONE(), INT_VAL_MIN());
      });
    };
    std::unique_ptr<Model> mine(game()), theirs(game());
    Search::Options o;
    std::unique_ptr<Search::Engine> e(Search::qdfs(mine.get(), o));
    std::unique_ptr<Search::Engine> other(Search::qdfs(theirs.get(), o));
    // The other engine drives that recorder: the root is refused
    EXPECT_THROW(e->reset(theirs->clone()), Search::RecorderInUse);
    // The engine still drives its own: a clone of its root is its again
    e->reset(mine->clone());
    o.clone = false;
    EXPECT_THROW(Search::qdfs(mine->clone(), o), Search::RecorderInUse);
    std::unique_ptr<Space> s(e->next());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(mine->strategy(), "v_0(3)\n0\n1\n2\n\n");
  }

  /// Declare the variable \a i of \a m universal (Boolean when \a boolean)
  void
  declare(Model& m, bool boolean, int i) {
    if (boolean)
      m.declareUniversal(m, m.b[i]);
    else
      m.declareUniversal(m, m.x[i]);
  }

  TEST(Recomputation, MisuseInAClone) {
    /*
     * A clone knows neither the declarations nor the prefix of the
     * spaces it was cloned from: whatever they would refuse, it refuses.
     * Games over {0,1} or 0..2, with x1 = x0 posted.
     */
    struct Case {
      const char* name;
      bool declared;  ///< x0 declared universal in the original
      bool branched;  ///< the original called branch
      int again;      ///< variable declared in the clone
      bool thrown;    ///< UniversalAfterBranch, else UniversalBeforeClone
    };
    const Case cases[] = {
      {"universal declared again", true, true, 0, true},
      {"existential taken by branch", true, true, 1, true},
      {"nothing declared, existential taken by branch", false, true, 0, true},
      {"declared, not branched, declared again", true, false, 0, false},
      {"declared, not branched, another", true, false, 1, false},
    };
    for (const Case& c : cases)
      for (bool boolean : {false, true})
        for (bool twice : {false, true}) {
          SCOPED_TRACE(std::string(c.name) + (boolean ? ", Boolean" : ", integer") +
                       (twice ? ", clone of a clone" : ""));
          std::unique_ptr<Model> m(new Model());
          if (boolean) {
            m->b = BoolVarArray(*m, 2, 0, 1);
            if (c.declared)
              m->declareUniversal(*m, m->b[0]);
            rel(*m, m->b[0], IRT_EQ, m->b[1]);
            if (c.branched)
              m->branch(*m, BoolVarArgs(m->b), INT_VAR_NONE(), INT_VAL_MIN());
          } else {
            m->x = IntVarArray(*m, 2, 0, 2);
            if (c.declared)
              m->declareUniversal(*m, m->x[0]);
            rel(*m, m->x[0], IRT_EQ, m->x[1]);
            if (c.branched)
              m->branch(*m, IntVarArgs(m->x), INT_VAR_NONE(), INT_VAL_MIN());
          }
          ASSERT_NE(m->status(), SS_FAILED);
          std::unique_ptr<Model> clone(static_cast<Model*>(m->clone()));
          if (twice)
            clone.reset(static_cast<Model*>(clone->clone()));
          if (c.thrown)
            EXPECT_THROW(declare(*clone, boolean, c.again), UniversalAfterBranch);
          else
            EXPECT_THROW(declare(*clone, boolean, c.again), UniversalBeforeClone);
          if (!c.branched)
            continue;
          // The refused clone, and the original, still answer as stated: true
          for (Model* root : {clone.get(), m.get()}) {
            Search::Options o;
            std::unique_ptr<Search::Engine> e(Search::qdfs(root, o));
            std::unique_ptr<Space> s(e->next());
            EXPECT_NE(s, nullptr);
          }
        }
    // A clone of a model that neither declared nor branched may still state it all
    std::unique_ptr<Model> m(new Model());
    m->x = IntVarArray(*m, 2, 0, 2);
    std::unique_ptr<Model> clone(static_cast<Model*>(m->clone()));
    clone->declareUniversal(*clone, clone->x[0]);
    rel(*clone, clone->x[0], IRT_EQ, clone->x[1]);
    clone->branch(*clone, IntVarArgs(clone->x), INT_VAR_NONE(), INT_VAL_MIN());
    Search::Options o;
    std::unique_ptr<Search::Engine> e(Search::qdfs(clone.get(), o));
    std::unique_ptr<Space> s(e->next());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(clone->strategy(), "v_0(3)\n0\n1\n2\n\n");
  }

  TEST(Recomputation, UniversalDeclaredTooLateOrTwice) {
    auto branchBoth = [](Model& m) {
      m.branch(m, IntVarArgs(m.x), INT_VAR_NONE(), INT_VAL_MIN());
    };
    std::unique_ptr<Model> late(copyGame(branchBoth));
    EXPECT_THROW(late->declareUniversal(*late, late->x[0]), UniversalAfterBranch);
    std::unique_ptr<Model> twice(copyGame([](Model& m) { m.declareUniversal(m, m.x[0]); }));
    EXPECT_THROW(twice->declareUniversal(*twice, twice->x[0]), UniversalTwice);
    std::unique_ptr<Model> boolean(new Model());
    boolean->b = BoolVarArray(*boolean, 2, 0, 1);
    boolean->declareUniversal(*boolean, boolean->b[0]);
    EXPECT_THROW(boolean->declareUniversal(*boolean, boolean->b[0]), UniversalTwice);
    boolean->branch(*boolean, BoolVarArgs(boolean->b), INT_VAR_NONE(), INT_VAL_MIN());
    EXPECT_THROW(boolean->declareUniversal(*boolean, boolean->b[1]), UniversalAfterBranch);
  }

}
