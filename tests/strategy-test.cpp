#include <tavelin/qspace.hh>

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "support/strategy-notes.hh"

namespace {

  using namespace StrategyNotes;
  using Gecode::Strategy;
  using Gecode::StrategyNode;

  /// The two forms that record choices: one array, and blocks
  std::vector<std::unique_ptr<Strategy>>
  choiceRecorders(void) {
    std::vector<std::unique_ptr<Strategy>> r;
    r.emplace_back(new Strategy());
    r.emplace_back(new Gecode::DynamicStrategy());
    return r;
  }

  /// Reads the recorder's protected state
  class Probe : public Strategy {
  public:
    int size(void) const { return treeSize; }
    bool hasTree(void) const { return tree != nullptr; }
    /// The first \a n nodes as (first, second, leaf)
    std::vector<std::tuple<int,int,bool>> nodes(int n) const {
      std::vector<std::tuple<int,int,bool>> r;
      for (int i = 0; i < n; i++)
        r.emplace_back(tree[i].first, tree[i].second, tree[i].leaf);
      return r;
    }
  };

  /// x, y, z at 0, 1, 2: x takes 0; for y = 0, z takes 1; for y = 1, z takes 0
  const std::vector<int> exampleAlternatives{1, 2, 1};
  const std::vector<Note> exampleFirstHalf{c(0,0,0), c(1,0,0), c(2,1,1), SOL};
  const std::vector<Note> exampleSecondHalf{c(1,1,1), c(2,0,0), SOL};
  const std::string exampleText =
    "v_0(1)\n"
    "0\n"
    "|---v_1(2)\n"
    "|   0\n"
    "|   |---v_2(1)\n"
    "|   |   1\n"
    "|   1\n"
    "|   |---v_2(1)\n"
    "|   |   0\n"
    "\n";

  TEST(Strategy, RecordsTheLayoutExample) {
    Probe r;
    registerAll(r, exampleAlternatives);
    ASSERT_TRUE(r.strategyInit());
    EXPECT_EQ(r.size(), 9);
    replay(r, exampleFirstHalf + exampleSecondHalf);
    EXPECT_EQ(text(r), exampleText);
    // Each child slot sits where the static layout puts it
    std::vector<std::tuple<int,int,bool>> layout{
      {0,1,false}, {0,0,false},
      {1,2,false}, {0,0,false}, {2,1,false}, {1,1,true},
                   {1,1,false}, {2,1,false}, {0,0,true}};
    EXPECT_EQ(r.nodes(9), layout);
  }

  struct TextCase {
    const char* name;
    std::vector<int> alternatives;
    std::vector<Note> notes;
    std::string text;
  };

  void PrintTo(const TextCase& t, std::ostream* os) { *os << t.name; }

  class StrategyText : public ::testing::TestWithParam<TextCase> {};

  TEST_P(StrategyText, Prints) {
    const TextCase& t = GetParam();
    for (std::unique_ptr<Strategy>& r : choiceRecorders()) {
      registerAll(*r, t.alternatives);
      ASSERT_TRUE(r->strategyInit());
      replay(*r, t.notes);
      EXPECT_EQ(text(*r), t.text);
    }
  }

  INSTANTIATE_TEST_SUITE_P(Cases, StrategyText, ::testing::Values(
    TextCase{"NothingRegistered", {}, {}, "\n"},
    TextCase{"NothingNoted", {1, 2, 1}, {}, "\n"},
    TextCase{"SolvedAtRoot", {1}, {SOL}, "\n"},
    TextCase{"RootLeaf", {1}, {c(0,4,4), SOL}, "v_0(1)\n4\n\n"},
    TextCase{"RangesAndNegatives", {1, 2},
             {c(0,-2,-2), c(1,-3,-1), SOL, c(1,2,5), SOL},
             "v_0(1)\n-2\n|---v_1(2)\n|   [-3,-1]\n|   [2,5]\n\n"},
    TextCase{"DepthThree", {1, 1, 1, 1},
             {c(0,0,0), c(1,1,1), c(2,2,2), c(3,3,3), SOL},
             "v_0(1)\n0\n|---v_1(1)\n|   1\n|   |---v_2(1)\n|   |   2\n"
             "|   |   |---v_3(1)\n|   |   |   3\n\n"},
    // The count is of children recorded, not of alternatives
    TextCase{"ChildrenRecorded", {4}, {c(0,0,0), SOL, c(0,1,3), SOL},
             "v_0(2)\n0\n[1,3]\n\n"},
    // x = v, then x != v refined in place by the next choice on x
    TextCase{"BinaryUniversal", {3},
             {c(0,0,0), SOL, c(0,1,2), c(0,1,1), SOL, c(0,2,2), SOL},
             "v_0(3)\n0\n1\n2\n\n"},
    TextCase{"FailedValueOverwritten", {1, 1},
             {c(0,0,0), c(1,0,0), FAIL, c(1,1,1), SOL},
             "v_0(1)\n0\n|---v_1(1)\n|   1\n\n"},
    // x0 = 0 loses on y = 1: x0 = 1 reuses the slot and y restarts its count
    TextCase{"FailedSubtreeRewritten", {1, 2},
             {c(0,0,0), c(1,0,0), SOL, c(1,1,1), FAIL,
              c(0,1,1), c(1,0,0), SOL, c(1,1,1), SOL},
             "v_0(1)\n1\n|---v_1(2)\n|   0\n|   1\n\n"},
    TextCase{"UnregisteredIndexSkipped", {1, 0, 2},
             {c(0,0,0), c(2,0,0), SOL, c(2,1,1), SOL},
             "v_0(1)\n0\n|---v_2(2)\n|   0\n|   1\n\n"}),
    [](const ::testing::TestParamInfo<TextCase>& i) { return i.param.name; });

  TEST(Strategy, TreeSizeFollowsTheRecurrence) {
    Probe r;
    registerAll(r, {1, 0, 2});
    ASSERT_TRUE(r.strategyInit());
    // S(2) = 2 * 1 + 1 = 3, S(0) = 1 * 4 + 1 = 5: index 1 adds nothing
    EXPECT_EQ(r.size(), 5);
  }

  TEST(Strategy, TreeBeyondThirtyTwoBitsIsRefused) {
    const std::vector<std::vector<int>> cases{
      {65536, 65534},                  // 2^32 + 1: wraps to 1 in 32 bits
      {INT_MAX},                       // 2^31
      std::vector<int>(31, 2)};        // 2^32 - 1
    for (const std::vector<int>& a : cases) {
      Probe r;
      registerAll(r, a);
      EXPECT_FALSE(r.strategyInit());
      EXPECT_FALSE(r.hasTree());
      replay(r, {c(0,0,0), SOL});
      EXPECT_EQ(text(r), "\n");
    }
  }

  TEST(Strategy, NotesWithoutStorageAreIgnored) {
    Strategy r;
    r.strategyRegisterVariable(0, 1);
    replay(r, {c(0,0,0), SOL});
    r.strategyReset();
    EXPECT_EQ(text(r), "\n");
  }

  TEST(Strategy, ResetRecordsAfresh) {
    for (std::unique_ptr<Strategy>& r : choiceRecorders()) {
      registerAll(*r, exampleAlternatives);
      ASSERT_TRUE(r->strategyInit());
      replay(*r, exampleFirstHalf + exampleSecondHalf);
      r->strategyReset();
      EXPECT_EQ(text(*r), "\n");
      replay(*r, exampleFirstHalf + exampleSecondHalf);
      EXPECT_EQ(text(*r), exampleText);
      // A shorter run after a reset rewrites the nodes that it passes
      r->strategyReset();
      replay(*r, exampleFirstHalf);
      EXPECT_EQ(text(*r), "v_0(1)\n0\n|---v_1(1)\n|   0\n|   |---v_2(1)\n|   |   1\n\n");
    }
  }

  TEST(Strategy, CloneIsDeepAndIndependent) {
    for (std::unique_ptr<Strategy>& r : choiceRecorders()) {
      registerAll(*r, exampleAlternatives);
      ASSERT_TRUE(r->strategyInit());
      replay(*r, exampleFirstHalf);
      std::unique_ptr<Strategy> half(r->clone());
      replay(*r, exampleSecondHalf);
      std::unique_ptr<Strategy> full(r->clone());
      EXPECT_EQ(typeid(*full), typeid(*r));
      EXPECT_EQ(text(*full), exampleText);
      // Rewriting the original leaves the copies alone
      r->strategyReset();
      replay(*r, {c(0,1,1), SOL});
      EXPECT_EQ(text(*full), exampleText);
      // The half-way copy carries on in its own storage
      r.reset();
      replay(*half, exampleSecondHalf);
      EXPECT_EQ(text(*half), exampleText);
    }
  }

  TEST(Strategy, CloneWithoutStoragePrintsNothing) {
    Strategy r;
    r.strategyRegisterVariable(0, 1);
    std::unique_ptr<Strategy> copy(r.clone());
    replay(*copy, {c(0,0,0), SOL});
    EXPECT_EQ(text(*copy), "\n");
  }

  struct OrderCase {
    const char* name;
    std::vector<int> alternatives;
    std::vector<Note> notes;
  };

  void PrintTo(const OrderCase& t, std::ostream* os) { *os << t.name; }

  class StrategyOrder : public ::testing::TestWithParam<OrderCase> {};

  // Input that breaks the branching order must never reach outside the
  // storage (the sanitizer build checks), and leaves no tree to print;
  // the drop is said once, so an empty strategy never passes silently.
  TEST_P(StrategyOrder, DropsTheTree) {
    const OrderCase& t = GetParam();
    for (std::unique_ptr<Strategy>& r : choiceRecorders()) {
      registerAll(*r, t.alternatives);
      ASSERT_TRUE(r->strategyInit());
      ::testing::internal::CaptureStderr();
      replay(*r, t.notes);
      EXPECT_EQ(text(*r), "\n");
      // Nothing later brings a tree back
      r->strategyReset();
      replay(*r, {c(0,0,0), SOL});
      EXPECT_EQ(text(*r), "\n");
      EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                "Strategy notes out of order, the strategy is dropped.\n");
    }
  }

  INSTANTIATE_TEST_SUITE_P(Cases, StrategyOrder, ::testing::Values(
    OrderCase{"DecreasingIndex", {1, 1, 1}, {c(0,0,0), c(2,0,0), c(1,0,0)}},
    OrderCase{"Interleaved", {2, 2}, {c(0,0,0), c(1,0,0), c(0,1,1), c(1,1,1)}},
    OrderCase{"MoreChildrenThanAlternatives", {2},
              {c(0,0,0), SOL, c(0,1,1), SOL, c(0,2,2), SOL, c(0,3,3)}},
    OrderCase{"ExistentialSiblingAfterSolution", {1}, {c(0,0,0), SOL, c(0,1,1)}},
    OrderCase{"AfterSolutionUnopenedVariable", {1, 2}, {c(0,0,0), SOL, c(1,0,0)}},
    OrderCase{"AfterFailureUnopenedVariable", {1, 1}, {c(0,0,0), FAIL, c(1,0,0)}},
    OrderCase{"UnregisteredIndex", {1}, {c(5,0,0), SOL}},
    OrderCase{"NegativeIndex", {1}, {c(-1,0,0), SOL}},
    OrderCase{"IndexInGap", {1, 0, 1}, {c(0,0,0), c(1,0,0), SOL}}),
    [](const ::testing::TestParamInfo<OrderCase>& i) { return i.param.name; });

}
