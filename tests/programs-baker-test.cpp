/*
 * baker end to end: four weights balance every load from 1 to 40 only as
 * 1, 3, 9 and 27, so a winning strategy exists exactly for the bounds
 * below 27; each printed strategy is played against every load.
 */

#include <gtest/gtest.h>

#include <algorithm>

#include "support/process.hh"
#include "support/program-output.hh"
#include "support/qcsp-game.hh"

namespace {

  /// Weights w1 ... w4 above all, then the load, then a sign per weight
  QcspGame::Game
  bakerGame(int bound) {
    QcspGame::Game g;
    for (int i = 0; i < 4; i++)
      g.add(1, 40, false);
    g.add(1, 40, true);
    for (int i = 0; i < 4; i++)
      g.add(-1, 1, false);
    g.outcome = [bound](const std::vector<int>& x, size_t k) {
      if ((k > 0) && (x[0] <= bound))
        return -1;
      if (k < 9)
        return 0;
      int pans = 0;
      for (int i = 0; i < 4; i++)
        pans += x[i] * x[5 + i];
      return (pans == x[4]) ? 1 : -1;
    };
    return g;
  }

  /// The weights along the top of a strategy, in order
  std::vector<int>
  weights(const std::string& strategy) {
    std::vector<int> w;
    std::unique_ptr<StrategyText::Variable> root = StrategyText::parse(strategy);
    for (const StrategyText::Variable* v = root.get();
         (v != nullptr) && (v->var < 4) && (v->values.size() == 1);
         v = v->values[0].next.get())
      w.push_back(v->values[0].min);
    return w;
  }

  const std::vector<std::string> restart = {"-restart", "luby", "-restart-scale", "1"};

  /*
   * Only bounds whose answer comes quickly: 1, 3 to 7, 9 to 25 and 27 to 39
   * each take from a second to many (27 refutes 11 million nodes, and has
   * a test of its own below).
   */
  TEST(Baker, WinsExactlyForBoundsBelow27) {
    struct Case {
      std::vector<std::string> args;
      int bound;
      bool restarted;
    };
    std::vector<Case> cases;
    for (int b : {-5, 0, 2, 8, 26, 40, 2147483646})
      cases.push_back({{std::to_string(b)}, b, false});
    for (int b : {2, 8, 26}) {
      std::vector<std::string> a = restart;
      a.push_back(std::to_string(b));
      cases.push_back({a, b, true});
    }
    // Only the first positional number is read, with its sign and leading zeros
    cases.push_back({{"26", "40"}, 26, false});
    cases.push_back({{"+0026"}, 26, false});
    std::vector<Process::Command> commands;
    for (const Case& c : cases)
      commands.push_back({TAVELIN_BAKER, c.args});
    std::vector<Process::Result> results = Process::runAll(commands);

    for (size_t i = 0; i < cases.size(); i++) {
      const Case& c = cases[i];
      SCOPED_TRACE("bound " + std::to_string(c.bound) + (c.restarted ? ", restarts" : ""));
      ASSERT_EQ(results[i].status, 0) << results[i].describe();
      ProgramOutput::Output o = ProgramOutput::split(results[i].out);
      bool truth = c.bound < 27;
      EXPECT_EQ(o.solutions, truth ? 1 : 0);
      EXPECT_EQ(o.strategy.empty(), !truth);
      // From 40 on, posting w1 > bound fails the root: nothing to search
      if (c.bound >= 40) {
        EXPECT_EQ(o.nodes, 0);
      }
      if (!truth)
        continue;
      EXPECT_EQ(QcspGame::checkStrategy(bakerGame(c.bound), o.strategy), "") << o.strategy;
      std::vector<int> w = weights(o.strategy);
      ASSERT_EQ(w.size(), 4u) << o.strategy;
      EXPECT_GT(w[0], c.bound);
      std::sort(w.begin(), w.end());
      EXPECT_EQ(w, (std::vector<int>{1, 3, 9, 27}));
    }
  }

  // The smallest bound without a winning strategy: the whole search refutes it
  TEST(Baker, LosesForBound27) {
    Process::Result r = Process::run(TAVELIN_BAKER, {"27"});
    ASSERT_EQ(r.status, 0) << r.describe();
    ProgramOutput::Output o = ProgramOutput::split(r.out);
    EXPECT_EQ(o.solutions, 0);
    EXPECT_EQ(o.strategy, "");
    EXPECT_GT(o.nodes, 0);
  }

  TEST(Baker, BoundOutsideGecodesLimitsIsReported) {
    for (const char* b : {"2147483647", "-2147483647", "-2147483648"}) {
      SCOPED_TRACE(b);
      Process::Result r = Process::run(TAVELIN_BAKER, {b});
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "Baker Problem\nLoading problem\n");
      EXPECT_EQ(r.err, "Exception: Int::rel: Number out of limits.\nStopping...\n");
    }
  }

}
