/*
 * The three programs when memory runs out: under a limit of address space
 * (ulimit -v) a run ends with its answer, or with Gecode's report of an
 * exhausted heap and exit status 1; never with an abort or a crash. The
 * limits are counted from the least one under which a program starts at
 * all, so that they exhaust the heap while the board is read, while the
 * model is built, and while the search clones spaces and opens blocks of
 * the strategy.
 */

#include <gtest/gtest.h>

#include "support/process.hh"
#include "support/program-output.hh"

namespace {

  const std::string report = "Exception: Memory: Heap memory exhausted.\nStopping...\n";

  /// \a args of \a program under \a kib KiB of address space, after the shell's \a feed
  Process::Command
  limited(long kib, const std::string& program, const std::vector<std::string>& args,
          const std::string& feed = "") {
    std::vector<std::string> a = {"-c", "ulimit -v \"$0\" || exit 99; " + feed + "\"$@\"",
                                  std::to_string(kib), program};
    a.insert(a.end(), args.begin(), args.end());
    return Process::Command{"/bin/sh", a, 120};
  }

  /// The least limit in KiB under which \a program starts and answers -help
  long
  startingLimit(const std::string& program) {
    long lo = 1024, hi = 8L << 20;
    if (Process::run("/bin/sh", {"-c", "ulimit -v \"$0\" && exec \"$1\" -help",
                                 std::to_string(hi), program}).status != 0)
      return -1;
    while (lo + 256 < hi) {
      long mid = (lo + hi) / 2;
      Process::Result r = Process::run("/bin/sh", {"-c", "ulimit -v \"$0\" && exec \"$1\" -help",
                                                   std::to_string(mid), program});
      (r.status == 0 ? hi : lo) = mid;
    }
    return hi;
  }

  struct Case {
    const char* program;
    std::vector<std::string> args;
    /// Shell commands whose output feeds the program
    const char* feed;
    /// KiB above the starting limit
    std::vector<long> above;
    /// Whether the heap must run out under every one of these limits
    bool exhausts;
  };

  TEST(Programs, ReportAnExhaustedHeap) {
#ifdef TAVELIN_SANITIZED
    GTEST_SKIP() << "the sanitizers reserve more address space than any limit here leaves";
#endif
    if (Process::run("/bin/sh", {"-c", "ulimit -v 4000000"}).status != 0)
      GTEST_SKIP() << "ulimit -v is not allowed here";
    const Case cases[] = {
      // Endless board integers: the board is read into memory
      {TAVELIN_MATRIX_GAME, {"-file", "/dev/stdin", "3"}, "yes 1 | ",
       {2000, 16000, 64000}, true},
      // 2^24 cells, held three times over by the model
      {TAVELIN_MATRIX_GAME, {"12"}, "", {16000, 64000, 160000}, true},
      // The strategy's blocks grow with the search
      {TAVELIN_NIM_FIBO, {"26"}, "", {0, 1000, 2000, 4000, 8000}, true},
      {TAVELIN_NIM_FIBO, {"26"}, "", {12000, 24000, 48000}, false},
      // A model of 40 MiB or so: the first clone of the search runs out
      {TAVELIN_NIM_FIBO, {"1000"}, "", {40000, 50000, 60000, 80000}, true},
      {TAVELIN_BAKER, {"26"}, "", {0, 100, 300, 1000, 3000}, false},
    };
    std::vector<Process::Command> commands;
    std::vector<std::pair<const Case*, long>> runs;
    for (const Case& c : cases) {
      long start = startingLimit(c.program);
      ASSERT_GT(start, 0) << c.program << " does not start under 8 GiB";
      for (long a : c.above) {
        commands.push_back(limited(start + a, c.program, c.args, c.feed));
        runs.emplace_back(&c, a);
      }
    }
    std::vector<Process::Result> results = Process::runAll(commands);
    for (size_t k = 0; k < results.size(); k++) {
      const Case& c = *runs[k].first;
      std::string line = c.feed + std::string(c.program);
      for (const std::string& a : c.args)
        line += " " + a;
      SCOPED_TRACE(line + ", " + std::to_string(runs[k].second) +
                   " KiB above the least limit");
      const Process::Result& r = results[k];
      ASSERT_FALSE(r.timedOut) << r.describe();
      if (c.exhausts || (r.status != 0)) {
        EXPECT_EQ(r.status, 1) << r.describe();
        // Only the strategy recorder's notice may come before the report
        std::string notice = "Can't allocate size for one level of strategy, try to disable it.\n";
        EXPECT_TRUE((r.err == report) || (r.err == notice + report)) << r.err;
      } else {
        EXPECT_EQ(ProgramOutput::split(r.out).solutions, 1) << r.out;
      }
    }
  }

}
