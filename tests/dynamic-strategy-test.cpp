/*
 * The block form of the recorder: its layout, the life of its blocks,
 * and its text against the one-array recorder on random searches.
 */

#include <tavelin/qspace.hh>

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/strategy-notes.hh"

namespace {

  using namespace StrategyNotes;
  using Gecode::DynamicStrategy;
  using Gecode::Strategy;
  using Gecode::StrategyLevel;
  using Gecode::StrategyNode;

  /// Reads the recorder's protected state
  class Probe : public DynamicStrategy {
  public:
    int wholeTree(void) const { return treeSize; }
    int firstBlock(void) const { return blockSize; }
    const StrategyNode& node(int i) const { return tree[i]; }
    const StrategyLevel& level(int i) const { return levels[i]; }
    /// Number of blocks held besides the first
    int liveBlocks(void) const {
      int n = 0;
      for (const Block& b : blockTable)
        n += (b.nodes != nullptr) ? 1 : 0;
      return n;
    }
    int blockNodes(int slot) const { return blockTable[slot].size; }
  };

  struct LayoutCase {
    const char* name;
    std::vector<int> alternatives;
    int treeSize;
    int blockSize;
  };

  void PrintTo(const LayoutCase& t, std::ostream* os) { *os << t.name; }

  class FirstBlock : public ::testing::TestWithParam<LayoutCase> {};

  TEST_P(FirstBlock, IsLaidOut) {
    const LayoutCase& t = GetParam();
    Probe r;
    registerAll(r, t.alternatives);
    ASSERT_TRUE(r.strategyInit());
    EXPECT_EQ(r.wholeTree(), t.treeSize);
    EXPECT_EQ(r.firstBlock(), t.blockSize);
  }

  std::vector<int>
  concat(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }

  INSTANTIATE_TEST_SUITE_P(Cases, FirstBlock, ::testing::Values(
    LayoutCase{"WholeTreeFits", {1, 2, 1}, 9, 9},
    LayoutCase{"NothingRegistered", {}, 0, 0},
    // x, y with 50 values, z, w with 50 values: 2703 nodes in all
    LayoutCase{"TwoWideUniversals", {1, 50, 1, 50}, 53, 153},
    // 2049 nodes: the first range tried leaves out the last two indices
    LayoutCase{"OneNodeTooMany", {2, 2, 509}, 3, 7},
    LayoutCase{"LongPrefix", concat({1}, std::vector<int>(10, 2)), 767, 1279},
    // At most two indices: the first block is a lone link pair
    LayoutCase{"TwoIndices", {1, 5000}, 0, 2},
    LayoutCase{"TwoIndicesBeyond32Bits", {65536, 65534}, 0, 2},
    // A rest beyond 32 bits counts as too large, never as small
    LayoutCase{"RestBeyond32Bits", {2, 2, 2147483647}, 3, 7}),
    [](const ::testing::TestParamInfo<LayoutCase>& i) { return i.param.name; });

  /// Notes of a search that settles w with all its 50 values
  std::vector<Note>
  allOfW(void) {
    std::vector<Note> n;
    for (int v = 0; v < 50; v++)
      n = n + std::vector<Note>{c(3, v, v), SOL};
    return n;
  }

  TEST(DynamicStrategy, BlocksLiveAsLongAsTheirSubtrees) {
    const std::vector<int> alternatives{1, 50, 1, 50};
    Probe r;
    Strategy whole;
    registerAll(r, alternatives);
    registerAll(whole, alternatives);
    ASSERT_TRUE(r.strategyInit());
    ASSERT_TRUE(whole.strategyInit());
    auto both = [&](const std::vector<Note>& n) { replay(r, n); replay(whole, n); };

    both({c(0, 0, 0), c(1, 0, 0), c(2, 0, 0)});
    EXPECT_EQ(r.level(0).stride, 51);
    EXPECT_EQ(r.level(0).blockStride, 151);
    EXPECT_EQ(r.level(1).stride, 0);
    EXPECT_EQ(r.level(1).blockStride, 2);
    EXPECT_EQ(r.level(2).stride, 51);
    EXPECT_EQ(r.level(2).blockStride, 51);
    // The link pair follows y's value node; z's block holds the rest whole
    ASSERT_EQ(r.liveBlocks(), 1);
    ASSERT_EQ(r.level(2).blocks.size(), 1U);
    int slot = r.level(2).blocks[0];
    EXPECT_EQ(r.blockNodes(slot), 53);
    EXPECT_EQ(r.node(4).first, -1);
    EXPECT_TRUE(r.node(4).leaf);
    EXPECT_EQ(r.node(5).first, slot);
    EXPECT_EQ(r.node(5).second, 53);

    // z moves on after a failure: its block is its own level's
    both({c(3, 0, 0), FAIL, c(2, 1, 1)});
    EXPECT_EQ(r.liveBlocks(), 1);
    // y fails, x moves on: the block goes with the failed subtree
    both({c(3, 0, 0), FAIL, c(0, 1, 1)});
    EXPECT_EQ(r.liveBlocks(), 0);

    // A successful subtree stays when y takes its next value
    both(std::vector<Note>{c(1, 0, 0), c(2, 0, 0)} + allOfW() +
         std::vector<Note>{c(1, 1, 1)});
    EXPECT_EQ(r.liveBlocks(), 1);
    EXPECT_EQ(r.level(1).blocks.size(), 1U);
    both(std::vector<Note>{c(2, 1, 1)} + allOfW());
    EXPECT_EQ(r.liveBlocks(), 2);
    EXPECT_EQ(text(r), text(whole));

    // A reset keeps the first block only, and the same search records again
    std::string before = text(r);
    r.strategyReset();
    EXPECT_EQ(r.liveBlocks(), 0);
    EXPECT_EQ(text(r), "\n");
    replay(r, std::vector<Note>{c(0, 1, 1), c(1, 0, 0), c(2, 0, 0)} + allOfW() +
           std::vector<Note>{c(1, 1, 1), c(2, 1, 1)} + allOfW());
    EXPECT_EQ(text(r), before);
  }

  TEST(DynamicStrategy, WholeTreeInOneBlockOpensNoOther) {
    Probe r;
    registerAll(r, {1, 2, 1, 2});
    ASSERT_TRUE(r.strategyInit());
    replay(r, {c(0, 0, 0), c(1, 0, 0), c(2, 0, 0), c(3, 0, 0), SOL, c(3, 1, 1), SOL,
               c(1, 1, 1), c(2, 1, 1), c(3, 0, 0), SOL, c(3, 1, 1), SOL});
    EXPECT_EQ(r.liveBlocks(), 0);
    EXPECT_EQ(r.firstBlock(), r.wholeTree());
  }

  struct StoppingCase {
    const char* name;
    std::vector<int> alternatives;
    std::vector<Note> notes;
  };

  void PrintTo(const StoppingCase& t, std::ostream* os) { *os << t.name; }

  class LevelTooLarge : public ::testing::TestWithParam<StoppingCase> {};

  // The recorder says so once, then records nothing: no wrong strategy
  TEST_P(LevelTooLarge, StopsRecording) {
    const StoppingCase& t = GetParam();
    Probe r;
    registerAll(r, t.alternatives);
    ASSERT_TRUE(r.strategyInit());
    ::testing::internal::CaptureStderr();
    replay(r, t.notes);
    replay(r, {c(0, 0, 0), SOL});
    r.strategyReset();
    replay(r, t.notes);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Can't allocate size for one level of strategy, try to disable it.\n");
    EXPECT_EQ(text(r), "\n");
    EXPECT_EQ(r.liveBlocks(), 0);
  }

  INSTANTIATE_TEST_SUITE_P(Cases, LevelTooLarge, ::testing::Values(
    StoppingCase{"LoneLinkPair", {1, 5000}, {c(0, 0, 0), c(1, 0, 0), SOL}},
    // The last two indices never share a block, even where one would fit
    StoppingCase{"RestOfTwoIndices", {1, 2, 1, 3000},
                 {c(0, 0, 0), c(1, 0, 0), c(2, 0, 0), c(3, 0, 0), SOL}}),
    [](const ::testing::TestParamInfo<StoppingCase>& i) { return i.param.name; });

  /*
   * A random search written down as notes: the existential player tries
   * up to three values, the universal player all of its alternatives,
   * leaves are won or lost at random, and propagation may fix a variable
   * so that no choice is made on it.
   */
  class RandomSearch {
    std::mt19937 rng;
    std::vector<int> alt;
    std::vector<bool> universal;
    double fixed;
    double win;
    bool chance(double p) {
      return std::uniform_real_distribution<double>(0, 1)(rng) < p;
    }
    bool play(size_t k) {
      while ((k < alt.size()) && chance(fixed))
        k++;
      if (k == alt.size()) {
        bool w = chance(win);
        notes.push_back(w ? SOL : FAIL);
        return w;
      }
      int var = static_cast<int>(k);
      if (universal[k]) {
        for (int v = 0; v < alt[k]; v++) {
          notes.push_back(c(var, v, v));
          if (!play(k + 1))
            return false;
        }
        return true;
      }
      int tries = 1 + static_cast<int>(rng() % 3);
      for (int v = 0; v < tries; v++) {
        notes.push_back(c(var, v, v));
        if (play(k + 1))
          return true;
      }
      return false;
    }
  public:
    std::vector<Note> notes;
    std::vector<int> registered;
    bool wins;
    explicit RandomSearch(unsigned int seed) : rng(seed) {
      size_t n = 4 + rng() % 10;
      for (size_t i = 0; i < n; i++) {
        universal.push_back((rng() % 2) == 0);
        alt.push_back(universal.back() ? 2 + static_cast<int>(rng() % 3) : 1);
      }
      fixed = (rng() % 2) ? 0.1 : 0.0;
      win = 0.95 + 0.05 * std::uniform_real_distribution<double>(0, 1)(rng);
      registered = alt;
      wins = play(0);
    }
  };

  // Same notes, same text: the blocks never show in what is printed
  TEST(DynamicStrategy, PrintsWhatTheWholeTreePrints) {
    int withBlocks = 0;
    for (unsigned int seed = 0; seed < 1500; seed++) {
      RandomSearch s(seed);
      if (!s.wins)
        continue;
      Strategy whole;
      Probe r;
      registerAll(whole, s.registered);
      registerAll(r, s.registered);
      if (!whole.strategyInit())
        continue;
      ASSERT_TRUE(r.strategyInit());
      // A copy made halfway carries on in blocks of its own
      size_t half = s.notes.size() / 2;
      std::vector<Note> first(s.notes.begin(), s.notes.begin() + half);
      std::vector<Note> rest(s.notes.begin() + half, s.notes.end());
      replay(r, first);
      std::unique_ptr<Strategy> copy(r.clone());
      replay(r, rest);
      replay(*copy, rest);
      replay(whole, s.notes);
      SCOPED_TRACE("seed " + std::to_string(seed));
      ASSERT_EQ(text(r), text(whole));
      ASSERT_EQ(text(*copy), text(whole));
      withBlocks += (r.liveBlocks() > 0) ? 1 : 0;
    }
    // The searches must reach beyond one block often enough to matter
    EXPECT_GT(withBlocks, 100);
  }

  /*
   * The notes of a search with a few of them changed, dropped or
   * repeated: whatever the recorder keeps or drops, it never reads or
   * writes outside its storage (the sanitizer build checks), nor do its
   * copies.
   */
  TEST(DynamicStrategy, DisorderedNotesStayInStorage) {
    for (unsigned int seed = 0; seed < 600; seed++) {
      RandomSearch s(seed);
      std::mt19937 rng(seed);
      std::vector<Note> notes = s.notes;
      for (int k = 1 + static_cast<int>(rng() % 4); (k > 0) && !notes.empty(); k--) {
        size_t at = rng() % notes.size();
        int var = static_cast<int>(rng() % (s.registered.size() + 1)) - 1;
        switch (rng() % 3) {
        case 0: notes[at] = c(var, 0, static_cast<int>(rng() % 3)); break;
        case 1: notes.erase(notes.begin() + at); break;
        default: notes.insert(notes.begin() + at, notes[at]); break;
        }
      }
      Probe r;
      registerAll(r, s.registered);
      ASSERT_TRUE(r.strategyInit());
      ::testing::internal::CaptureStderr();
      std::vector<Note> first(notes.begin(), notes.begin() + notes.size() / 2);
      std::vector<Note> rest(notes.begin() + notes.size() / 2, notes.end());
      replay(r, first);
      std::unique_ptr<Strategy> copy(r.clone());
      replay(r, rest);
      replay(*copy, rest);
      (void) text(r);
      (void) text(*copy);
      r.strategyReset();
      replay(r, notes);
      (void) text(r);
      (void) ::testing::internal::GetCapturedStderr();
    }
  }

}
