/*
 * nim-fibo end to end: the answers against Zeckendorf's rule (the first
 * player wins exactly when the number of matches is no Fibonacci number),
 * each printed strategy replayed against the rules of the game.
 */

#include <gtest/gtest.h>

#include "support/process.hh"
#include "support/program-output.hh"
#include "support/nim-game.hh"

namespace {

  using NimGame::fibonacci;
  using NimGame::moves;
  using NimGame::nimGame;

  const std::vector<std::string> restart = {"-restart", "luby", "-restart-scale", "1"};

  // Without the cut the search grows fast with N: it stops at 9 matches
  TEST(NimFibo, WinsExactlyOffTheFibonacciNumbers) {
    struct Run {
      int N;
      const char* mode;
      std::vector<std::string> args;
    };
    std::vector<Run> runs;
    // From 16 matches on, the strategy is recorded in blocks
    for (int N = 2; N <= 21; N++) {
      runs.push_back({N, "cut", {std::to_string(N)}});
      std::vector<std::string> r = restart;
      r.push_back(std::to_string(N));
      runs.push_back({N, "cut, restarts", r});
      if (N <= 9) {
        runs.push_back({N, "no cut", {"-cut", "false", std::to_string(N)}});
        // Asked for every solution, the driver gets the one answer
        runs.push_back({N, "cut, all solutions", {"-solutions", "0", std::to_string(N)}});
      }
    }
    std::vector<Process::Command> commands;
    for (const Run& r : runs)
      commands.push_back({TAVELIN_NIM_FIBO, r.args});
    std::vector<Process::Result> results = Process::runAll(commands);

    std::vector<std::string> plain(22);
    for (size_t i = 0; i < runs.size(); i++) {
      const Run& r = runs[i];
      SCOPED_TRACE("N = " + std::to_string(r.N) + ", " + r.mode);
      ASSERT_EQ(results[i].status, 0) << results[i].describe();
      ProgramOutput::Output o = ProgramOutput::split(results[i].out);
      bool truth = !fibonacci(r.N);
      EXPECT_EQ(o.branchers, moves(r.N));
      EXPECT_EQ(o.solutions, truth ? 1 : 0);
      EXPECT_EQ(o.strategy.empty(), !truth);
      if (truth) {
        EXPECT_EQ(QcspGame::checkStrategy(nimGame(r.N), o.strategy), "") << o.strategy;
      }
      // A restart ends with a complete search like the plain one
      if (std::string(r.mode) == "cut") {
        plain[r.N] = o.strategy;
      } else if (std::string(r.mode) != "no cut") {
        EXPECT_EQ(o.strategy, plain[r.N]);
      }
    }
  }

  // The cut changes the search below illegal moves, so it shows in the nodes
  TEST(NimFibo, CutTakesGecodesBooleanForms) {
    const std::vector<std::vector<std::string>> withCut = {
      {"5"}, {"-cut", "5"}, {"-cut", "true", "5"}, {"-cut", "1", "5"},
    };
    const std::vector<std::vector<std::string>> withoutCut = {
      {"-cut", "false", "5"}, {"-cut", "0", "5"},
    };
    std::vector<Process::Command> commands;
    for (const auto& a : withCut)
      commands.push_back({TAVELIN_NIM_FIBO, a});
    for (const auto& a : withoutCut)
      commands.push_back({TAVELIN_NIM_FIBO, a});
    std::vector<Process::Result> results = Process::runAll(commands);
    std::vector<long> nodes;
    for (const Process::Result& r : results) {
      EXPECT_EQ(r.status, 0) << r.describe();
      ProgramOutput::Output o = ProgramOutput::split(r.out);
      EXPECT_EQ(o.branchers, 5);
      nodes.push_back(o.nodes);
    }
    size_t c = withCut.size();
    EXPECT_LT(nodes[0], nodes[c]);
    for (size_t i = 0; i < nodes.size(); i++)
      EXPECT_EQ(nodes[i], nodes[(i < c) ? 0 : c]) << commands[i].args[1];
  }

  TEST(NimFibo, TooFewMatchesAreReported) {
    for (const char* N : {"1", "0", "-7", "-2147483648"}) {
      SCOPED_TRACE(N);
      Process::Result r = Process::run(TAVELIN_NIM_FIBO, {N});
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "QCSP Nim-Fibo\nLoading problem\n");
      EXPECT_EQ(r.err, "Exception: IntVarArray::IntVarArray: "
                "Attempt to create variable with empty domain.\nStopping...\n");
    }
  }

}
