/*
 * matrix-game end to end: boards from files and from the generator, each
 * answer against a minimax evaluation of the board, each printed strategy
 * played against the game.
 */

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "support/process.hh"
#include "support/program-output.hh"
#include "support/qcsp-game.hh"

namespace {

  const std::vector<std::string> restart = {"-restart", "luby", "-restart-scale", "1"};

  /**
   * The game on the board of \a cells, sized as a board file is: the side
   * m is the largest with m·m cells at most, the depth d the largest with
   * 2^d at most m. The existential player sets the row bits, the
   * universal player the column bits, in turns, most significant first.
   */
  QcspGame::Game
  matrixGame(const std::vector<int>& cells) {
    size_t m = 0;
    while ((m + 1) * (m + 1) <= cells.size())
      m++;
    size_t n = 0;
    while ((size_t(2) << (n / 2)) <= m)
      n += 2;
    QcspGame::Game g;
    for (size_t i = 0; i < n; i++)
      g.add(0, 1, (i % 2) == 1);
    g.outcome = [cells, m, n](const std::vector<int>& x, size_t k) {
      if (k < n)
        return 0;
      size_t row = 0, col = 0;
      for (size_t i = 0; i < n; i += 2) {
        row = 2 * row + static_cast<size_t>(x[i]);
        col = 2 * col + static_cast<size_t>(x[i + 1]);
      }
      return (cells[row * m + col] == 1) ? 1 : -1;
    };
    return g;
  }

  /// The cells of printed board rows
  std::vector<int>
  cellsOf(const std::vector<std::string>& rows) {
    std::vector<int> cells;
    for (const std::string& r : rows) {
      std::istringstream is(r);
      int v;
      while (is >> v)
        cells.push_back(v);
    }
    return cells;
  }

  /// Board rows as the program prints them
  std::vector<std::string>
  rowsOf(const std::vector<int>& cells, size_t m) {
    std::vector<std::string> rows;
    for (size_t r = 0; r < m; r++) {
      std::string row;
      for (size_t k = 0; k < m; k++)
        row += std::to_string(cells[r * m + k]) + " ";
      rows.push_back(row);
    }
    return rows;
  }

  /// Check a finished run against the game on \a cells
  void
  expectSolves(const ProgramOutput::Output& o, const std::vector<int>& cells) {
    QcspGame::Game g = matrixGame(cells);
    bool truth = QcspGame::existentialWins(g);
    EXPECT_EQ(o.solutions, truth ? 1 : 0);
    EXPECT_EQ(o.strategy.empty(), !truth);
    if (truth) {
      EXPECT_EQ(QcspGame::checkStrategy(g, o.strategy), "") << o.strategy;
    }
  }

  // Row 0 holds 1 1: the existential player wins by choosing it
  TEST(StrategyChecker, RejectsStrategiesThatDoNotWin) {
    QcspGame::Game g = matrixGame({1, 1, 0, 1});
    EXPECT_EQ(QcspGame::checkStrategy(g, "v_0(1)\n0\n|---v_1(2)\n|   0\n|   1\n\n"), "");
    // Propagation may leave the universal variable to the checker
    EXPECT_EQ(QcspGame::checkStrategy(g, "v_0(1)\n0\n\n"), "");
    EXPECT_EQ(QcspGame::checkStrategy(g, "v_0(1)\n1\n|---v_1(2)\n|   0\n|   1\n\n"),
              "the existential player loses after v_0=1, v_1=0");
    EXPECT_EQ(QcspGame::checkStrategy(g, "v_0(1)\n0\n|---v_1(1)\n|   0\n\n"),
              "no answer to v_0=0, v_1=1");
    EXPECT_NE(QcspGame::checkStrategy(g, "v_1(1)\n0\n|---v_0(1)\n|   0\n\n"), "");
    EXPECT_NE(QcspGame::checkStrategy(g, "v_0(2)\n0\n1\n\n"), "");
  }

  TEST(MatrixGame, PlaysTheBoardItPrints) {
    struct Case {
      std::vector<std::string> args;
      size_t rows;
    };
    const Case cases[] = {
      {{"-printBoard", "2"}, 4},
      // A Boolean word after -printBoard is its value: depth 5 stays
      {{"-printBoard", "1"}, 32},
      // Only the first positional number is read
      {{"-printBoard", "2", "3"}, 4},
      {{"-printBoard", "true", "1"}, 2},
      {{"-printBoard", "3"}, 8},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.args.front() + " " + c.args[1]);
      Process::Result r = Process::run(TAVELIN_MATRIX_GAME, c.args);
      ASSERT_EQ(r.status, 0) << r.describe();
      ProgramOutput::Output o = ProgramOutput::split(r.out, c.rows);
      std::vector<int> cells = cellsOf(o.board);
      ASSERT_EQ(cells.size(), c.rows * c.rows);
      for (int v : cells)
        ASSERT_TRUE((v == 0) || (v == 1)) << v;
      EXPECT_EQ(o.board, rowsOf(cells, c.rows));
      expectSolves(o, cells);
    }
  }

  // The generator is seeded with the time in seconds, so one of the seconds
  // the run took must reproduce the board: rand's low 15 bits at 16384 or
  // more are a 1, drawn column by column.
  TEST(MatrixGame, DrawsTheRandomBoardColumnByColumn) {
    const size_t m = 64;
    std::time_t t0 = std::time(nullptr);
    Process::Result r = Process::run(TAVELIN_MATRIX_GAME, {"-printBoard", "6"});
    std::time_t t1 = std::time(nullptr);
    ASSERT_EQ(r.status, 0) << r.describe();
    ProgramOutput::Output o = ProgramOutput::split(r.out, m);
    std::vector<int> cells = cellsOf(o.board);
    bool reproduced = false;
    for (std::time_t t = t0; !reproduced && (t <= t1); t++) {
      std::srand(static_cast<unsigned int>(t));
      std::vector<int> expected(m * m);
      for (size_t k = 0; k < m; k++)
        for (size_t row = 0; row < m; row++)
          expected[row * m + k] = ((std::rand() & 0x7FFF) >= 16384) ? 1 : 0;
      reproduced = (expected == cells);
    }
    EXPECT_TRUE(reproduced);
    expectSolves(o, cells);
  }

  class BoardFiles : public ::testing::Test {
  protected:
    static std::string dir;
    static void SetUpTestSuite(void) {
      char t[] = "/tmp/tavelin-boards-XXXXXX";
      ASSERT_NE(mkdtemp(t), nullptr);
      dir = t;
    }
    static void TearDownTestSuite(void) {
      std::filesystem::remove_all(dir);
    }
    static std::string write(const std::string& name, const std::string& text) {
      std::string path = dir + "/" + name;
      std::ofstream(path) << text;
      return path;
    }
  };
  std::string BoardFiles::dir;

  /*
   * Reading stops at the first token that does not read as an int, and
   * the integers before it are the board: a warning names the token and
   * says how many were read.
   */
  TEST_F(BoardFiles, AreReadUpToTheSquareAndTheFirstWord) {
    struct Case {
      const char* name;
      const char* text;
      std::vector<std::string> rows;
      /// What the warning says after the file's name, or nothing
      const char* stopped;
    };
    const Case cases[] = {
      {"sixteen", "1 0 1 1\n0 1 0 0\n1 1 0 1\n0 0 1 1\n",
       {"1 0 1 1 ", "0 1 0 0 ", "1 1 0 1 ", "0 0 1 1 "}, ""},
      {"seventeen", "1 0 1 1 0 1 0 0 1 1 0 1 0 0 1 1 1",
       {"1 0 1 1 ", "0 1 0 0 ", "1 1 0 1 ", "0 0 1 1 "}, ""},
      // Side 3, depth 1: only the top-left 2 by 2 cells can be reached
      {"nine-lost", "0 0 1\n0 0 1\n1 1 1\n", {"0 0 1 ", "0 0 1 ", "1 1 1 "}, ""},
      {"nine-won", "0 0 0\n1 1 0\n0 0 0\n", {"0 0 0 ", "1 1 0 ", "0 0 0 "}, ""},
      // Only a cell equal to 1 wins
      {"other-values", "2 2\n-1 1\n", {"2 2 ", "-1 1 "}, ""},
      {"ones-below", "7 -3 1 1", {"7 -3 ", "1 1 "}, ""},
      // A board of 16 whose answer is false, cut to a corner that wins
      {"word", "1 1 0 1 word 0 0 0 0 0 0 0 0 0 0 0",
       {"1 1 ", "0 1 "}, " holds 4 integers before \"word\""},
      {"trailing-text", "1 1 0 1 0 0 0 0 0 1x 0 0 0 0 0 0",
       {"1 1 0 ", "1 0 0 ", "0 0 0 "}, " holds 10 integers before \"x\" (in \"1x\")"},
      {"beyond-int", "0 1\n1 1\n0 0 0 0 2147483648 0 0 0 0 0 0 0",
       {"0 1 ", "1 1 "}, " holds 8 integers before \"2147483648\""},
      {"decimal", "1 0 1 1.5 0 0 0 0 0 0 0 0 0 0 0 0",
       {"1 0 ", "1 1 "}, " holds 4 integers before \".5\" (in \"1.5\")"},
      // Files written one after the other: a byte-order mark in the middle
      {"byte-order-mark", "1 1 0 1\n\xEF\xBB\xBF" "0 0 0 0\n",
       {"1 1 ", "0 1 "}, " holds 4 integers before \"\\xEF\\xBB\\xBF0\""},
    };
    // The depth given after the options is the file's to replace
    std::vector<Process::Command> commands;
    std::vector<std::string> paths;
    for (const Case& c : cases) {
      paths.push_back(write(c.name, c.text));
      commands.push_back({TAVELIN_MATRIX_GAME, {"-file", paths.back(), "-printBoard", "9"}});
      std::vector<std::string> args = restart;
      args.insert(args.end(), {"-file", paths.back(), "-printBoard", "9"});
      commands.push_back({TAVELIN_MATRIX_GAME, args});
    }
    std::vector<Process::Result> results = Process::runAll(commands);
    for (size_t i = 0; i < results.size(); i++) {
      const Case& c = cases[i / 2];
      SCOPED_TRACE(std::string(c.name) + ((i % 2) ? ", restarts" : ""));
      const Process::Result& r = results[i];
      ASSERT_EQ(r.status, 0) << r.describe();
      EXPECT_EQ(r.err, (*c.stopped == '\0') ? std::string() :
                "matrix-game: board file \"" + paths[i / 2] + "\"" + c.stopped +
                ", which is not an int: the rest of the file is ignored\n");
      ProgramOutput::Output o = ProgramOutput::split(r.out, c.rows.size());
      EXPECT_EQ(o.board, c.rows);
      expectSolves(o, cellsOf(c.rows));
    }
  }

  TEST_F(BoardFiles, PrintedBoardIsExact) {
    Process::Result r = Process::run(TAVELIN_MATRIX_GAME,
                                     {"-file", write("diagonal", "1 0 0 1"), "-printBoard"});
    ASSERT_EQ(r.status, 0) << r.describe();
    // No winning strategy: the driver's empty line follows the board's
    EXPECT_EQ(r.out.substr(0, r.out.find("Initial\n")),
              "QCSP Matrix-Game\nLoading problem\n1 0 \n0 1 \n\n\n");
  }

  TEST_F(BoardFiles, WithoutFourIntegersAreRefused) {
    struct Case {
      const char* name;
      const char* text;
      /// What the refusal says of the integers read
      const char* holds;
    };
    const Case cases[] = {
      {"empty", "", "it holds 0 integers,"},
      {"three", "1 1 1", "it holds 3 integers,"},
      {"word-first", "x 1 1 1 1", "it holds 0 integers before \"x\", which is not an int;"},
      {"three-beyond-int", "1 1 1 2147483648",
       "it holds 3 integers before \"2147483648\", which is not an int;"},
      {"below-int", "1 1 1 -2147483649 1",
       "it holds 3 integers before \"-2147483649\", which is not an int;"},
      {"byte-order-mark", "\xEF\xBB\xBF" "1 0 0 1",
       "it holds 0 integers before \"\\xEF\\xBB\\xBF1\", which is not an int;"},
      {"sign-alone", "1 0 + 1", "it holds 2 integers before \"+\", which is not an int;"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      std::string path = write(c.name, c.text);
      Process::Result r = Process::run(TAVELIN_MATRIX_GAME, {"-file", path, "3"});
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, "matrix-game: depth must be between 1 and 15, board file \"" + path +
                "\" gives 0 (" + c.holds + " a board needs at least 4)\n");
    }
  }

  TEST_F(BoardFiles, UnreadableFallsBackToARandomBoard) {
    std::string path = dir + "/missing";
    std::string warning = "matrix-game: cannot read board file \"" + path +
      "\", using a random board\n";
    Process::Result r = Process::run(TAVELIN_MATRIX_GAME,
                                     {"-file", path, "-printBoard", "2"});
    ASSERT_EQ(r.status, 0) << r.describe();
    EXPECT_EQ(r.err, warning);
    ProgramOutput::Output o = ProgramOutput::split(r.out, 4);
    expectSolves(o, cellsOf(o.board));

    // A directory opens, but reading it fails
    r = Process::run(TAVELIN_MATRIX_GAME, {"-file", dir, "-printBoard", "2"});
    ASSERT_EQ(r.status, 0) << r.describe();
    EXPECT_EQ(r.err, "matrix-game: cannot read board file \"" + dir +
              "\", using a random board\n");
    o = ProgramOutput::split(r.out, 4);
    expectSolves(o, cellsOf(o.board));

    // The depth from the command line is then the one checked
    r = Process::run(TAVELIN_MATRIX_GAME, {"-file", path, "0"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, warning + "matrix-game: depth must be between 1 and 15, got 0\n");
  }

  /*
   * The board file is read once: through a pipe (/dev/stdin) and a FIFO,
   * which give their integers only once, the same answer and strategy as
   * from the file itself.
   */
  TEST_F(BoardFiles, ThroughPipesAndFifosPlayAsFromTheFile) {
    std::mt19937 rng(20261226);
    std::bernoulli_distribution one(0.62);
    std::vector<std::vector<int>> boards = {{1, 1, 0, 1}, {1, 0, 0, 1}};
    for (size_t d = 2; d <= 5; d++)
      for (int k = 0; k < 2; k++) {
        boards.emplace_back(size_t(1) << (2 * d));
        for (int& v : boards.back())
          v = one(rng) ? 1 : 0;
      }
    std::vector<Process::Command> commands;
    for (size_t i = 0; i < boards.size(); i++) {
      std::string text;
      for (int v : boards[i])
        text += std::to_string(v) + " ";
      std::string path = write("piped-" + std::to_string(i), text);
      std::string fifo = dir + "/fifo-" + std::to_string(i);
      ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
      commands.push_back({TAVELIN_MATRIX_GAME, {"-file", path}, 60});
      commands.push_back({"/bin/sh", {"-c", "cat \"$1\" | \"$0\" -file /dev/stdin",
                                      TAVELIN_MATRIX_GAME, path}, 60});
      commands.push_back({"/bin/sh", {"-c", "cat \"$1\" > \"$2\" & exec \"$0\" -file \"$2\"",
                                      TAVELIN_MATRIX_GAME, path, fifo}, 60});
    }
    std::vector<Process::Result> results = Process::runAll(commands);
    for (size_t k = 0; k < results.size(); k++) {
      const char* how[] = {"file", "pipe", "FIFO"};
      SCOPED_TRACE("board " + std::to_string(k / 3) + " through a " + how[k % 3]);
      const Process::Result& r = results[k];
      ASSERT_EQ(r.status, 0) << r.describe();
      EXPECT_EQ(r.err, "");
      ProgramOutput::Output o = ProgramOutput::split(r.out);
      expectSolves(o, boards[k / 3]);
      EXPECT_EQ(o.strategy, ProgramOutput::split(results[k - k % 3].out).strategy);
    }
  }

  /*
   * Random boards of depth 1 to 7, about 62% of their cells 1, and boards
   * whose side is no power of two, each solved plainly and, up to depth 5,
   * with restarts too. (A restart propagates the element constraint over
   * the whole board again: on deeper boards a cutoff after every failure
   * costs seconds.)
   */
  TEST_F(BoardFiles, AnswersAgreeWithMinimax) {
    std::mt19937 rng(20240611);
    std::bernoulli_distribution one(0.62);
    const int losing[] = {0, 0, 2, -1};
    std::uniform_int_distribution<size_t> pick(0, 3);
    std::uniform_int_distribution<size_t> count(4, 300);
    const size_t maxRestarted = size_t(1) << 10;
    std::vector<std::vector<int>> boards;
    for (size_t d = 1; d <= 7; d++)
      for (int k = 0; k < 4; k++)
        boards.emplace_back(size_t(1) << (2 * d));
    for (int k = 0; k < 16; k++)
      boards.emplace_back(count(rng));
    for (std::vector<int>& b : boards)
      for (int& v : b)
        v = one(rng) ? 1 : losing[pick(rng)];

    std::vector<Process::Command> commands;
    for (size_t i = 0; i < boards.size(); i++) {
      std::ostringstream text;
      for (size_t k = 0; k < boards[i].size(); k++)
        text << boards[i][k] << (((k % 16) == 15) ? "\n" : " ");
      std::string path = write("board-" + std::to_string(i), text.str());
      commands.push_back({TAVELIN_MATRIX_GAME, {"-file", path}});
      if (boards[i].size() <= maxRestarted) {
        std::vector<std::string> args = restart;
        args.insert(args.end(), {"-file", path});
        commands.push_back({TAVELIN_MATRIX_GAME, args});
      }
    }
    std::vector<Process::Result> results = Process::runAll(commands);

    int won = 0, lost = 0;
    long restarts = 0;
    for (size_t i = 0, r = 0; i < boards.size(); i++) {
      SCOPED_TRACE("board-" + std::to_string(i) + " of " +
                   std::to_string(boards[i].size()) + " cells");
      const Process::Result& plain = results[r++];
      ASSERT_EQ(plain.status, 0) << plain.describe();
      ProgramOutput::Output p = ProgramOutput::split(plain.out);
      expectSolves(p, boards[i]);
      (p.solutions == 1 ? won : lost)++;
      if (boards[i].size() <= maxRestarted) {
        const Process::Result& restarted = results[r++];
        ASSERT_EQ(restarted.status, 0) << restarted.describe();
        ProgramOutput::Output q = ProgramOutput::split(restarted.out);
        EXPECT_EQ(q.solutions, p.solutions);
        EXPECT_EQ(q.strategy, p.strategy);
        restarts += q.restarts;
      }
    }
    // The boards are meant to give both answers, and restarts to happen
    EXPECT_GT(won, 5);
    EXPECT_GT(lost, 5);
    EXPECT_GT(restarts, 0);
  }

}
