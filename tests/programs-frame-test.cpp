/*
 * What the three programs share: the title, the defaults, the help
 * text, and the command lines that they refuse.
 */

#include <gtest/gtest.h>

#include "support/process.hh"
#include "support/program-output.hh"

namespace {

  bool endsWith(const std::string& s, const std::string& e) {
    return (s.size() >= e.size()) && (s.compare(s.size() - e.size(), e.size(), e) == 0);
  }

  struct Defaults {
    const char* program;
    const char* title;
    /// One brancher per run of equal quantifier
    const char* branchers;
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
      EXPECT_NE(r.out.find(std::string("\n") + d.branchers + "\n"), std::string::npos) << r.out;
      if (d.solutions >= 0) {
        EXPECT_EQ(o.solutions, d.solutions);
      }
      EXPECT_EQ(o.strategy.empty(), o.solutions == 0);
    }
  }

  struct Help {
    const char* program;
    /// The program's own options, as Gecode's help lists them
    const char* options;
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
        SCOPED_TRACE(std::string(h.program) + " " + args.back());
        Process::Result r = Process::run(h.program, args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(endsWith(r.err, std::string(h.options) + h.parameter)) << r.err;
      }
  }

  struct Refusal {
    const char* program;
    std::vector<std::string> args;
    const char* message;
  };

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
