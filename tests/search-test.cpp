#include <tavelin/qspace.hh>
#include <tavelin/search.hh>
#include <tavelin/search/qpath.hh>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/qcsp-game.hh"

using namespace Gecode;

namespace {

  /// Variables v[i] quantified by prefix[i] ('E' or 'U'), counted while alive
  class Game : public Space, public QSpaceInfo {
  public:
    static int live;
    IntVarArray v;
    Game(const std::string& prefix, const std::vector<int>& hi)
      : v(*this, static_cast<int>(prefix.size())) {
      live++;
      for (int i = 0; i < v.size(); i++) {
        v[i] = IntVar(*this, 0, hi[static_cast<size_t>(i)]);
        if (prefix[static_cast<size_t>(i)] == 'U')
          declareUniversal(*this, v[i]);
      }
    }
    Game(Game& s) : Space(s), QSpaceInfo(*this, s) {
      live++;
      v.update(*this, s.v);
    }
    ~Game(void) { live--; }
    Space* copy(void) { return new Game(*this); }
    using QSpaceInfo::updateQSpaceInfo;
    std::vector<int> values(void) const {
      std::vector<int> r;
      for (int i = 0; i < v.size(); i++)
        r.push_back(v[i].assigned() ? v[i].val() : -1);
      return r;
    }
    std::string strategy(void) const {
      std::ostringstream os;
      printStrategy(os);
      return os.str();
    }
  };
  int Game::live = 0;

  typedef void (*Build)(Game&);

  void branchAll(Game& g) {
    g.branch(g, IntVarArgs(g.v), INT_VAR_NONE(), INT_VAL_MIN());
  }

  /// A game over 0..hi, with constraints \a post and branchings \a brancher
  Game*
  game(const std::string& prefix, int hi, Build post, Build brancher = branchAll) {
    Game* g = new Game(prefix, std::vector<int>(prefix.size(), hi));
    post(*g);
    brancher(*g);
    return g;
  }

  /// Counts the reports of the search
  class Spy : public Strategy {
  public:
    int solutions = 0, failures = 0;
    Strategy* clone(void) const { return new Spy(*this); }
    void strategyNoteSolution(const QSpaceInfo&) { solutions++; }
    void strategyNoteFailure(void) { failures++; }
    static Spy& into(Game& g) {
      delete g.sharedInfo->strategy;
      Spy* s = new Spy();
      g.sharedInfo->strategy = s;
      return *s;
    }
  };

  /// A root that is no quantified space
  class Plain : public Space {
  public:
    static int live;
    IntVarArray x;
    Plain(void) : x(*this, 1, 0, 1) { live++; branch(*this, x, INT_VAR_NONE(), INT_VAL_MIN()); }
    Plain(Plain& s) : Space(s) { live++; x.update(*this, s.x); }
    ~Plain(void) { live--; }
    Space* copy(void) { return new Plain(*this); }
  };
  int Plain::live = 0;

  /// Sends the standard output into a string while it lives
  class Capture {
    std::ostringstream os;
    std::streambuf* old;
  public:
    Capture(void) : old(std::cout.rdbuf(os.rdbuf())) {}
    ~Capture(void) { std::cout.rdbuf(old); }
    std::string str(void) const { return os.str(); }
  };

  /// What one search gives
  struct Outcome {
    bool solved;
    std::vector<int> values;
    std::string strategy;
    unsigned long int nodes, failures;
    /// What the search wrote to the standard output
    std::string printed;
    bool operator ==(const Outcome& o) const {
      return (solved == o.solved) && (values == o.values) && (strategy == o.strategy) &&
        (nodes == o.nodes) && (failures == o.failures);
    }
  };
  std::ostream& operator <<(std::ostream& os, const Outcome& o) {
    os << (o.solved ? "true" : "false") << " values";
    for (int x : o.values)
      os << " " << x;
    return os << " nodes " << o.nodes << " failures " << o.failures
              << " strategy\n" << o.strategy;
  }

  Search::Options
  options(bool clone = true) {
    Search::Options o;
    o.clone = clone;
    return o;
  }

  /// Outcome of searching the engine \a e, whose root \a root stays the caller's
  Outcome
  finish(Search::Engine* e, const Game& root) {
    std::unique_ptr<Space> s;
    std::string printed;
    {
      Capture c;
      s.reset(e->next());
      printed = c.str();
    }
    Search::Statistics st = e->statistics();
    Outcome o{s != nullptr, {}, root.strategy(), st.node, st.fail, printed};
    if (s)
      o.values = static_cast<Game&>(*s).values();
    return o;
  }

  /// Outcome of a search on a clone of \a root, which is deleted after it
  Outcome
  solve(Game* root, Search::Options o = options()) {
    std::unique_ptr<Game> g(root);
    o.clone = true;
    std::unique_ptr<Search::Engine> e(Search::qdfs(g.get(), o));
    return finish(e.get(), *g);
  }

  /*
   * Games. Each needs a winning move of the existential player that its
   * first value misses, so the search backtracks at both kinds of node.
   */
  /// x0 + x2 = u1 + 1: x0 = 0 loses (it prunes u1), x0 = 1 wins with x2 = u1
  void respond(Game& g) {
    linear(g, IntArgs({1, -1, 1}), IntVarArgs({g.v[0], g.v[1], g.v[2]}), IRT_EQ, 1);
  }
  /// Over x0 u1 x2 ... u7 x8: sum of x = sum of u + c
  template<int c>
  void balance(Game& g) {
    IntArgs a;
    for (int i = 0; i < g.v.size(); i++)
      a << ((i % 2 == 0) ? 1 : -1);
    linear(g, a, g.v, IRT_EQ, c);
  }
  const char* const balanced = "EUEUEUEUE";

  TEST(QPath, EdgeStorageGrowsByHalf) {
    Search::Sequential::QPath p(0);
    EXPECT_EQ(p.capacity(), 64);
    const int grows[] = {64, 96, 144, 216};
    int k = 0;
    for (unsigned int i = 1; i <= 216; i++) {
      p.push(Search::Sequential::QPath::Edge{nullptr, i, nullptr, i % 2});
      if (static_cast<int>(i) == grows[k])
        k++;
      EXPECT_EQ(p.capacity(), k < 4 ? grows[k] : 324) << i;
    }
    // The edges moved with the storage
    for (int i = 0; i < p.entries(); i++) {
      EXPECT_EQ(p[i].alt, static_cast<unsigned int>(i + 1));
      EXPECT_EQ(p[i].quantifier, static_cast<unsigned int>((i + 1) % 2));
    }
    p.popTo(10);
    EXPECT_EQ(p.entries(), 10);
    EXPECT_EQ(p.top().alt, 10U);
  }

  TEST(QDFS, DeepPath) {
    // 150 free existential variables above a universal that the last answers
    std::string prefix = std::string(150, 'E') + "UE";
    std::unique_ptr<Game> g(game(prefix, 1, [](Game& g) {
      rel(g, g.v[151], IRT_EQ, g.v[150]);
    }));
    std::unique_ptr<Search::Engine> e(Search::qdfs(g.get(), options()));
    std::unique_ptr<Space> s(e->next());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(e->statistics().depth, 151U);
    EXPECT_EQ(e->statistics().fail, 0U);
    EXPECT_EQ(static_cast<Game&>(*s).values()[151], 1);
    std::string text = g->strategy();
    EXPECT_EQ(text.rfind("v_0(1)\n0\n|---v_1(1)\n|   0\n", 0), 0U);
    EXPECT_NE(text.find("|---v_150(2)\n"), std::string::npos);
  }

  struct AnswerCase {
    const char* name;
    const char* prefix;
    int hi;
    Build post;
    Build brancher;
    bool solved;
    /// The last solved leaf (-1: unassigned)
    std::vector<int> values;
    /// Statistics, unless both are 0
    unsigned long int nodes, failures;
  };

  /// A one-alternative brancher on \a x, then the others as usual
  void assignFirst(Game& g, IntVar x, unsigned int quantifier) {
    assign(g, x, INT_ASSIGN_MIN());
    g.updateQSpaceInfo(BrancherHandle::newest(g), quantifier, IntVarArgs({x}));
    g.branch(g, g.v.slice(1), INT_VAR_NONE(), INT_VAL_MIN());
  }
  void existentialAssignFirst(Game& g) { assignFirst(g, g.v[0], QT_EXISTENTIAL); }
  void universalAssignFirst(Game& g) { assignFirst(g, g.universalIntShadows[0], QT_UNIVERSAL); }

  void PrintTo(const AnswerCase& t, std::ostream* os) { *os << t.name; }

  class Answers : public ::testing::TestWithParam<AnswerCase> {};

  TEST_P(Answers, OfTheGame) {
    const AnswerCase& t = GetParam();
    Outcome o = solve(game(t.prefix, t.hi, t.post, t.brancher));
    EXPECT_EQ(o.solved, t.solved);
    // The hooks write nothing: only a plain Gecode brancher prints here
    if (t.brancher == branchAll) {
      EXPECT_EQ(o.printed, "");
    }
    EXPECT_EQ(o.values, t.values);
    if ((t.nodes != 0) || (t.failures != 0)) {
      EXPECT_EQ(o.nodes, t.nodes);
      EXPECT_EQ(o.failures, t.failures);
    }
  }

  INSTANTIATE_TEST_SUITE_P(Cases, Answers, ::testing::Values(
    // Only existential: the first solved leaf in depth-first order
    AnswerCase{"ExistentialTrue", "EEE", 1, [](Game& g) {
        linear(g, g.v, IRT_EQ, 2);
      }, branchAll, true, {0, 1, 1}, 2, 0},
    AnswerCase{"ExistentialFalse", "EEE", 1, [](Game& g) {
        distinct(g, g.v, IPL_VAL);
      }, branchAll, false, {}, 3, 2},
    // Only universal: every leaf must be solved
    AnswerCase{"UniversalTrue", "UU", 1, [](Game& g) {
        linear(g, g.v, IRT_EQ, IntVar(g, 0, 2));
      }, branchAll, true, {1, 1}, 7, 0},
    // The first alternative of u0 wins, the second loses
    AnswerCase{"UniversalFalse", "UU", 1, [](Game& g) {
        linear(g, g.v, IRT_EQ, IntVar(g, 0, 1));
      }, branchAll, false, {}, 5, 1},
    AnswerCase{"ExistentialSecondValue", "EUE", 1, respond, branchAll,
               true, {1, 1, 1}, 5, 1},
    AnswerCase{"ExistentialAfterUniversal", "UE", 1, [](Game& g) {
        rel(g, g.v[0], IRT_EQ, g.v[1]);
      }, branchAll, true, {1, 1}, 3, 0},
    AnswerCase{"ExistentialBeforeUniversal", "EU", 1, [](Game& g) {
        rel(g, g.v[0], IRT_EQ, g.v[1]);
      }, branchAll, false, {}, 3, 2},
    // A one-alternative choice is never continued
    AnswerCase{"OneAlternativeExistential", "EU", 1, [](Game& g) {
        linear(g, g.v, IRT_NQ, 0);
      }, existentialAssignFirst, false, {}, 2, 1},
    AnswerCase{"TwoAlternativesExistential", "EU", 1, [](Game& g) {
        linear(g, g.v, IRT_NQ, 0);
      }, branchAll, true, {1, -1}, 3, 1},
    AnswerCase{"OneAlternativeUniversal", "UE", 1, [](Game& g) {
        rel(g, g.v[0], IRT_EQ, g.v[1]);
      }, universalAssignFirst, true, {0, 0}, 2, 0},
    AnswerCase{"Balanced", balanced, 1, balance<1>, branchAll,
               true, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 0, 0},
    AnswerCase{"Unbalanced", balanced, 1, balance<2>, branchAll,
               false, {}, 0, 0}),
    [](const ::testing::TestParamInfo<AnswerCase>& i) { return i.param.name; });

  TEST(QDFS, StrategyOfTheSecondValue) {
    EXPECT_EQ(solve(game("EUE", 1, respond)).strategy,
              "v_0(1)\n1\n|---v_1(2)\n|   0\n|   1\n\n");
  }

  TEST(QDFS, FailingOrMissingRoot) {
    for (bool clone : {false, true})
      for (bool missing : {false, true}) {
        SCOPED_TRACE(std::string(clone ? "clone" : "no clone") + (missing ? " null" : " failing"));
        int before = Game::live;
        Game* root = missing ? nullptr : game("EE", 1, [](Game& g) {
          rel(g, g.v[0], IRT_LE, g.v[1]);
          rel(g, g.v[1], IRT_LE, g.v[0]);
        });
        std::unique_ptr<Search::Engine> e(Search::qdfs(root, options(clone)));
        // The engine deletes a failing root only when it owns it
        EXPECT_EQ(Game::live, before + ((clone && !missing) ? 1 : 0));
        EXPECT_EQ(e->next(), nullptr);
        EXPECT_EQ(e->statistics().fail, 1U);
        EXPECT_EQ(e->statistics().node, 0U);
        EXPECT_FALSE(e->stopped());
        if (clone && !missing) {
          EXPECT_FALSE(root->strategyRecording);
          delete root;
        }
      }
  }

  TEST(QDFS, RootAlreadySolved) {
    const Build nothingLeft[] = {
      // no brancher at all
      [](Game&) {},
      // only the watch of an unconstrained universal
      [](Game& g) { branchAll(g); }};
    for (Build b : nothingLeft)
      for (bool clone : {false, true}) {
        Game* root = game("EU", 1, [](Game&) {}, b);
        Spy& spy = Spy::into(*root);
        std::unique_ptr<Search::Engine> e(Search::qdfs(root, options(clone)));
        std::unique_ptr<Space> s(e->next());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s.get() == root, !clone);
        EXPECT_EQ(e->statistics().node, 1U);
        EXPECT_EQ(spy.solutions, 1);
        if (clone)
          delete root;
      }
  }

  TEST(QDFS, FinishedSearchStaysFinished) {
    for (Build post : {respond, balance<2>}) {
      std::unique_ptr<Game> g(game(balanced, 1, post));
      std::unique_ptr<Search::Engine> e(Search::qdfs(g.get(), options()));
      delete e->next();
      Search::Statistics st = e->statistics();
      EXPECT_EQ(e->next(), nullptr);
      EXPECT_EQ(e->statistics().node, st.node);
      EXPECT_EQ(e->statistics().fail, st.fail);
      EXPECT_EQ(e->statistics().depth, st.depth);
    }
  }

  /// Stops the search at every k-th poll
  class EveryK : public Search::Stop {
    unsigned int k, polls = 0;
  public:
    int stops = 0;
    EveryK(unsigned int k0) : k(k0) {}
    bool stop(const Search::Statistics&, const Search::Options&) {
      if (++polls < k)
        return false;
      polls = 0;
      stops++;
      return true;
    }
  };

  TEST(QDFS, StopAndResume) {
    for (Build post : {balance<1>, balance<2>})
      for (unsigned int k : {2U, 3U, 17U}) {
        SCOPED_TRACE(k);
        Outcome whole = solve(game(balanced, 1, post));
        std::unique_ptr<Game> g(game(balanced, 1, post));
        EveryK stop(k);
        Search::Options o = options();
        o.stop = &stop;
        std::unique_ptr<Search::Engine> e(Search::qdfs(g.get(), o));
        std::unique_ptr<Space> s;
        int calls = 0;
        for (; calls < 100000; calls++) {
          s.reset(e->next());
          if (!e->stopped())
            break;
          EXPECT_EQ(s, nullptr);
          // Stopped half-way the path has no no-goods to give
          EXPECT_EQ(e->nogoods().ng(), 0U);
        }
        EXPECT_GT(stop.stops, 0);
        EXPECT_EQ(calls, stop.stops);
        Search::Statistics st = e->statistics();
        Outcome resumed{s != nullptr, s ? static_cast<Game&>(*s).values() : std::vector<int>(),
                        g->strategy(), st.node, st.fail, ""};
        EXPECT_EQ(resumed, whole);
      }
  }

  TEST(QDFS, NoGoodsPostNothing) {
    std::unique_ptr<Game> g(game(balanced, 1, balance<1>));
    EveryK stop(5);
    Search::Options o = options();
    o.stop = &stop;
    o.nogoods_limit = 128;
    std::unique_ptr<Search::Engine> e(Search::qdfs(g.get(), o));
    EXPECT_EQ(e->next(), nullptr);
    ASSERT_TRUE(e->stopped());
    std::unique_ptr<Game> other(game(balanced, 1, balance<1>));
    unsigned int before = PropagatorGroup::all.size(*other);
    e->nogoods().post(*other);
    EXPECT_EQ(PropagatorGroup::all.size(*other), before);
    EXPECT_EQ(other->status(), SS_BRANCH);
    EXPECT_EQ(e->nogoods().ng(), 0U);
  }

  /*
   * Gecode's linear propagator rewrites itself when copied, so node counts
   * and texts may differ between clone distances; the answer and a
   * winning strategy may not.
   */
  TEST(QDFS, RecomputationSettingsKeepTheAnswer) {
    struct Balance { int c; Build post; };
    for (const Balance& b : {Balance{1, balance<1>}, Balance{2, balance<2>}}) {
      QcspGame::Game g;
      for (char q : std::string(balanced))
        g.add(0, 1, q == 'U');
      g.outcome = [&b](const std::vector<int>& x, size_t k) {
        if (k < x.size())
          return 0;
        int sum = 0;
        for (size_t i = 0; i < x.size(); i++)
          sum += (i % 2 == 0) ? x[i] : -x[i];
        return (sum == b.c) ? 1 : -1;
      };
      bool truth = QcspGame::existentialWins(g);
      for (unsigned int cd : {0U, 1U, 2U, 1000U})
        for (unsigned int ad : {0U, 1U, 3U, 1000U})
          for (unsigned int ngl : {0U, 2U, 128U}) {
            SCOPED_TRACE("c " + std::to_string(b.c) + " c_d " + std::to_string(cd) +
                         " a_d " + std::to_string(ad) + " nogoods_limit " + std::to_string(ngl));
            Search::Options o = options();
            o.c_d = cd;
            o.a_d = ad;
            o.nogoods_limit = ngl;
            Outcome r = solve(game(balanced, 1, b.post), o);
            EXPECT_EQ(r.solved, truth);
            if (r.solved)
              EXPECT_EQ(QcspGame::checkStrategy(g, r.strategy), "") << r.strategy;
          }
    }
  }

  TEST(QDFS, ResetRestartsAndRecordsAgain) {
    std::unique_ptr<Game> g(game(balanced, 1, balance<1>));
    std::unique_ptr<Search::Engine> e(Search::qdfs(g.get(), options()));
    Outcome first = finish(e.get(), *g);
    ASSERT_TRUE(first.solved);
    // The new root shares the recorder that the first root set up
    e->reset(g->clone());
    EXPECT_EQ(e->statistics().node, 0U);
    EXPECT_EQ(finish(e.get(), *g), first);
    // A failing root is not taken over: the engine deletes it
    Game* failing = game("E", 1, [](Game& g) { rel(g, g.v[0], IRT_GR, 1); });
    int before = Game::live;
    e->reset(failing);
    EXPECT_EQ(Game::live, before - 1);
    EXPECT_EQ(e->next(), nullptr);
    EXPECT_EQ(e->statistics().node, 0U);
    EXPECT_EQ(e->statistics().fail, 0U);
    e->reset(nullptr);
    EXPECT_EQ(e->next(), nullptr);
    // A root that is not quantified is refused and deleted
    Plain::live = 0;
    EXPECT_THROW(e->reset(new Plain()), Search::NotQuantified);
    EXPECT_EQ(Plain::live, 0);
    e->reset(g->clone());
    EXPECT_EQ(finish(e.get(), *g), first);
  }

  TEST(QDFS, ConstrainIsRefused) {
    std::unique_ptr<Game> g(game("EUE", 1, respond));
    std::unique_ptr<Search::Engine> e(Search::qdfs(g.get(), options()));
    EXPECT_THROW(e->constrain(*g), Search::NoBest);
  }

  TEST(QDFS, TreeTooLargeFallsBackToBlocks) {
    // Two wide universals at the end make the tree overflow; they are
    // never branched, as only their watches are left by then
    const std::vector<int> hi{1, 1, 1, 65535, 65535};
    for (bool winnable : {true, false}) {
      std::unique_ptr<Game> g(new Game("EUEUU", hi));
      if (winnable)
        respond(*g);
      else
        rel(*g, g->v[0], IRT_EQ, g->v[1]);
      branchAll(*g);
      std::unique_ptr<Search::Engine> e(Search::qdfs(g.get(), options()));
      std::unique_ptr<Space> s(e->next());
      EXPECT_EQ(s != nullptr, winnable);
      ASSERT_NE(g->sharedInfo->strategy, nullptr);
      if (s) {
        EXPECT_EQ(g->strategy(), "v_0(1)\n1\n|---v_1(2)\n|   0\n|   1\n\n");
        const Game& solved = static_cast<Game&>(*s);
        EXPECT_EQ(solved.strategyFlags, 7U);
        EXPECT_TRUE(solved.strategyRecording);
        EXPECT_EQ(solved.values(), (std::vector<int>{1, 1, 1, -1, -1}));
      }
    }
  }

  TEST(QDFS, RootThatIsNotQuantified) {
    for (bool clone : {false, true}) {
      Plain::live = 0;
      Plain* p = new Plain();
      EXPECT_THROW(Search::qdfs(p, options(clone)), Search::NotQuantified);
      EXPECT_EQ(Plain::live, clone ? 1 : 0);
      if (clone)
        delete p;
    }
  }

  /// A plain Gecode brancher on a variable that stays constrained until it is assigned
  void plainBranch(Game& g) {
    IntVar w(g, 0, 2), z(g, 0, 2);
    rel(g, w, IRT_NQ, z);
    Gecode::branch(g, w, INT_VAL_MIN());
  }

  TEST(QDFS, PlainBrancherAfterQuantifiedIsRefused) {
    // Its identifier lies beyond the brancher table
    for (bool clone : {false, true}) {
      Game* g = game("EU", 1, [](Game& g) { rel(g, g.v[0], IRT_LQ, g.v[1]); },
                     [](Game& g) { branchAll(g); plainBranch(g); });
      std::unique_ptr<Search::Engine> e(Search::qdfs(g, options(clone)));
      EXPECT_THROW(e->next(), Search::UnknownQuantifier);
      // The exception ends the search
      EXPECT_EQ(e->next(), nullptr);
      e.reset();
      if (clone)
        delete g;
    }
  }

  TEST(QDFS, PlainBrancherBeforeQuantifiedIsExistential) {
    // Its identifier has the zero entry below the quantified ones
    // v0 <= v1 is true and v0 < v1 false under the prefix EU
    const Build posts[] = {
      [](Game& g) { rel(g, g.v[0], IRT_LQ, g.v[1]); },
      [](Game& g) { rel(g, g.v[0], IRT_LE, g.v[1]); }};
    for (int i = 0; i < 2; i++) {
      std::unique_ptr<Search::Engine> e
        (Search::qdfs(game("EU", 1, posts[i], [](Game& g) { plainBranch(g); branchAll(g); }),
                      options(false)));
      std::unique_ptr<Space> s(e->next());
      EXPECT_EQ(s != nullptr, i == 0);
    }
  }

  /// Data that moves the quantified part of a space away from where Game has it
  struct Padding {
    long pad[5] = {};
  };

  /// A clone of a game in another class, whose quantified part lies elsewhere
  class Relaid : public Space, public Padding, public QSpaceInfo {
  public:
    IntVarArray v;
    Relaid(Game& s) : Space(s), QSpaceInfo(*this, s) { v.update(*this, s.v); }
    Relaid(Relaid& s) : Space(s), QSpaceInfo(*this, s) { v.update(*this, s.v); }
    Space* copy(void) { return new Relaid(*this); }
  };

  /// A game whose clones are Relaid
  class RelaidGame : public Game {
  public:
    using Game::Game;
    Space* copy(void) { return new Relaid(*this); }
  };

  TEST(QDFS, ClonesOfAnotherClass) {
    // The engine, the choice hooks and the watches find each space's quantified part
    for (Build post : {respond, balance<1>, balance<2>})
      for (bool clone : {false, true}) {
        SCOPED_TRACE(clone);
        Outcome reference = solve(game(balanced, 1, post));
        RelaidGame* g = new RelaidGame(balanced, std::vector<int>(9, 1));
        post(*g);
        branchAll(*g);
        ASSERT_NE(g->status(), SS_FAILED);
        // Keeps the recorder that the search fills
        std::unique_ptr<Relaid> kept(static_cast<Relaid*>(g->clone()));
        std::unique_ptr<Search::Engine> e(Search::qdfs(g, options(clone)));
        std::unique_ptr<Space> s;
        {
          Capture c;
          s.reset(e->next());
        }
        EXPECT_EQ(s != nullptr, reference.solved);
        std::ostringstream strategy;
        kept->printStrategy(strategy);
        EXPECT_EQ(strategy.str(), reference.strategy);
        EXPECT_EQ(e->statistics().node, reference.nodes);
        EXPECT_EQ(e->statistics().fail, reference.failures);
        e.reset();
        if (clone)
          delete g;
      }
  }

}
