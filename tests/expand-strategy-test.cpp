/*
 * The recorders that merge solution paths: what they write for each
 * solution, in one array and in blocks.
 */

#include <tavelin/qspace.hh>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "support/strategy-notes.hh"

namespace {

  using StrategyNotes::text;

  /// A value left open in a solved space
  const int OPEN = INT_MIN;

  /// A prefix of integer variables, recorded from solved spaces only
  class Prefix : public Gecode::Space, public Gecode::QSpaceInfo {
  public:
    Gecode::IntVarArray x;
    /// Variable i ranges over 0..hi[i]; universal[i] tells its quantifier
    Prefix(const std::vector<int>& hi, const std::vector<bool>& universal,
           Gecode::Strategy* recorder)
      : x(*this, static_cast<int>(hi.size())) {
      for (size_t i = 0; i < hi.size(); i++)
        x[static_cast<int>(i)] = Gecode::IntVar(*this, 0, hi[i]);
      delete sharedInfo->strategy;
      sharedInfo->strategy = recorder;
      strategyFlags |= Gecode::SF_EXPAND;
      for (size_t i = 0; i < hi.size(); i++)
        if (universal[i])
          declareUniversal(*this, x[static_cast<int>(i)]);
      branch(*this, Gecode::IntVarArgs(x), Gecode::INT_VAR_NONE(), Gecode::INT_VAL_MIN());
      (void) status();
      recorder->strategyInit();
    }
    Prefix(Prefix& s) : Gecode::Space(s), Gecode::QSpaceInfo(*this, s) {
      x.update(*this, s.x);
    }
    Gecode::Space* copy(void) override {
      return new Prefix(*this);
    }
    /// Report a solved space whose branched variables take \a v
    void solution(const std::vector<int>& v) {
      std::unique_ptr<Prefix> s(static_cast<Prefix*>(clone()));
      for (size_t i = 0; i < v.size(); i++)
        if (v[i] != OPEN)
          Gecode::rel(*s, s->branchedIntVars[static_cast<int>(i)], Gecode::IRT_EQ, v[i]);
      ASSERT_NE(s->status(), Gecode::SS_FAILED);
      sharedInfo->strategy->strategyNoteSolution(*s);
    }
    std::string strategy(void) const {
      return text(*sharedInfo->strategy);
    }
  };

  /// Solutions reported in turn; an empty one stands for a reset
  typedef std::vector<std::vector<int>> Run;

  struct MergeCase {
    const char* name;
    Run solutions;
    std::string text;
  };

  void PrintTo(const MergeCase& t, std::ostream* os) { *os << t.name; }

  /// A new expand recorder, in blocks or in one array
  Gecode::Strategy*
  expandRecorder(bool blocks) {
    if (blocks)
      return new Gecode::DynamicExpandStrategy();
    return new Gecode::StaticExpandStrategy();
  }

  class Merge : public ::testing::TestWithParam<MergeCase> {};

  // x and y existential with values 0..2, u and w universal with 0..1
  const std::vector<int> hi{2, 1, 2, 1};
  const std::vector<bool> universal{false, true, false, true};

  TEST_P(Merge, WritesTheSolutionPaths) {
    const MergeCase& t = GetParam();
    for (bool blocks : {false, true}) {
      SCOPED_TRACE(blocks ? "blocks" : "one array");
      Gecode::Strategy* r = expandRecorder(blocks);
      Prefix p(hi, universal, r);
      // Choices and failures are not recorded at all
      r->strategyNoteChoice(0, 2, 2);
      r->strategyNoteFailure();
      for (const std::vector<int>& s : t.solutions)
        if (s.empty())
          r->strategyReset();
        else
          p.solution(s);
      EXPECT_EQ(p.strategy(), t.text);
    }
  }

  const char* const fullTree =
    "v_0(1)\n0\n"
    "|---v_1(2)\n"
    "|   0\n|   |---v_2(1)\n|   |   1\n|   |   |---v_3(2)\n|   |   |   0\n|   |   |   1\n"
    "|   1\n|   |---v_2(1)\n|   |   2\n|   |   |---v_3(2)\n|   |   |   0\n|   |   |   1\n\n";

  INSTANTIATE_TEST_SUITE_P(Cases, Merge, ::testing::Values(
    MergeCase{"NoSolution", {}, "\n"},
    MergeCase{"FirstSolutionWholePath", {{0, 0, 1, 0}},
              "v_0(1)\n0\n|---v_1(1)\n|   0\n|   |---v_2(1)\n|   |   1\n"
              "|   |   |---v_3(1)\n|   |   |   0\n\n"},
    MergeCase{"UniversalSiblings",
              {{0, 0, 1, 0}, {0, 0, 1, 1}, {0, 1, 2, 0}, {0, 1, 2, 1}}, fullTree},
    MergeCase{"RepeatedSolutionMarksAgain", {{0, 0, 1, 0}, {0, 0, 1, 0}},
              "v_0(1)\n0\n|---v_1(1)\n|   0\n|   |---v_2(1)\n|   |   1\n"
              "|   |   |---v_3(1)\n|   |   |   0\n\n"},
    // x = 0 lost after a solution under it: x = 1 replaces it and all below
    MergeCase{"ExistentialReplaced",
              {{0, 0, 0, 0}, {1, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 2, 0}, {1, 1, 2, 1}},
              "v_0(1)\n1\n"
              "|---v_1(2)\n"
              "|   0\n|   |---v_2(1)\n|   |   1\n|   |   |---v_3(2)\n|   |   |   0\n|   |   |   1\n"
              "|   1\n|   |---v_2(1)\n|   |   2\n|   |   |---v_3(2)\n|   |   |   0\n|   |   |   1\n\n"},
    // Open in the solved space: recorded as its range
    MergeCase{"OpenVariable", {{0, 0, OPEN, OPEN}},
              "v_0(1)\n0\n|---v_1(1)\n|   0\n|   |---v_2(1)\n|   |   [0,2]\n"
              "|   |   |---v_3(1)\n|   |   |   [0,1]\n\n"},
    MergeCase{"RunAfterReset",
              {{0, 0, 2, 0}, {0, 0, 2, 1}, {0, 1, 1, 0}, {0, 1, 1, 1}, {},
               {0, 0, 1, 0}, {0, 0, 1, 1}, {0, 1, 2, 0}, {0, 1, 2, 1}}, fullTree}),
    [](const ::testing::TestParamInfo<MergeCase>& i) { return i.param.name; });

  class Disorder : public ::testing::TestWithParam<MergeCase> {};

  /*
   * A universal value that an earlier child of its variable node holds
   * cannot be merged (a variable heuristic over a block makes such
   * searches): the tree is dropped, and the drop said once.
   */
  TEST_P(Disorder, DropsTheTree) {
    const MergeCase& t = GetParam();
    for (bool blocks : {false, true}) {
      SCOPED_TRACE(blocks ? "blocks" : "one array");
      Gecode::Strategy* r = expandRecorder(blocks);
      Prefix p(hi, universal, r);
      ::testing::internal::CaptureStderr();
      for (const std::vector<int>& s : t.solutions)
        p.solution(s);
      EXPECT_EQ(p.strategy(), t.text);
      EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                "Strategy notes out of order, the strategy is dropped.\n");
    }
  }

  INSTANTIATE_TEST_SUITE_P(Cases, Disorder, ::testing::Values(
    // Every slot of u is taken: the earlier children are no failed subtree to replace
    MergeCase{"BackToAnEarlierChild", {{0, 0, 1, 0}, {0, 1, 2, 0}, {0, 0, 1, 1}}, "\n"},
    MergeCase{"ValueInsideAnEarlierRange", {{0, OPEN, 1, 0}, {0, 1, 2, 0}, {0, 0, 0, 0}}, "\n"}),
    [](const ::testing::TestParamInfo<MergeCase>& i) { return i.param.name; });

  /*
   * A restart resets the recorder after an interrupted run. Merged into
   * what that run left, the values of u would push each other out: the
   * run after the reset records afresh.
   */
  TEST(ExpandStrategy, RunAfterResetRecordsAfresh) {
    for (bool blocks : {false, true}) {
      Gecode::Strategy* r = expandRecorder(blocks);
      Prefix p({2}, {true}, r);
      p.solution({0});
      p.solution({1});
      r->strategyReset();
      for (int u = 0; u <= 2; u++)
        p.solution({u});
      EXPECT_EQ(p.strategy(), "v_0(3)\n0\n1\n2\n\n");
    }
  }

  TEST(ExpandStrategy, NoBranchedVariableMarksNothing) {
    for (bool blocks : {false, true}) {
      Gecode::Strategy* r = expandRecorder(blocks);
      Prefix p({}, {}, r);
      p.solution({});
      EXPECT_EQ(p.strategy(), "\n");
    }
  }

  /*
   * x, u with 50 values, y, w with 50 values: the tree takes blocks. Under
   * some values of u the first value of y is replaced, which discards a
   * block; the blocks must print as the one array does.
   */
  TEST(ExpandStrategy, BlocksPrintAsOneArray) {
    const std::vector<int> wide{0, 49, 1, 49};
    const std::vector<bool> q{false, true, false, true};
    Prefix whole(wide, q, new Gecode::StaticExpandStrategy());
    Prefix blocks(wide, q, new Gecode::DynamicExpandStrategy());
    for (int u = 0; u < 50; u++) {
      if ((u % 4) == 3)
        for (int w = 0; w < 10; w++) {
          whole.solution({0, u, 0, w});
          blocks.solution({0, u, 0, w});
        }
      for (int w = 0; w < 50; w++) {
        whole.solution({0, u, u % 2, w});
        blocks.solution({0, u, u % 2, w});
      }
    }
    std::string t = whole.strategy();
    EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), 4 + 50 * (4 + 50));
    EXPECT_EQ(blocks.strategy(), t);
    // A copy owns its blocks: recording into the original leaves it alone
    std::unique_ptr<Gecode::Strategy> copy(blocks.sharedInfo->strategy->clone());
    blocks.solution({0, 49, 0, 0});
    EXPECT_EQ(text(*copy), t);
    EXPECT_NE(blocks.strategy(), t);
  }

}
