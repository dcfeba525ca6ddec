/*
 * The quantified n-ary disjunctions, the true one and the one with
 * result: what their posts hand on or create, how watches and advisors
 * follow the literals, and what a copy leaves in the clone. Every table
 * runs for every view instance of its family.
 */

#include <gtest/gtest.h>

#include <tavelin/qbool/nary-or-true.hh>
#include <tavelin/qbool/nary-or.hh>

#include <vector>

#include "support/qbool-cases.hh"

using namespace Gecode;
using Gecode::Int::BoolView;
using Gecode::Int::NegBoolView;
using Gecode::Int::Bool::QNaryOr;
using Gecode::Int::Bool::QNaryOrTrue;
using QbfPropagators::intArgs;
using namespace QboolCases;

namespace {

  /// Literals v<x[i]> with quantifiers \a q and ranks \a r
  struct Lits {
    // The three vectors run in parallel: entry i gives the literal v<x[i]>, its quantifier q[i]
    // and its rank r[i]. With x {0, 1, 2, 3}, q {0, 1, 0, 0} and r {10, 20, 12, 13}, v1 is the
    // universal literal, ranked 20, after all the others. The three must have the same length.
    std::vector<int> x, q, r;
  };

  /// Posts name their literals; runs and copies post v0..v4, ranked 10.., by quantifiers
  typedef QboolCases::PostCase<Lits> PostCase;
  // A run row gives only quantifiers, one for each of the five literals, because variables and
  // ranks are fixed. Mind the flag: in a post row true means that the post succeeds, but in run
  // and copy rows true means failure.
  typedef QboolCases::RunCase<std::vector<int> > RunCase;
  typedef QboolCases::CopyCase<std::vector<int> > CopyCase;

  // Rank 10+i belongs to v<i>, so a description such as v4(2,14) shows whether a literal that
  // changed its place took its own quantifier and rank along.
  const std::vector<int> ranks{10, 11, 12, 13, 14};

  // This overload serves the post tables and the next one the run and copy tables. The case type
  // of the table picks between them when the bare name is passed to check, so the two signatures
  // may differ only in their last parameter.
  template<class View>
  ExecStatus
  postNaryOrTrue(Vars& s, const Lits& l) {
    ViewArray<View> x = s.lits<View>(l.x);
    return QNaryOrTrue<View>::post(s, x, intArgs(l.q), intArgs(l.r));
  }

  // Fills in the fixed variables and ranks and leaves the posting to the overload above. The
  // vector q needs exactly five entries to match them.
  template<class View>
  ExecStatus
  postNaryOrTrue(Vars& s, const std::vector<int>& q) {
    return postNaryOrTrue<View>(s, Lits{{0, 1, 2, 3, 4}, q, ranks});
  }

  // The views of the literals and of the result are separate parameters, so that each can be
  // negated without the other.
  template<class VX, class VY>
  ExecStatus
  postNaryOr(Vars& s, const Lits& l) {
    ViewArray<VX> x = s.lits<VX>(l.x);
    // The result is always v6. No literal in the tables uses v5, so column 5 stays open in every
    // row for this propagator.
    return QNaryOr<VX,VY>::post(s, x, intArgs(l.q), intArgs(l.r), s.lit<VY>(6));
  }

  template<class VX, class VY>
  ExecStatus
  postNaryOr(Vars& s, const std::vector<int>& q) {
    return postNaryOr<VX,VY>(s, Lits{{0, 1, 2, 3, 4}, q, ranks});
  }

  // QNaryOrTrue over v0.. with quantifiers q and ranks r
  const std::vector<PostCase> naryOrTruePosts{
    {"a true literal ends the post, whatever the others",
     {{0, 1, 2, 3}, {1, 0, 1, 1}, {0, 1, 2, 3}}, "0.1....", true, "0.1....", ""},
    {"no literal", {{}, {}, {}}, ".......", false, "", ""},
    {"every literal false", {{0, 1}, {0, 0}, {0, 1}}, "00.....", false, "", ""},
    {"the open literals are universal", {{0, 1, 2}, {1, 1, 0}, {0, 1, 2}}, "..0....", false,
     "", ""},
    {"quantifier 2 counts as no open existential", {{0, 1}, {2, 1}, {0, 1}}, ".......", false,
     "", ""},
    {"one open existential among false literals becomes 1",
     {{0, 1, 2}, {0, 0, 1}, {0, 1, 2}}, "0.0....", true, "010....", ""},
    {"two left: the true binary disjunction, each with its own quantifier and rank",
     {{0, 1, 2, 3}, {0, 1, 0, 0}, {10, 11, 12, 13}}, "0.0....", true, "0.0....",
     "QBinOrTrue v3(0,13) v1(1,11)"},
    {"two left, the universal ranked after: its rank rule sets the other",
     {{0, 1, 2, 3}, {0, 1, 0, 0}, {10, 20, 12, 13}}, "0.0....", true, "0.01...", ""},
    {"a false literal gives its place to the last, with its quantifier and rank",
     {{0, 1, 2, 3, 4}, {0, 1, 0, 1, 2}, {10, 11, 12, 13, 14}}, "0......", true, "0......",
     "QNaryOrTrue v4(2,14) v1(1,11) | v2(0,12) v3(1,13)"},
  };

  // Posted: QNaryOrTrue v0 v1 | v2 v3 v4
  const std::vector<RunCase> naryOrTrueRuns{
    {"an unwatched literal 1: the disjunction leaves", {0, 1, 0, 1, 0}, "...1...", false,
     "...1...", ""},
    {"only the watches left open: the true binary disjunction",
     {0, 1, 0, 0, 0}, "0..00..", false, "0..00..", "QBinOrTrue v2(0,12) v1(1,11)"},
    {"and its rank rule: the universal watch is ranked after the other",
     {0, 0, 1, 0, 0}, "0..00..", false, "01.00..", ""},
    {"x0 false: the open unwatched literal with the highest index replaces it",
     {0, 0, 1, 0, 2}, "0......", false, "0......",
     "QNaryOrTrue v4(2,14) v1(0,11) | v2(1,12) v3(0,13)"},
    {"false unwatched literals at the end are dropped", {0, 0, 1, 0, 2}, "0...0..", false,
     "0...0..", "QNaryOrTrue v3(0,13) v1(0,11) | v2(1,12)"},
    {"a true unwatched literal subsumes", {0, 0, 0, 0, 0}, "0..10..", false, "0..10..", ""},
    {"no open literal left, x1 universal: failure", {0, 1, 0, 0, 0}, "0.000..", true, "", ""},
    {"no open literal left, x1 existential: x1 becomes 1", {0, 0, 0, 0, 0}, "0.000..",
     false, "01000..", ""},
    {"no open literal left, x1 of quantifier 2: x1 becomes 1", {0, 2, 0, 0, 0}, "0.000..",
     false, "01000..", ""},
    {"x1 false: replaced the same way", {0, 0, 0, 1, 0}, ".0.....", false, ".0.....",
     "QNaryOrTrue v0(0,10) v4(0,14) | v2(0,12) v3(1,13)"},
    {"x0 false and the literals below its new watch false: the rank rule of two",
     {0, 0, 0, 0, 1}, "0.00...", false, "0100...", ""},
    {"both watches false: x0 is replaced first", {0, 0, 0, 0, 0}, "00.....", false,
     "00.....", "QNaryOrTrue v4(0,14) v3(0,13) | v2(0,12)"},
    {"both false, one open left: the new x0 is the other watch of x1",
     {0, 0, 0, 0, 0}, "00.00..", false, "00100..", ""},
    {"both false, the one open left universal: failure", {0, 0, 1, 0, 0}, "00.00..",
     true, "", ""},
    {"both false and nothing open: failure", {0, 0, 0, 0, 0}, "00000..", true, "", ""},
  };

  // In each row, the first assignment happens before the copy and the second in the clone. In the
  // third row v2 is 0 before the copy, so the clone holds v0 v1 | v3 v4. Setting v0 to 0 there
  // moves v4, the last unwatched literal, into the first watch, which leaves v4 v1 | v3.
  const std::vector<CopyCase> naryOrTrueCopies{
    {"every unwatched literal false: the watches are left, and the universal one is not set",
     {0, 1, 0, 1, 0}, "..000..",
     "QNaryOrTrue v0(0,10) v1(1,11) |", "0......", true, "", ""},
    {"an unwatched literal true: the disjunction has left before the copy", {0, 1, 0, 1, 0},
     "...1...", "", "0......", false, "0..1...", ""},
    {"false unwatched literals are removed, the rest keep order, quantifier and rank",
     {0, 1, 0, 1, 2}, "..0....",
     "QNaryOrTrue v0(0,10) v1(1,11) | v3(1,13) v4(2,14)",
     "0......", false, "0.0....", "QNaryOrTrue v4(2,14) v1(1,11) | v3(1,13)"},
    {"nothing assigned: the same propagator", {0, 1, 0, 1, 0}, ".......",
     "QNaryOrTrue v0(0,10) v1(1,11) | v2(0,12) v3(1,13) v4(0,14)",
     "0.000..", true, "", ""},
  };

  /// Both instances of QNaryOrTrue, from the tables written for BoolView
  template<class Table>
  void
  allNaryOrTrue(const Table& t) {
    check(t, postNaryOrTrue<BoolView>, plain, "BoolView");
    // The rows speak of literal values. For a negated view, a 0 in the table therefore stands for
    // a variable that is 1, and the same table serves once its values are mirrored.
    check(t, postNaryOrTrue<NegBoolView>, mirrored, "NegBoolView");
  }

  // The two binary rows differ only in the rank of the universal v1. At rank 11 it comes before v3
  // at rank 13, so v3 can still answer it and QBinOrTrue remains. At rank 20 it comes after v3, so
  // v3 has to be 1 at once.
  TEST(QNaryOrTrue, Posts) {
    allNaryOrTrue(naryOrTruePosts);
  }

  // The literals before the bar are the watches. When v0 becomes 0, the search for a new watch
  // starts at the highest index, so v4 moves to the front. If v2 and v3 are 0 too, only v4 and v1
  // remain; with v4 universal at rank 14 and v1 existential at rank 11, v1 must become 1.
  TEST(QNaryOrTrue, Propagates) {
    allNaryOrTrue(naryOrTrueRuns);
  }

  TEST(QNaryOrTrue, Copies) {
    allNaryOrTrue(naryOrTrueCopies);
  }

  TEST(QNaryOrTrue, ReschedulesAfterItsGroupIsEnabled) {
    auto post = [](Vars& s, Home home) {
      ViewArray<BoolView> x = s.lits<BoolView>({0, 1, 2, 3, 4});
      return QNaryOrTrue<BoolView>::post(home, x, IntArgs({0, 0, 0, 0, 0}), IntArgs(ranks));
    };
    // The first row makes an unwatched literal true, the second a watched one. Either way the
    // disjunction holds and nothing else may be assigned, so the expected values equal the given
    // ones.
    checkReschedules({{"...1...", "...1..."}, {"1......", "1......"}}, post);
  }

  // QNaryOr over v0.. with result v6
  const std::vector<PostCase> naryOrPosts{
    {"result 1: every literal, false ones too, goes to the true disjunction",
     {{0, 1, 2, 3}, {0, 1, 0, 1}, {10, 11, 12, 13}}, "0.....1", true, "0.....1",
     "QNaryOrTrue v3(1,13) v1(1,11) | v2(0,12)"},
    {"result 0 and an existential literal 1: failure", {{0, 1, 2}, {0, 0, 0}, {0, 1, 2}},
     "..1...0", false, "", ""},
    {"result 0 and a universal literal already 0: a value like any other",
     {{0, 1, 2}, {0, 1, 0}, {0, 1, 2}}, ".0....0", true, "000...0", ""},
    {"result 0 and an open universal literal: failure", {{0, 1, 2}, {0, 1, 0}, {0, 1, 2}},
     "......0", false, "", ""},
    {"result 0, existential literals: all become 0", {{0, 1, 2}, {0, 0, 2}, {0, 1, 2}},
     "0.....0", true, "000...0", ""},
    {"a literal 1 sets the result, whatever the others", {{0, 1, 2}, {1, 1, 1}, {0, 1, 2}},
     "0.1....", true, "0.1...1", ""},
    {"every literal 0 clears the result", {{0, 1, 2}, {1, 0, 0}, {0, 1, 2}}, "000....", true,
     "000...0", ""},
    {"no literal clears the result", {{}, {}, {}}, ".......", true, "......0", ""},
    {"one literal left: an equality with the result ranked last",
     {{0, 1, 2}, {0, 1, 0}, {10, 11, 12}}, "0.0....", true, "0.0....",
     "QEq v1(1,11) v6(0,2147483647)"},
    {"two literals left: a disjunction with result, in their order after removal",
     {{0, 1, 2, 3}, {0, 1, 0, 0}, {10, 11, 12, 13}}, "0.0....", true, "0.0....",
     "QOr v3(0,13) v1(1,11) = v6"},
    {"more literals: the propagator, false ones removed",
     {{0, 1, 2, 3, 4}, {0, 1, 0, 1, 0}, {10, 11, 12, 13, 14}}, ".0.....", true, ".0.....",
     "QNaryOr v0(0,10) v4(0,14) v2(0,12) v3(1,13) = v6 #0"},
  };

  // Posted: QNaryOr v0 v1 v2 v3 v4 = v6
  const std::vector<RunCase> naryOrRuns{
    {"result 1: the true disjunction over the literals not false, in their order",
     {0, 1, 0, 1, 0}, "..0...1", false, "..0...1",
     "QNaryOrTrue v0(0,10) v1(1,11) | v3(1,13) v4(0,14)"},
    {"result 0: every literal becomes 0", {0, 0, 0, 0, 0}, "......0", false, "00000.0", ""},
    {"result 0 with a universal literal: failure", {0, 0, 0, 1, 0}, "......0", true, "", ""},
    {"result 0 with a universal literal already 0", {0, 0, 0, 1, 0}, "...0..0", false,
     "00000.0", ""},
    {"result 0 with a literal 1: failure", {0, 0, 0, 0, 0}, "...1..0", true, "", ""},
    {"a literal 1 sets the result", {0, 0, 1, 0, 0}, "0.1....", false, "0.1...1", ""},
    {"every literal 0 clears the result", {1, 0, 1, 0, 1}, "00000..", false, "00000.0", ""},
  };

  const std::vector<CopyCase> naryOrCopies{
    {"four literals false: a clone with the last one, its quantifier and rank",
     {0, 0, 0, 0, 2}, "0000...", "QNaryOr v4(2,14) = v6 #0", "....0..", false,
     "00000.0", ""},
    {"the clone counts from its own literals", {0, 0, 0, 0, 0}, "00.....",
     "QNaryOr v2(0,12) v3(0,13) v4(0,14) = v6 #0", "..00...", false, "0000...",
     "QNaryOr v2(0,12) v3(0,13) v4(0,14) = v6 #2"},
    {"a universal literal keeps its quantifier: result 0 fails in the clone",
     {1, 0, 0, 0, 0}, "..0....", "QNaryOr v0(1,10) v1(0,11) v3(0,13) v4(0,14) = v6 #0",
     "......0", true, "", ""},
    {"and result 1 hands it on as universal", {1, 0, 0, 0, 0}, "..0....",
     "QNaryOr v0(1,10) v1(0,11) v3(0,13) v4(0,14) = v6 #0", "......1", false,
     "..0...1", "QNaryOrTrue v0(1,10) v1(0,11) | v3(0,13) v4(0,14)"},
  };

  /// Every instance of QNaryOr, from the tables written for BoolView, BoolView
  template<class Table>
  void
  allNaryOr(const Table& t) {
    check(t, postNaryOr<BoolView,BoolView>, plain, "BoolView, BoolView");
    // Only the result is negated here, so v6 alone is mirrored.
    check(t, postNaryOr<BoolView,NegBoolView>, Mirror(n, {6}), "BoolView, NegBoolView");
    check(t, postNaryOr<NegBoolView,NegBoolView>, mirrored, "NegBoolView, NegBoolView");
    // The reverse case: all columns but that of the result are mirrored. Column 5 is listed as
    // well, though no literal uses it.
    check(t, postNaryOr<NegBoolView,BoolView>, Mirror(n, {0, 1, 2, 3, 4, 5}),
          "NegBoolView, BoolView");
  }

  // What is left after removing false literals decides the outcome: none clears the result, one
  // gives an equality, two a binary disjunction with result, and more the n-ary propagator. A
  // result already assigned at the post never leads to one of these propagators.
  TEST(QNaryOr, Posts) {
    allNaryOr(naryOrPosts);
  }

  // With result 0, an open universal literal means failure, since it cannot be forced to 0. If it
  // is 0 already, the remaining existential literals are simply set to 0.
  TEST(QNaryOr, Propagates) {
    allNaryOr(naryOrRuns);
  }

  // The number after # counts the literals seen to be 0. Copying drops false literals, so the
  // clone starts again at #0. With v0 and v1 removed, setting v2 and v3 to 0 gives #2 out of
  // three, and v4 is still open.
  TEST(QNaryOr, Copies) {
    allNaryOr(naryOrCopies);
  }

  TEST(QNaryOr, AdvisorRunsThePropagatorOnlyOnAOneOrTheLastZero) {
    const std::vector<int> existential{0, 0, 0, 0, 0};
    Vars s(n);
    ASSERT_EQ((postNaryOr<BoolView,BoolView>(s, existential)), ES_OK);
    for (int i = 0; i < 4; i++) {
      // Literals are set one at a time, with a check after each, so that a needless run is pinned
      // to the literal that caused it.
      rel(s, s.v[i], IRT_EQ, 0);
      EXPECT_EQ(runs(s), 0U) << "after literal " << i;
    }
    // The four zeros have only been counted: all five literals are still listed, since nothing
    // removes them between copies.
    EXPECT_EQ(describe(s), "QNaryOr v0(0,10) v1(0,11) v2(0,12) v3(0,13) v4(0,14) = v6 #4");
    // The fifth zero brings the count up to the number of literals, so the propagator has to run
    // and clear v6.
    checkRunsOnlyAtLast(s, {{4, 0}}, "00000.0");

    // A fresh space is needed, because in the first one every literal is assigned by now.
    Vars t(n);
    ASSERT_EQ((postNaryOr<BoolView,BoolView>(t, existential)), ES_OK);
    // Setting v0 to 0 must not cause a run, while v3 becoming 1 must, and it sets v6 to 1 with
    // three literals still open.
    checkRunsOnlyAtLast(t, {{0, 0}, {3, 1}}, "0..1..1");
  }

  TEST(QNaryOr, ReschedulesAfterItsGroupIsEnabled) {
    auto post = [](Vars& s, Home home) {
      ViewArray<BoolView> x = s.lits<BoolView>({0, 1, 2, 3, 4});
      return QNaryOr<BoolView,BoolView>::post(home, x, IntArgs({0, 0, 0, 0, 0}),
                                              IntArgs(ranks), s.lit<BoolView>(6));
    };
    // One row for each event that decides the disjunction: a literal 1, all literals 0, and result
    // 0. Each forces further values, so a propagator that was not scheduled again would show up as
    // variables left open.
    checkReschedules({{"..1....", "..1...1"}, {"00000..", "00000.0"}, {"......0", "00000.0"}},
                     post);
  }

}
