/*
 * What the three programs share: the title, the defaults, the help
 * text, the command lines that they refuse, and the runs that end
 * without an answer: a stopped search and a lost output.
 */

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <memory>
#include <sstream>
#include <thread>

#include "support/process.hh"
#include "support/program-output.hh"

namespace {

  // The size test must come first: for an s shorter than e, s.size() - e.size() wraps around and
  // compare throws std::out_of_range. An empty e matches every s.
  bool endsWith(const std::string& s, const std::string& e) {
    return (s.size() >= e.size()) && (s.compare(s.size() - e.size(), e.size(), e) == 0);
  }

  // What one program prints when it is run without arguments.
  struct Defaults {
    const char* program;
    const char* title;
    /// One brancher per run of equal quantifier
    const char* branchers;
    // A negative number means that the count is unknown: the run is then checked only for a
    // strategy that agrees with its own count.
    long solutions;
  };

  // matrix-game plays a random board of depth 5, so only its size is known
  const Defaults defaults[] = {
    {TAVELIN_MATRIX_GAME, "QCSP Matrix-Game", "\tbranchers:   10", -1},
    {TAVELIN_NIM_FIBO, "QCSP Nim-Fibo", "\tbranchers:   3", 0},
    {TAVELIN_BAKER, "Baker Problem", "\tbranchers:   3", 1},
  };

  TEST(ProgramFrame, RunsOnItsDefaults) {
    for (const Defaults& d : defaults) {
      SCOPED_TRACE(d.program);
      Process::Result r = Process::run(d.program, {});
      ASSERT_EQ(r.status, 0) << r.describe();
      ProgramOutput::Output o = ProgramOutput::split(r.out);
      EXPECT_EQ(o.title, d.title);
      // The newlines on both sides make this match a whole line, so that "branchers:   3" does not
      // pass for "branchers:   30".
      EXPECT_NE(r.out.find(std::string("\n") + d.branchers + "\n"), std::string::npos) << r.out;
      if (d.solutions >= 0) {
        EXPECT_EQ(o.solutions, d.solutions);
      }
      // Holds for the random board too, where it is the only check on the answer: a strategy is
      // printed exactly when a solution is counted.
      EXPECT_EQ(o.strategy.empty(), o.solutions == 0);
    }
  }

  struct Help {
    const char* program;
    /// The program's own options, as Gecode's help lists them
    const char* options;
    // The text for the positional number, expected right after the options and at the very end of
    // the help.
    const char* parameter;
  };

  const Help helps[] = {
    {TAVELIN_MATRIX_GAME,
     "\t-file (string) default: NONE\n"
     "\t\tFile name for matrix input\n"
     "\t-printBoard (optional: false, 0, true, 1) default: false\n"
     "\t\twhether to print initial board\n",
     "\t(unsigned int) default: 5\n"
     "\t\tDepth of the matrix\n"},
    {TAVELIN_NIM_FIBO,
     "\t-cut (optional: false, 0, true, 1) default: true\n"
     "\t\tUse cut in problem model\n",
     "\t(unsigned int) default: 3\n"
     "\t\tnumber of initial matches\n"},
    {TAVELIN_BAKER,
     "\t\ttrace flags (comma-separated list)\n",
     "\t(unsigned int) default: 0\n"
     "\t\tValue used to restrict the domain of w1 in order to make the problem harder\n"},
  };

  /*
   * The parser handles -help before the positional number is read. A
   * clone at every node is the programs' default, which an explicit -c-d
   * before -help replaces.
   */
  TEST(ProgramFrame, HelpEndsWithTheParameter) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> runs = {
      {{"-help"}, "1"}, {{"-help", "7"}, "1"}, {{"-c-d", "8", "-help"}, "8"},
    };
    for (const Help& h : helps)
      for (const auto& run : runs) {
        std::string line = h.program;
        for (const std::string& a : run.first)
          line += " " + a;
        SCOPED_TRACE(line);
        Process::Result r = Process::run(h.program, run.first);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("\n\t-c-d (unsigned int) default: " + run.second + "\n"),
                  std::string::npos) << r.err;
        EXPECT_TRUE(endsWith(r.err, std::string(h.options) + h.parameter)) << r.err;
      }
  }

  // A command line that must end with status 1, and the complete text it leaves on the error
  // stream.
  struct Refusal {
    const char* program;
    std::vector<std::string> args;
    std::string message;
  };

  const std::string grow =
    " (the quantified search restarts from scratch, so its cutoff must grow)\n";
  const std::string unnoticed =
    " (its statistics would not say that the limit stopped the search)\n";
  const std::string notInt =
    "the positional argument must be a decimal integer within the range of int, got ";

  TEST(ProgramFrame, RefusesBeforeBuildingTheModel) {
    const Refusal refusals[] = {
      {TAVELIN_MATRIX_GAME, {"-assets", "2"},
       "matrix-game: option -assets is not supported (portfolio search ignores quantifiers)\n"},
      {TAVELIN_NIM_FIBO, {"-assets", "1", "4"},
       "nim-fibo: option -assets is not supported (portfolio search ignores quantifiers)\n"},
      {TAVELIN_BAKER, {"-restart", "luby", "-assets", "2"},
       "baker: option -assets is not supported (portfolio search ignores quantifiers)\n"},
      {TAVELIN_MATRIX_GAME, {"-mode", "gist", "2"},
       "matrix-game: option -mode gist is not supported (Gist search ignores quantifiers)\n"},
      {TAVELIN_NIM_FIBO, {"-mode", "gist"},
       "nim-fibo: option -mode gist is not supported (Gist search ignores quantifiers)\n"},
      {TAVELIN_BAKER, {"-mode", "gist"},
       "baker: option -mode gist is not supported (Gist search ignores quantifiers)\n"},
      {TAVELIN_MATRIX_GAME, {"-file"}, "Missing argument for option \"-file\"\n"},
      {TAVELIN_BAKER, {"-restart"}, "Missing argument for option \"-restart\"\n"},
      {TAVELIN_MATRIX_GAME, {"0"}, "matrix-game: depth must be between 1 and 15, got 0\n"},
      {TAVELIN_MATRIX_GAME, {"16"}, "matrix-game: depth must be between 1 and 15, got 16\n"},
      {TAVELIN_MATRIX_GAME, {"-printBoard", "-3"},
       "matrix-game: depth must be between 1 and 15, got -3\n"},
      // Every restart repeats the same search: a cutoff that never grows never ends it
      {TAVELIN_BAKER, {"-restart", "constant", "1"},
       "baker: option -restart constant is not supported" + grow},
      {TAVELIN_NIM_FIBO, {"-restart", "constant", "-restart-scale", "6", "7"},
       "nim-fibo: option -restart constant is not supported" + grow},
      {TAVELIN_NIM_FIBO, {"-restart", "luby", "-restart-scale", "0", "4"},
       "nim-fibo: option -restart-scale 0 is not supported" + grow},
      {TAVELIN_BAKER, {"-restart", "linear", "-restart-scale", "0"},
       "baker: option -restart-scale 0 is not supported" + grow},
      {TAVELIN_MATRIX_GAME, {"-restart", "geometric", "-restart-scale", "0", "2"},
       "matrix-game: option -restart-scale 0 is not supported" + grow},
      {TAVELIN_NIM_FIBO, {"-restart", "geometric", "-restart-base", "1", "4"},
       "nim-fibo: option -restart-base 1 is not supported with -restart geometric" + grow},
      {TAVELIN_BAKER, {"-restart", "geometric", "-restart-base", "0.5"},
       "baker: option -restart-base 0.5 is not supported with -restart geometric" + grow},
      {TAVELIN_NIM_FIBO, {"-restart", "geometric", "-restart-base", "nan", "4"},
       "nim-fibo: option -restart-base nan is not supported with -restart geometric" + grow},
      {TAVELIN_NIM_FIBO, {"-restart", "geometric", "-restart-base", "1e300", "4"},
       "nim-fibo: option -restart-base 1e+300 is not supported with -restart geometric"
       " (its second cutoff overflows)\n"},
      {TAVELIN_MATRIX_GAME, {"-restart", "geometric", "-restart-base", "inf", "2"},
       "matrix-game: option -restart-base inf is not supported with -restart geometric"
       " (its second cutoff overflows)\n"},
      // A stopped search would read as a false QCSP
      {TAVELIN_BAKER, {"-mode", "stat", "-node", "100"},
       "baker: option -mode stat is not supported with -node" + unnoticed},
      {TAVELIN_NIM_FIBO, {"-mode", "stat", "-fail", "3", "4"},
       "nim-fibo: option -mode stat is not supported with -fail" + unnoticed},
      {TAVELIN_MATRIX_GAME, {"-mode", "stat", "-time", "1000", "2"},
       "matrix-game: option -mode stat is not supported with -time" + unnoticed},
      {TAVELIN_BAKER, {"-restart", "luby", "-mode", "stat", "-time", "10", "40"},
       "baker: option -mode stat is not supported with -time" + unnoticed},
      // The positional number is a decimal int, or an option Gecode did not know
      {TAVELIN_BAKER, {"4294967322"}, "baker: " + notInt + "\"4294967322\"\n"},
      {TAVELIN_BAKER, {"2147483648"}, "baker: " + notInt + "\"2147483648\"\n"},
      {TAVELIN_NIM_FIBO, {"-2147483649"}, "nim-fibo: " + notInt + "\"-2147483649\"\n"},
      {TAVELIN_NIM_FIBO, {"4294967300"}, "nim-fibo: " + notInt + "\"4294967300\"\n"},
      {TAVELIN_MATRIX_GAME, {"99999999999"}, "matrix-game: " + notInt + "\"99999999999\"\n"},
      {TAVELIN_BAKER, {"abc"}, "baker: " + notInt + "\"abc\"\n"},
      {TAVELIN_MATRIX_GAME, {"deep"}, "matrix-game: " + notInt + "\"deep\"\n"},
      {TAVELIN_BAKER, {""}, "baker: " + notInt + "\"\"\n"},
      {TAVELIN_NIM_FIBO, {" 5"}, "nim-fibo: " + notInt + "\" 5\"\n"},
      {TAVELIN_NIM_FIBO, {"5 "}, "nim-fibo: " + notInt + "\"5 \"\n"},
      {TAVELIN_BAKER, {"26x"}, "baker: " + notInt + "\"26x\"\n"},
      {TAVELIN_BAKER, {"0x1A"}, "baker: " + notInt + "\"0x1A\"\n"},
      {TAVELIN_MATRIX_GAME, {"2.5"}, "matrix-game: " + notInt + "\"2.5\"\n"},
      {TAVELIN_MATRIX_GAME, {"1e1"}, "matrix-game: " + notInt + "\"1e1\"\n"},
      {TAVELIN_BAKER, {"+"}, "baker: " + notInt + "\"+\"\n"},
      {TAVELIN_BAKER, {"-"}, "baker: " + notInt + "\"-\"\n"},
      {TAVELIN_BAKER, {"--5"}, "baker: unknown option --5\n"},
      {TAVELIN_BAKER, {"-foo", "26"}, "baker: unknown option -foo\n"},
      {TAVELIN_MATRIX_GAME, {"-printBoard", "-depth", "3"},
       "matrix-game: unknown option -depth\n"},
      {TAVELIN_NIM_FIBO, {"-cut", "false", "-x", "5"}, "nim-fibo: unknown option -x\n"},
    };
    for (const Refusal& f : refusals) {
      std::string line = f.program;
      for (const std::string& a : f.args)
        line += " " + a;
      SCOPED_TRACE(line);
      Process::Result r = Process::run(f.program, f.args);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, f.message);
    }
  }

}

namespace {

  /// Runs of one instance under several command lines, and the plain run's text
  struct Instance {
    const char* program;
    // The positional number, kept as text because it is appended to the arguments unchanged.
    std::string parameter;
  };

  // The order counts: commandsOver lays out its commands in it, and the tests find the instance of
  // a result from its index. Baker has a winning strategy for 26 and none for 40, so both kinds of
  // answer occur.
  const Instance instances[] = {
    {TAVELIN_NIM_FIBO, "4"}, {TAVELIN_NIM_FIBO, "8"}, {TAVELIN_NIM_FIBO, "12"},
    {TAVELIN_BAKER, "26"}, {TAVELIN_BAKER, "40"},
  };

  /// Each command line of \a variants over every instance, with the plain run first
  std::vector<Process::Command>
  commandsOver(const std::vector<std::vector<std::string>>& variants) {
    // Callers rely on the layout: each instance takes variants.size() + 1 consecutive entries, the
    // plain run first. With 6 variants the plain runs are at 0, 7, 14, 21 and 28.
    std::vector<Process::Command> commands;
    for (const Instance& i : instances) {
      commands.push_back({i.program, {i.parameter}});
      // Taken by value on purpose: the parameter is appended to the copy, and the variant itself
      // is used again for the next instance.
      for (std::vector<std::string> v : variants) {
        v.push_back(i.parameter);
        commands.push_back({i.program, v, 120});
      }
    }
    return commands;
  }

  // The command line for failure messages only: arguments are joined by blanks without quoting.
  std::string
  line(const Process::Command& c) {
    std::string l = c.program;
    for (const std::string& a : c.args)
      l += " " + a;
    return l;
  }

  // A cutoff that grows ends the run at last: the plain answer and strategy
  TEST(ProgramFrame, RestartsThatGrowEndWithThePlainAnswer) {
    // Scale 1 makes the first cutoffs tiny, so that restarts come early. Base 1.01 is the slow
    // extreme: it takes about 70 steps to double the cutoff.
    const std::vector<std::vector<std::string>> variants = {
      {"-restart", "luby", "-restart-scale", "1"},
      {"-restart", "linear", "-restart-scale", "1"},
      {"-restart", "geometric", "-restart-scale", "1", "-restart-base", "2"},
      {"-restart", "geometric", "-restart-scale", "1", "-restart-base", "1.01"},
      {"-restart", "geometric"},
      {"-restart", "luby"},
    };
    std::vector<Process::Command> commands = commandsOver(variants);
    std::vector<Process::Result> results = Process::runAll(commands);
    // Outlives the iterations: it holds the plain run of the current instance while that
    // instance's variants are compared with it.
    ProgramOutput::Output plain;
    for (size_t k = 0; k < commands.size(); k++) {
      SCOPED_TRACE(line(commands[k]));
      ASSERT_EQ(results[k].status, 0) << results[k].describe();
      ProgramOutput::Output o = ProgramOutput::split(results[k].out);
      // The remainder is 0 at the start of each instance's block, so plain is replaced before the
      // first variant of the next instance is looked at.
      if ((k % (variants.size() + 1)) == 0) {
        plain = o;
        continue;
      }
      EXPECT_EQ(o.solutions, plain.solutions);
      EXPECT_EQ(o.strategy, plain.strategy);
    }
  }

  /*
   * A QCSP has one answer: whatever -solutions asks, and under restarts
   * too, one strategy and at most one solution. -print-last prints it.
   */
  TEST(ProgramFrame, OneAnswerWhateverTheSolutionsAsked) {
    const std::vector<std::vector<std::string>> variants = {
      {"-solutions", "0"}, {"-solutions", "2"}, {"-print-last"},
      {"-print-last", "-solutions", "0"},
      {"-restart", "luby", "-restart-scale", "1", "-solutions", "0"},
      {"-restart", "luby", "-solutions", "2"},
      {"-restart", "luby", "-print-last"},
      {"-restart", "luby", "-print-last", "-solutions", "3"},
    };
    std::vector<Process::Command> commands = commandsOver(variants);
    // Without output of its own, the statistics mode ends as well
    for (const Instance& i : instances)
      for (const std::vector<std::string>& v :
             {std::vector<std::string>{"-mode", "stat", "-solutions", "0"},
              std::vector<std::string>{"-mode", "stat", "-restart", "luby", "-solutions", "0"}}) {
        std::vector<std::string> args = v;
        args.push_back(i.parameter);
        commands.push_back({i.program, args, 120});
      }
    /*
     * The time mode prints no answer: each iteration builds its model,
     * asks for one answer and ends. Asked for another, the restarts would
     * find the same answer again and the iteration would never end.
     */
    const int samples = 2, iterations = 3;
    for (const Instance& i : instances)
      commands.push_back({i.program, {"-mode", "time", "-samples", std::to_string(samples),
                                      "-iterations", std::to_string(iterations),
                                      "-restart", "luby", "-solutions", "0", i.parameter}, 120});
    std::vector<Process::Result> results = Process::runAll(commands);
    size_t runs = std::size(instances) * (variants.size() + 1);
    size_t stats = runs + 2 * std::size(instances);
    std::vector<long> solutions;
    ProgramOutput::Output plain;
    for (size_t k = 0; k < runs; k++) {
      SCOPED_TRACE(line(commands[k]));
      ASSERT_EQ(results[k].status, 0) << results[k].describe();
      ProgramOutput::Output o = ProgramOutput::split(results[k].out);
      if ((k % (variants.size() + 1)) == 0) {
        plain = o;
        EXPECT_LE(plain.solutions, 1);
        solutions.push_back(plain.solutions);
        continue;
      }
      EXPECT_EQ(o.solutions, plain.solutions);
      EXPECT_EQ(o.strategy, plain.strategy);
    }
    for (size_t k = runs; k < commands.size(); k++) {
      SCOPED_TRACE(line(commands[k]));
      const std::string& out = results[k].out;
      ASSERT_EQ(results[k].status, 0) << results[k].describe();
      if (k < stats) {
        EXPECT_NE(out.find("\tsolutions:    " + std::to_string(solutions[(k - runs) / 2]) + "\n"),
                  std::string::npos) << out;
        continue;
      }
      // One model per iteration, each searched to its answer, and then the timing
      std::string title = out.substr(0, out.find('\n') + 1);
      std::string models;
      for (int m = 0; m < samples * iterations; m++)
        models += "Loading problem\n";
      EXPECT_EQ(out.substr(0, out.find("\truntime: ")), title + models) << out;
      EXPECT_NE(out.find("\truntime: "), std::string::npos) << out;
    }
  }

  /// Seconds and milliseconds of the runtime line, and the milliseconds in parentheses
  bool
  runtime(const std::string& out, long& seconds, long& millis, long& total) {
    size_t p = out.find("\truntime:");
    if (p == std::string::npos)
      return false;
    // If no newline follows, find returns npos and the length is still large enough for substr to
    // take the rest.
    std::string l = out.substr(p, out.find('\n', p) - p);
    char dot, open;
    std::istringstream is(l.substr(l.find(':') + 1));
    // Read as text to keep leading zeros, since the number of digits is part of the check.
    std::string ms;
    // For "1.012 (1012.345 ms)" this reads 1, '.', "012", '(' and 1012; the last number stops at
    // its decimal point. After a false return the three results may be unset.
    if (!(is >> seconds >> dot >> ms >> open >> total) || (dot != '.') || (open != '('))
      return false;
    // stol reads base 10 by default, so "012" is 12 and not octal.
    millis = std::stol(ms);
    return ms.size() == 3;
  }

  // The strategy text leaves the stream as it found it: Gecode pads the milliseconds right
  TEST(ProgramFrame, RuntimeAgreesWithItsMillisecondsAfterAStrategy) {
    std::vector<Process::Command> commands = {
      {TAVELIN_NIM_FIBO, {"4"}}, {TAVELIN_NIM_FIBO, {"-restart", "luby", "7"}},
      {TAVELIN_BAKER, {"26"}},
    };
    std::vector<Process::Result> results = Process::runAll(commands);
    for (size_t k = 0; k < commands.size(); k++) {
      SCOPED_TRACE(line(commands[k]));
      const Process::Result& r = results[k];
      ASSERT_EQ(r.status, 0) << r.describe();
      // The run must print a strategy to show the fault
      EXPECT_NE(r.out.find("v_0("), std::string::npos) << r.out;
      // Not initialised: the assertion on runtime has to stay ahead of their use.
      long seconds, millis, total;
      ASSERT_TRUE(runtime(r.out, seconds, millis, total)) << r.describe();
      // A run of 12 ms must print 0.012. Padded on the wrong side it would read 0.120, which has
      // three digits too, and only this sum tells 120 from 12.
      EXPECT_EQ(1000 * seconds + millis, total) << r.describe();
    }
  }

}

namespace {

  std::string
  stoppedBy(const std::string& program, const std::string& what) {
    return program + ": the search was stopped by " + what + ", the problem is not decided\n";
  }

  /*
   * Ctrl-C stops a long search (Gecode's -interrupt is on): the run says
   * so and does not end as a decided one, in solution and statistics
   * mode, with and without restarts. The signal is sent once the driver
   * catches it, that is once the search is about to start.
   */
  TEST(ProgramFrame, InterruptedSearchSaysSo) {
    struct Case {
      const char* program;
      const char* name;
      std::vector<std::string> args;
      bool stat;
    };
    const Case cases[] = {
      {TAVELIN_NIM_FIBO, "nim-fibo", {"40"}, false},
      {TAVELIN_NIM_FIBO, "nim-fibo", {"-mode", "stat", "40"}, true},
      {TAVELIN_NIM_FIBO, "nim-fibo", {"-mode", "stat", "-restart", "luby", "40"}, true},
      {TAVELIN_BAKER, "baker", {"-restart", "geometric", "27"}, false},
      {TAVELIN_BAKER, "baker", {"-mode", "stat", "27"}, true},
      {TAVELIN_MATRIX_GAME, "matrix-game", {"-mode", "stat", "8"}, true},
    };
    std::vector<std::unique_ptr<Process::Child>> children;
    for (const Case& c : cases)
      children.emplace_back(new Process::Child({c.program, c.args, 120}));
    for (auto& child : children) {
      auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (!child->catches(SIGINT) && (std::chrono::steady_clock::now() < deadline))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      child->signal(SIGINT);
    }
    for (size_t k = 0; k < std::size(cases); k++) {
      const Case& c = cases[k];
      SCOPED_TRACE(line({c.program, c.args}));
      Process::Result r = children[k]->finish();
      ASSERT_FALSE(r.timedOut) << r.describe();
      EXPECT_EQ(r.status, 2) << r.describe();
      EXPECT_EQ(r.err, stoppedBy(c.name, "an interrupt"));
      EXPECT_NE(r.out.find("\tsolutions:    0\n"), std::string::npos) << r.out;
      if (!c.stat) {
        // The driver's own notice stays
        EXPECT_NE(r.out.find("Search engine stopped...\n\treason: user interrupt"),
                  std::string::npos) << r.out;
      }
      EXPECT_EQ(r.out.find("v_0("), std::string::npos) << r.out;
    }
  }

  // A limit that stops the search is no answer either, in every mode that allows it
  TEST(ProgramFrame, SearchStoppedByALimitSaysSo) {
    struct Case {
      Process::Command command;
      std::string stopped;
      /// What the driver's output says
      std::string driver;
    };
    const Case cases[] = {
      {{TAVELIN_BAKER, {"-node", "100", "27"}}, stoppedBy("baker", "-node 100 or an interrupt"),
       "\treason: node limit reached\n"},
      {{TAVELIN_NIM_FIBO, {"-restart", "luby", "-fail", "20", "-interrupt", "false", "30"}},
       stoppedBy("nim-fibo", "-fail 20"), "\treason: fail limit reached\n"},
      {{TAVELIN_MATRIX_GAME, {"-time", "1", "-node", "5", "8"}},
       stoppedBy("matrix-game", "-node 5 or -time 1 or an interrupt"), " limit reached\n"},
      {{TAVELIN_BAKER, {"-mode", "time", "-node", "100", "27"}},
       stoppedBy("baker", "-node 100"), "\tSTOPPED\n"},
      {{TAVELIN_NIM_FIBO, {"-mode", "time", "-restart", "luby", "-node", "50", "30"}},
       stoppedBy("nim-fibo", "-node 50"), "\tSTOPPED\n"},
    };
    std::vector<Process::Command> commands;
    for (const Case& c : cases)
      commands.push_back(c.command);
    std::vector<Process::Result> results = Process::runAll(commands);
    for (size_t k = 0; k < results.size(); k++) {
      SCOPED_TRACE(line(commands[k]));
      const Process::Result& r = results[k];
      EXPECT_EQ(r.status, 2) << r.describe();
      EXPECT_EQ(r.err, cases[k].stopped);
      EXPECT_NE(r.out.find(cases[k].driver), std::string::npos) << r.out;
      EXPECT_EQ(r.out.find("v_0("), std::string::npos) << r.out;
    }
  }

  /*
   * A write that fails loses the answer: to a full device, to a closed
   * standard output, past a file-size limit (whose signal would otherwise
   * end the program). One line, exit status 1, whether the problem is
   * true (a strategy to print) or false.
   */
  TEST(ProgramFrame, LostOutputIsAnError) {
    char t[] = "/tmp/tavelin-output-XXXXXX";
    ASSERT_NE(mkdtemp(t), nullptr);
    // dash counts the limit in blocks of 512 bytes: these strategies are longer
    const std::string cut = std::string("ulimit -f 1 || exit 99; exec \"$@\" > ") + t + "/cut";
    struct Case {
      std::string shell;
      const char* name;
      std::vector<std::string> args;
    };
    const Case cases[] = {
      {"exec \"$@\" > /dev/full", "baker", {TAVELIN_BAKER, "0"}},
      {"exec \"$@\" > /dev/full", "nim-fibo", {TAVELIN_NIM_FIBO, "3"}},
      {"exec \"$@\" > /dev/full", "matrix-game", {TAVELIN_MATRIX_GAME, "-mode", "stat", "2"}},
      {"exec \"$@\" >&-", "baker", {TAVELIN_BAKER, "0"}},
      {"exec \"$@\" >&-", "nim-fibo", {TAVELIN_NIM_FIBO, "-mode", "stat", "3"}},
      {cut + "-baker", "baker", {TAVELIN_BAKER, "0"}},
      {cut + "-nim-fibo", "nim-fibo", {TAVELIN_NIM_FIBO, "-restart", "luby", "20"}},
    };
    std::vector<Process::Command> commands;
    for (const Case& c : cases) {
      std::vector<std::string> args = {"-c", c.shell, "sh"};
      args.insert(args.end(), c.args.begin(), c.args.end());
      commands.push_back({"/bin/sh", args, 120});
    }
    std::vector<Process::Result> results = Process::runAll(commands);
    std::filesystem::remove_all(t);
    for (size_t k = 0; k < results.size(); k++) {
      SCOPED_TRACE(line(commands[k]));
      const Process::Result& r = results[k];
      EXPECT_EQ(r.status, 1) << r.describe();
      EXPECT_EQ(r.err, std::string(cases[k].name) + ": writing the standard output failed\n");
    }
  }

}
