/*
 * What the three programs share: the title, the defaults, the help
 * text, and the command lines that they refuse.
 */

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>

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
     "\t\tFile name for MatrixGameOptionsrix input\n"
     "\t-printBoard (optional: false, 0, true, 1) default: false\n"
     "\t\twhether to print initial board\n",
     "\t(unsigned int) default: 5\n"
     "\t\tDepth of the matrix\n"},
    {TAVELIN_NIM_FIBO,
     "\t-cut (optional: false, 0, true, 1) default: true\n"
     "\t\tUse cut in problem model\n",
     "\t(unsigned int) default: 3\n"
     "\t\tnumber of initial matchs\n"},
    {TAVELIN_BAKER,
     "\t\ttrace flags (comma-separated list)\n",
     "\t(unsigned int) default: 0\n"
     "\t\tValue used to restrict the domain of w1 in order to make the problem harder\n"},
  };

  // The parser handles -help before the positional number is read
  TEST(ProgramFrame, HelpEndsWithTheParameter) {
    for (const Help& h : helps)
      for (const std::vector<std::string>& args :
             {std::vector<std::string>{"-help"}, std::vector<std::string>{"-help", "7"}}) {
        // The last argument is enough to tell the two command lines apart: "-help" or "7".
        SCOPED_TRACE(std::string(h.program) + " " + args.back());
        Process::Result r = Process::run(h.program, args);
        EXPECT_EQ(r.status, 0);
        // Help counts as success and goes to the error stream alone, not even the title reaches
        // the output.
        EXPECT_EQ(r.out, "");
        // Only the tail is compared, so the options listed earlier are free to change. For baker
        // the options text is a single description line, which still shows that no other option
        // comes between it and the parameter.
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

  // Shared ending for a constant restart, a scale of 0, and a geometric base that does not grow.
  // With scale s and base 1 the cutoffs are s, s, s; with base 0.5 they even shrink. A base such
  // as 1e300 does grow, but past the range at its second cutoff, and so has a message of its own.
  const std::string grow =
    " (the quantified search restarts from scratch, so its cutoff must grow)\n";
  // Shared ending for the statistics mode combined with a node, failure or time limit.
  const std::string unnoticed =
    " (its statistics would not say that the limit stopped the search)\n";

  // The table also covers how arguments are read: "-3" after -printBoard is taken as the depth and
  // not as an option, and "deep" reads as 0. Both then fail the range check. Options that are fine
  // by themselves, such as -restart luby, must not hide a refused one next to them.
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
      {TAVELIN_MATRIX_GAME, {"deep"}, "matrix-game: depth must be between 1 and 15, got 0\n"},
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
    };
    for (const Refusal& f : refusals) {
      std::string line = f.program;
      for (const std::string& a : f.args)
        line += " " + a;
      SCOPED_TRACE(line);
      Process::Result r = Process::run(f.program, f.args);
      EXPECT_EQ(r.status, 1);
      // Status 1 alone would not show how early the program stopped: an exception while posting
      // the model gives 1 as well, but after the title and "Loading problem" are out. Empty output
      // rules that out.
      EXPECT_EQ(r.out, "");
      // Compared in full, so a second message or a stray warning fails the test.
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
    // These blocks must stay at the front. The statistics and time runs are appended behind them,
    // which keeps the index arithmetic below valid.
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
    // The time mode asks for the answer once per iteration
    for (const Instance& i : instances)
      commands.push_back({i.program, {"-mode", "time", "-samples", "2", "-iterations", "2",
                                      "-restart", "luby", "-solutions", "0", i.parameter}, 120});
    std::vector<Process::Result> results = Process::runAll(commands);
    // Two borders split the results. With 5 instances and 8 variants, the compared runs are 0 to
    // 44, the statistics runs 45 to 54 and the time runs 55 to 59.
    size_t runs = std::size(instances) * (variants.size() + 1);
    size_t stats = runs + 2 * std::size(instances);
    // One count per instance, in the order of instances. The first loop fills it and the second
    // reads it; a failed assertion in the first loop leaves the test, so the second never sees it
    // half filled.
    std::vector<long> solutions;
    ProgramOutput::Output plain;
    for (size_t k = 0; k < runs; k++) {
      SCOPED_TRACE(line(commands[k]));
      ASSERT_EQ(results[k].status, 0) << results[k].describe();
      ProgramOutput::Output o = ProgramOutput::split(results[k].out);
      if ((k % (variants.size() + 1)) == 0) {
        plain = o;
        // Checking the bound on the plain run is enough, since the variants must equal its count.
        EXPECT_LE(plain.solutions, 1);
        solutions.push_back(plain.solutions);
        continue;
      }
      EXPECT_EQ(o.solutions, plain.solutions);
      EXPECT_EQ(o.strategy, plain.strategy);
    }
    for (size_t k = runs; k < commands.size(); k++) {
      SCOPED_TRACE(line(commands[k]));
      ASSERT_EQ(results[k].status, 0) << results[k].describe();
      // Each instance has two statistics runs in a row, hence the division: k = 47 gives (47 - 45)
      // / 2 = 1, the second instance. Time runs are only checked for a runtime line.
      std::string expected = (k < stats) ?
        "\tsolutions:    " + std::to_string(solutions[(k - runs) / 2]) + "\n" :
        "\truntime: ";
      EXPECT_NE(results[k].out.find(expected), std::string::npos) << results[k].out;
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
