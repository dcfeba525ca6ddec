/*
 * The quantified n-ary disjunctions, the true one and the one with
 * result: what their posts hand on or create, how watches and advisors
 * follow the literals, and what a copy leaves in the clone. Every table
 * runs for every view instance of its family.
 */

#include <gtest/gtest.h>

#include <tavelin/qbool/nary-or-true.hh>
#include <tavelin/qbool/nary-or.hh>

#include <memory>
#include <string>
#include <vector>

#include "support/qbf-propagators.hh"

using namespace Gecode;
using Gecode::Int::BoolView;
using Gecode::Int::NegBoolView;
using Gecode::Int::Bool::QNaryOr;
using Gecode::Int::Bool::QNaryOrTrue;
using QbfPropagators::Mirror;
using QbfPropagators::Vars;
using QbfPropagators::describe;
using QbfPropagators::intArgs;

namespace {

  const int n = 7;

  /// A post of some literals, with what it must leave
  struct PostCase {
    const char* what;
    std::vector<int> lits;
    std::vector<int> q;
    std::vector<int> r;
    /// Values set before posting
    const char* before;
    bool ok;
    /// Values and propagators after posting (when ok)
    const char* after;
    const char* props;
  };

  /// Five open literals v0..v4 posted, then values set at once
  struct RunCase {
    const char* what;
    std::vector<int> q;
    const char* set;
    bool failed;
    const char* after;
    const char* props;
  };

  const std::vector<int> ranks{10, 11, 12, 13, 14};

  /// A copy after some values were set, then more values in the clone
  struct CopyCase {
    const char* what;
    std::vector<int> q;
    const char* set;
    const char* clone;
    const char* then;
    bool failed;
    const char* after;
    const char* props;
  };

  template<class View>
  ExecStatus
  postNaryOrTrue(Vars& s, const std::vector<int>& lits, const std::vector<int>& q,
                 const std::vector<int>& r) {
    ViewArray<View> x = s.lits<View>(lits);
    return QNaryOrTrue<View>::post(s, x, intArgs(q), intArgs(r));
  }

  template<class VX, class VY>
  ExecStatus
  postNaryOr(Vars& s, const std::vector<int>& lits, const std::vector<int>& q,
             const std::vector<int>& r) {
    ViewArray<VX> x = s.lits<VX>(lits);
    return QNaryOr<VX,VY>::post(s, x, intArgs(q), intArgs(r), s.lit<VY>(6));
  }

  typedef ExecStatus (*Post)(Vars&, const std::vector<int>&, const std::vector<int>&,
                             const std::vector<int>&);

  void
  checkPosts(const std::vector<PostCase>& cases, Post post, const Mirror& m,
             const char* instance) {
    for (const PostCase& c : cases) {
      SCOPED_TRACE(std::string(instance) + ": " + c.what);
      Vars s(n);
      s.set(m.values(c.before));
      ASSERT_NE(s.status(), SS_FAILED);
      ExecStatus es = post(s, c.lits, c.q, c.r);
      EXPECT_EQ(es != ES_FAILED, c.ok);
      if (!c.ok || (es == ES_FAILED))
        continue;
      EXPECT_NE(s.status(), SS_FAILED);
      EXPECT_EQ(s.values(), m.values(c.after));
      EXPECT_EQ(describe(s), m.text(c.props));
    }
  }

  /// Check the values and propagators of \a s after a run that must (not) fail
  void
  checkRun(Vars& s, const Mirror& m, bool failed, const char* after, const char* props) {
    EXPECT_EQ(s.status() == SS_FAILED, failed);
    if (failed || (s.status() == SS_FAILED))
      return;
    EXPECT_EQ(s.values(), m.values(after));
    EXPECT_EQ(describe(s), m.text(props));
  }

  void
  checkRuns(const std::vector<RunCase>& cases, Post post, const Mirror& m,
            const char* instance) {
    for (const RunCase& c : cases) {
      SCOPED_TRACE(std::string(instance) + ": " + c.what);
      Vars s(n);
      ASSERT_NE(post(s, {0, 1, 2, 3, 4}, c.q, ranks), ES_FAILED);
      s.set(m.values(c.set));
      checkRun(s, m, c.failed, c.after, c.props);
    }
  }

  void
  checkCopies(const std::vector<CopyCase>& cases, Post post, const Mirror& m,
              const char* instance) {
    for (const CopyCase& c : cases) {
      SCOPED_TRACE(std::string(instance) + ": " + c.what);
      Vars s(n);
      ASSERT_NE(post(s, {0, 1, 2, 3, 4}, c.q, ranks), ES_FAILED);
      s.set(m.values(c.set));
      ASSERT_NE(s.status(), SS_FAILED);
      std::unique_ptr<Vars> t(static_cast<Vars*>(s.clone()));
      EXPECT_EQ(describe(*t), m.text(c.clone));
      t->set(m.values(c.then));
      checkRun(*t, m, c.failed, c.after, c.props);
    }
  }

  // QNaryOrTrue over v0.. with quantifiers q and ranks r
  const std::vector<PostCase> naryOrTruePosts{
    {"a true literal ends the post, whatever the others", {0, 1, 2, 3}, {1, 0, 1, 1},
     {0, 1, 2, 3}, "0.1....", true, "0.1....", ""},
    {"no literal", {}, {}, {}, ".......", false, "", ""},
    {"every literal false", {0, 1}, {0, 0}, {0, 1}, "00.....", false, "", ""},
    {"the open literals are universal", {0, 1, 2}, {1, 1, 0}, {0, 1, 2}, "..0....", false, "", ""},
    {"quantifier 2 counts as no open existential", {0, 1}, {2, 1}, {0, 1}, ".......", false, "", ""},
    {"one open existential among false literals becomes 1", {0, 1, 2}, {0, 0, 1},
     {0, 1, 2}, "0.0....", true, "010....", ""},
    {"two left: the true binary disjunction, each with its own quantifier and rank",
     {0, 1, 2, 3}, {0, 1, 0, 0}, {10, 11, 12, 13}, "0.0....", true, "0.0....",
     "QBinOrTrue v3(0,13) v1(1,11)"},
    {"two left, the universal ranked after: its rank rule sets the other",
     {0, 1, 2, 3}, {0, 1, 0, 0}, {10, 20, 12, 13}, "0.0....", true, "0.01...", ""},
    {"a false literal gives its place to the last, with its quantifier and rank",
     {0, 1, 2, 3, 4}, {0, 1, 0, 1, 2}, {10, 11, 12, 13, 14}, "0......", true, "0......",
     "QNaryOrTrue v4(2,14) v1(1,11) | v2(0,12) v3(1,13)"},
  };

  // Posted: QNaryOrTrue v0 v1 | v2 v3 v4
  const std::vector<RunCase> naryOrTrueRuns{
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
    {"both watches false: x0 is replaced first", {0, 0, 0, 0, 0}, "00.....", false,
     "00.....", "QNaryOrTrue v4(0,14) v3(0,13) | v2(0,12)"},
    {"both false, one open left: the new x0 is the other watch of x1",
     {0, 0, 0, 0, 0}, "00.00..", false, "00100..", ""},
    {"both false, the one open left universal: failure", {0, 0, 1, 0, 0}, "00.00..",
     true, "", ""},
    {"both false and nothing open: failure", {0, 0, 0, 0, 0}, "00000..", true, "", ""},
  };

  const std::vector<CopyCase> naryOrTrueCopies{
    {"every unwatched literal false: a true binary disjunction of the watches",
     {0, 1, 0, 1, 0}, "..000..",
     "QBinOrTrue v0(0,10) v1(1,11)", "0......", false, "01000..", ""},
    {"an unwatched literal true: Gecode's subsumed disjunction", {0, 1, 0, 1, 0}, "...1...",
     "OrTrueSubsumed v0 v1", "0......", false, "0..1...", ""},
    {"false unwatched literals are removed, the rest keep quantifier and rank",
     {0, 1, 0, 1, 2}, "..0....",
     "QNaryOrTrue v0(0,10) v1(1,11) | v4(2,14) v3(1,13)",
     "0......", false, "0.0....", "QNaryOrTrue v3(1,13) v1(1,11) | v4(2,14)"},
    {"nothing assigned: the same propagator", {0, 1, 0, 1, 0}, ".......",
     "QNaryOrTrue v0(0,10) v1(1,11) | v2(0,12) v3(1,13) v4(0,14)",
     "0.000..", true, "", ""},
  };

  TEST(QNaryOrTrue, Posts) {
    checkPosts(naryOrTruePosts, postNaryOrTrue<BoolView>, Mirror(n, {}), "BoolView");
    checkPosts(naryOrTruePosts, postNaryOrTrue<NegBoolView>,
               Mirror(n, {0, 1, 2, 3, 4, 5, 6}), "NegBoolView");
  }

  TEST(QNaryOrTrue, Propagates) {
    checkRuns(naryOrTrueRuns, postNaryOrTrue<BoolView>, Mirror(n, {}), "BoolView");
    checkRuns(naryOrTrueRuns, postNaryOrTrue<NegBoolView>,
              Mirror(n, {0, 1, 2, 3, 4, 5, 6}), "NegBoolView");
  }

  TEST(QNaryOrTrue, Copies) {
    checkCopies(naryOrTrueCopies, postNaryOrTrue<BoolView>, Mirror(n, {}), "BoolView");
    checkCopies(naryOrTrueCopies, postNaryOrTrue<NegBoolView>,
                Mirror(n, {0, 1, 2, 3, 4, 5, 6}), "NegBoolView");
  }

  // QNaryOr over v0.. with result v6
  const std::vector<PostCase> naryOrPosts{
    {"result 1: every literal, false ones too, goes to the true disjunction",
     {0, 1, 2, 3}, {0, 1, 0, 1}, {10, 11, 12, 13}, "0.....1", true, "0.....1",
     "QNaryOrTrue v3(1,13) v1(1,11) | v2(0,12)"},
    {"result 0 and an existential literal 1: failure", {0, 1, 2}, {0, 0, 0}, {0, 1, 2},
     "..1...0", false, "", ""},
    {"result 0 and a universal literal already 0: failure", {0, 1, 2}, {0, 1, 0}, {0, 1, 2},
     ".0....0", false, "", ""},
    {"result 0, existential literals: all become 0", {0, 1, 2}, {0, 0, 2}, {0, 1, 2},
     "0.....0", true, "000...0", ""},
    {"a literal 1 sets the result, whatever the others", {0, 1, 2}, {1, 1, 1}, {0, 1, 2},
     "0.1....", true, "0.1...1", ""},
    {"every literal 0 clears the result", {0, 1, 2}, {1, 0, 0}, {0, 1, 2}, "000....", true,
     "000...0", ""},
    {"no literal clears the result", {}, {}, {}, ".......", true, "......0", ""},
    {"one literal left: an equality with the result ranked last", {0, 1, 2}, {0, 1, 0},
     {10, 11, 12}, "0.0....", true, "0.0....", "QEq v1(1,11) v6(0,2147483646)"},
    {"two literals left: a disjunction with result, in their order after removal",
     {0, 1, 2, 3}, {0, 1, 0, 0}, {10, 11, 12, 13}, "0.0....", true, "0.0....",
     "QOr v3(0,13) v1(1,11) = v6"},
    {"more literals: the propagator, false ones removed",
     {0, 1, 2, 3, 4}, {0, 1, 0, 1, 0}, {10, 11, 12, 13, 14}, ".0.....", true, ".0.....",
     "QNaryOr v0(0,10) v4(0,14) v2(0,12) v3(1,13) = v6 #0"},
  };

  // Posted: QNaryOr v0 v1 v2 v3 v4 = v6
  const std::vector<RunCase> naryOrRuns{
    {"result 1: the true disjunction over the literals, false ones too",
     {0, 1, 0, 1, 0}, "..0...1", false, "..0...1",
     "QNaryOrTrue v0(0,10) v1(1,11) | v4(0,14) v3(1,13)"},
    {"result 0: every literal becomes 0", {0, 0, 0, 0, 0}, "......0", false, "00000.0", ""},
    {"result 0 with a universal literal: failure", {0, 0, 0, 1, 0}, "......0", true, "", ""},
    {"result 0 with a literal 1: failure", {0, 0, 0, 0, 0}, "...1..0", true, "", ""},
    {"a literal 1 sets the result", {0, 0, 1, 0, 0}, "0.1....", false, "0.1...1", ""},
    {"every literal 0 clears the result", {1, 0, 1, 0, 1}, "00000..", false, "00000.0", ""},
  };

  const std::vector<CopyCase> naryOrCopies{
    {"four literals false: a clone with the last one, its quantifier and rank",
     {0, 0, 0, 0, 2}, "0000...", "QNaryOr v4(2,14) = v6 #0", "....0..", false,
     "00000.0", ""},
    {"the clone counts from its own literals", {0, 0, 0, 0, 0}, "00.....",
     "QNaryOr v3(0,13) v4(0,14) v2(0,12) = v6 #0", "..00...", false, "0000...",
     "QNaryOr v3(0,13) v4(0,14) v2(0,12) = v6 #2"},
    {"a universal literal keeps its quantifier: result 0 fails in the clone",
     {1, 0, 0, 0, 0}, "..0....", "QNaryOr v0(1,10) v1(0,11) v4(0,14) v3(0,13) = v6 #0",
     "......0", true, "", ""},
    {"and result 1 hands it on as universal", {1, 0, 0, 0, 0}, "..0....",
     "QNaryOr v0(1,10) v1(0,11) v4(0,14) v3(0,13) = v6 #0", "......1", false,
     "..0...1", "QNaryOrTrue v0(1,10) v1(0,11) | v4(0,14) v3(0,13)"},
  };

  /// Every instance of QNaryOr, from the tables written for BoolView, BoolView
  template<class Check, class Table>
  void
  allNaryOr(Check check, const Table& t) {
    check(t, postNaryOr<BoolView,BoolView>, Mirror(n, {}), "BoolView, BoolView");
    check(t, postNaryOr<BoolView,NegBoolView>, Mirror(n, {6}), "BoolView, NegBoolView");
    check(t, postNaryOr<NegBoolView,NegBoolView>, Mirror(n, {0, 1, 2, 3, 4, 5, 6}),
          "NegBoolView, NegBoolView");
    check(t, postNaryOr<NegBoolView,BoolView>, Mirror(n, {0, 1, 2, 3, 4, 5}),
          "NegBoolView, BoolView");
  }

  TEST(QNaryOr, Posts) {
    allNaryOr(checkPosts, naryOrPosts);
  }

  TEST(QNaryOr, Propagates) {
    allNaryOr(checkRuns, naryOrRuns);
  }

  TEST(QNaryOr, Copies) {
    allNaryOr(checkCopies, naryOrCopies);
  }

  /// Propagator runs of one status call
  unsigned long int
  runs(Space& s) {
    StatusStatistics st;
    (void) s.status(st);
    return st.propagate;
  }

  TEST(QNaryOr, AdvisorRunsThePropagatorOnlyOnAOneOrTheLastZero) {
    Vars s(n);
    ASSERT_EQ((postNaryOr<BoolView,BoolView>(s, {0, 1, 2, 3, 4}, {0, 0, 0, 0, 0}, ranks)),
              ES_OK);
    for (int i = 0; i < 4; i++) {
      rel(s, s.v[i], IRT_EQ, 0);
      EXPECT_EQ(runs(s), 0U) << "after literal " << i;
    }
    EXPECT_EQ(describe(s), "QNaryOr v0(0,10) v1(0,11) v2(0,12) v3(0,13) v4(0,14) = v6 #4");
    rel(s, s.v[4], IRT_EQ, 0);
    EXPECT_EQ(runs(s), 1U);
    EXPECT_EQ(s.values(), "00000.0");
    EXPECT_EQ(describe(s), "");

    Vars t(n);
    ASSERT_EQ((postNaryOr<BoolView,BoolView>(t, {0, 1, 2, 3, 4}, {0, 0, 0, 0, 0}, ranks)),
              ES_OK);
    rel(t, t.v[0], IRT_EQ, 0);
    EXPECT_EQ(runs(t), 0U);
    rel(t, t.v[3], IRT_EQ, 1);
    EXPECT_EQ(runs(t), 1U);
    EXPECT_EQ(t.values(), "0..1..1");
    EXPECT_EQ(describe(t), "");
  }

  TEST(QNaryOr, ReschedulesAfterItsGroupIsEnabled) {
    // Disabled, the propagator misses the events; enabling must catch up
    struct Case { const char* set; const char* after; };
    for (const Case& c : {Case{"..1....", "..1...1"}, Case{"00000..", "00000.0"},
                          Case{"......0", "00000.0"}}) {
      SCOPED_TRACE(c.set);
      Vars s(n);
      PropagatorGroup g;
      ViewArray<BoolView> x = s.lits<BoolView>({0, 1, 2, 3, 4});
      ASSERT_EQ((QNaryOr<BoolView,BoolView>::post(s(g), x, IntArgs({0, 0, 0, 0, 0}),
                                                  IntArgs(ranks), s.lit<BoolView>(6))),
                ES_OK);
      g.disable(s);
      s.set(c.set);
      ASSERT_NE(s.status(), SS_FAILED);
      g.enable(s);
      ASSERT_NE(s.status(), SS_FAILED);
      EXPECT_EQ(s.values(), c.after);
      EXPECT_EQ(describe(s), "");
    }
  }

}
