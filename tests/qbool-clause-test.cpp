/*
 * The quantified clauses, the true one and the one with result: what
 * their posts hand on or create, how watches and advisors follow the
 * literals, and what a copy leaves in the clone. Every table is written
 * for the instance whose first side is plain and runs for the mirrored
 * instance as well.
 */

#include <gtest/gtest.h>

#include <tavelin/qbool/clause-true.hh>
#include <tavelin/qbool/clause.hh>

#include <memory>
#include <string>
#include <vector>

#include "support/qbf-propagators.hh"

using namespace Gecode;
using Gecode::Int::BoolView;
using Gecode::Int::NegBoolView;
using Gecode::Int::Bool::QClause;
using Gecode::Int::Bool::QClauseTrue;
using QbfPropagators::Mirror;
using QbfPropagators::Vars;
using QbfPropagators::describe;
using QbfPropagators::intArgs;

namespace {

  const int n = 7;

  /// Literals of both sides, with their quantifiers and ranks
  struct Sides {
    std::vector<int> x, qx, rx, y, qy, ry;
  };

  /// Sides over the variables \a x and \a y, ranked by variable, quantifiers \a qx and \a qy
  Sides
  sides(const std::vector<int>& x, const std::vector<int>& qx,
        const std::vector<int>& y, const std::vector<int>& qy) {
    Sides s{x, qx, {}, y, qy, {}};
    for (int v : x) s.rx.push_back(10 + v);
    for (int v : y) s.ry.push_back(10 + v);
    return s;
  }

  /// A post, with the values set before it and what it must leave
  struct PostCase {
    const char* what;
    Sides s;
    const char* before;
    bool ok;
    const char* after;
    const char* props;
  };

  /// Open literals posted, then values set at once (in the clone, for copies)
  struct RunCase {
    const char* what;
    Sides s;
    const char* set;
    bool failed;
    const char* after;
    const char* props;
  };

  struct CopyCase {
    const char* what;
    Sides s;
    const char* set;
    const char* clone;
    const char* then;
    bool failed;
    const char* after;
    const char* props;
  };

  typedef ExecStatus (*Post)(Vars&, const Sides&);

  template<class VX, class VY>
  ExecStatus
  postClauseTrue(Vars& s, const Sides& c) {
    ViewArray<VX> x = s.lits<VX>(c.x);
    ViewArray<VY> y = s.lits<VY>(c.y);
    return QClauseTrue<VX,VY>::post(s, x, intArgs(c.qx), intArgs(c.rx),
                                    y, intArgs(c.qy), intArgs(c.ry));
  }

  template<class VX, class VY>
  ExecStatus
  postClause(Vars& s, const Sides& c) {
    ViewArray<VX> x = s.lits<VX>(c.x);
    ViewArray<VY> y = s.lits<VY>(c.y);
    return QClause<VX,VY>::post(s, x, intArgs(c.qx), intArgs(c.rx),
                                y, intArgs(c.qy), intArgs(c.ry), s.lit<VX>(6));
  }

  void
  checkRun(Vars& s, const Mirror& m, bool failed, const char* after, const char* props) {
    EXPECT_EQ(s.status() == SS_FAILED, failed);
    if (failed || (s.status() == SS_FAILED))
      return;
    EXPECT_EQ(s.values(), m.values(after));
    EXPECT_EQ(describe(s), m.text(props));
  }

  void
  checkPosts(const std::vector<PostCase>& cases, Post post, const Mirror& m,
             const char* instance) {
    for (const PostCase& c : cases) {
      SCOPED_TRACE(std::string(instance) + ": " + c.what);
      Vars s(n);
      s.set(m.values(c.before));
      ASSERT_NE(s.status(), SS_FAILED);
      ExecStatus es = post(s, c.s);
      EXPECT_EQ(es != ES_FAILED, c.ok);
      if (c.ok && (es != ES_FAILED))
        checkRun(s, m, false, c.after, c.props);
    }
  }

  void
  checkRuns(const std::vector<RunCase>& cases, Post post, const Mirror& m,
            const char* instance) {
    for (const RunCase& c : cases) {
      SCOPED_TRACE(std::string(instance) + ": " + c.what);
      Vars s(n);
      ASSERT_NE(post(s, c.s), ES_FAILED);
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
      ASSERT_NE(post(s, c.s), ES_FAILED);
      s.set(m.values(c.set));
      ASSERT_NE(s.status(), SS_FAILED);
      std::unique_ptr<Vars> t(static_cast<Vars*>(s.clone()));
      EXPECT_EQ(describe(*t), m.text(c.clone));
      t->set(m.values(c.then));
      checkRun(*t, m, c.failed, c.after, c.props);
    }
  }

  const Mirror plain(n, {});
  const Mirror mirrored(n, {0, 1, 2, 3, 4, 5, 6});

  // QClauseTrue: x plain, y negated (a literal of y is 1 when its variable is 0)
  const std::vector<PostCase> clauseTruePosts{
    {"a true literal of x ends the post", sides({0, 1}, {1, 1}, {2, 3}, {1, 1}),
     "1......", true, "1......", ""},
    {"a true literal of y ends the post", sides({0, 1}, {1, 1}, {2, 3}, {1, 1}),
     "...0...", true, "...0...", ""},
    {"x all false: the true n-ary disjunction of y", sides({0, 1}, {0, 0}, {2, 3, 4}, {0, 1, 0}),
     "00.....", true, "00.....", "QNaryOrTrue -v2(0,12) -v3(1,13) | -v4(0,14)"},
    {"x all false and y universal: failure", sides({0}, {0}, {2, 3}, {1, 1}),
     "0......", false, "", ""},
    {"every open literal universal: failure", sides({0, 1}, {1, 1}, {2}, {1}),
     ".......", false, "", ""},
    {"every open literal universal, a variable on both sides: the clause holds",
     sides({0, 1}, {1, 1}, {0}, {1}), ".......", true, ".......", ""},
    {"one universal variable on both sides", sides({0}, {1}, {0}, {1}),
     ".......", true, ".......", ""},
    {"y all false: the true n-ary disjunction of x", sides({0, 1, 2}, {0, 1, 0}, {3}, {1}),
     "...1...", true, "...1...", "QNaryOrTrue v0(0,10) v1(1,11) | v2(0,12)"},
    {"one open literal per side: the true binary disjunction, x first",
     sides({0, 1}, {1, 0}, {2, 3}, {0, 0}), ".0.1...", true, ".0.1...",
     "QBinOrTrue v0(1,10) -v2(0,12)"},
    {"removals move each side's last literal; the watches are the last ones",
     sides({0, 1, 2}, {0, 1, 0}, {3, 4, 5}, {1, 0, 2}), "0...1..", true, "0...1..",
     "QClauseTrue v1(1,11) | v2(0,12) ; -v5(2,15) | -v3(1,13)"},
    {"a variable on both sides: the clause holds", sides({0, 1}, {0, 0}, {1, 2}, {0, 0}),
     ".......", true, ".......", ""},
  };

  const std::vector<RunCase> clauseTrueRuns{
    {"x0 false: the last open literal of x replaces it",
     sides({0, 1, 2}, {0, 1, 2}, {3, 4, 5}, {0, 0, 0}), "..0....", false, "..0....",
     "QClauseTrue v1(1,11) | v0(0,10) ; -v5(0,15) | -v3(0,13) -v4(0,14)"},
    {"x0 false, one literal of x and the watch of y left: the true binary disjunction",
     sides({1, 2, 3}, {2, 0, 0}, {0}, {1}), "..00...", false, "..00...",
     "QBinOrTrue v1(2,11) -v0(1,10)"},
    {"x exhausted: the true n-ary disjunction of y's literals, then y's watch",
     sides({0, 1, 2}, {0, 0, 0}, {3, 4, 5}, {1, 0, 2}), "000....", false, "000....",
     "QNaryOrTrue -v3(1,13) -v4(0,14) | -v5(2,15)"},
    {"x exhausted, the watch of y universal and the rest false: failure",
     sides({0, 1, 2}, {0, 0, 0}, {3, 4, 5}, {0, 0, 1}), "00011..", true, "", ""},
    {"a true unwatched literal subsumes", sides({0, 1, 2}, {0, 0, 0}, {3, 4, 5}, {0, 0, 0}),
     ".10....", false, ".10....", ""},
    {"x1 false: the last open literal of y replaces it",
     sides({0, 1, 2}, {0, 0, 0}, {3, 4, 5}, {0, 1, 0}), ".....1.", false, ".....1.",
     "QClauseTrue v2(0,12) | v0(0,10) v1(0,11) ; -v4(1,14) | -v3(0,13)"},
    {"both watches false: x first, then y",
     sides({0, 1, 2}, {0, 0, 0}, {3, 4, 5}, {0, 0, 0}), "..0..1.", false, "..0..1.",
     "QClauseTrue v1(0,11) | v0(0,10) ; -v4(0,14) | -v3(0,13)"},
    {"both watches false, y left with one literal and the new watch of x",
     sides({0, 1}, {0, 1}, {2, 3}, {2, 0}), ".0.1...", false, ".0.1...",
     "QBinOrTrue -v2(2,12) v0(0,10)"},
  };

  const std::vector<CopyCase> clauseTrueCopies{
    {"every unwatched literal false: the true binary disjunction of the watches",
     sides({0, 1, 2}, {0, 0, 1}, {3, 4, 5}, {0, 0, 2}), "00.11..",
     "QBinOrTrue v2(1,12) -v5(2,15)", "..0....", false, "000110.", ""},
    {"a side with a true literal keeps only that one",
     sides({0, 1, 2}, {0, 1, 0}, {3, 4, 5}, {0, 0, 0}), "1......",
     "QClauseTrue v2(0,12) | v0(0,10) ; -v5(0,15) | -v3(0,13) -v4(0,14)",
     "..0....", false, "1.0....", ""},
    {"false unwatched literals are removed, the rest keep quantifier and rank",
     sides({0, 1, 2}, {0, 1, 0}, {3, 4, 5}, {2, 0, 0}), "0...1..",
     "QClauseTrue v2(0,12) | v1(1,11) ; -v5(0,15) | -v3(2,13)",
     "..0....", false, "0.0.1..", "QClauseTrue v1(1,11) | ; -v5(0,15) | -v3(2,13)"},
  };

  TEST(QClauseTrue, Posts) {
    checkPosts(clauseTruePosts, postClauseTrue<BoolView,NegBoolView>, plain,
               "BoolView, NegBoolView");
    checkPosts(clauseTruePosts, postClauseTrue<NegBoolView,BoolView>, mirrored,
               "NegBoolView, BoolView");
  }

  TEST(QClauseTrue, Propagates) {
    checkRuns(clauseTrueRuns, postClauseTrue<BoolView,NegBoolView>, plain,
              "BoolView, NegBoolView");
    checkRuns(clauseTrueRuns, postClauseTrue<NegBoolView,BoolView>, mirrored,
              "NegBoolView, BoolView");
  }

  TEST(QClauseTrue, Copies) {
    checkCopies(clauseTrueCopies, postClauseTrue<BoolView,NegBoolView>, plain,
                "BoolView, NegBoolView");
    checkCopies(clauseTrueCopies, postClauseTrue<NegBoolView,BoolView>, mirrored,
                "NegBoolView, BoolView");
  }

  // QClause: x plain, y negated, result v6 plain
  const std::vector<PostCase> clausePosts{
    {"result 1: both sides, false literals too, go to the true clause",
     sides({0, 1}, {0, 1}, {2, 3}, {1, 0}), "0.....1", true, "0.....1",
     "QClauseTrue v1(1,11) | ; -v3(0,13) | -v2(1,12)"},
    {"result 0 and a universal literal of y already false: failure",
     sides({0}, {0}, {1, 2}, {1, 0}), ".1....0", false, "", ""},
    {"result 0 and a true literal: failure", sides({0}, {0}, {1, 2}, {0, 0}),
     "..0...0", false, "", ""},
    {"result 0, existential literals: all become false",
     sides({0, 1}, {0, 0}, {2, 3}, {0, 2}), "0.....0", true, "0011..0", ""},
    {"a true literal of x sets the result", sides({0, 1}, {1, 1}, {2}, {1}),
     ".1.....", true, ".1....1", ""},
    {"a true literal of y sets the result", sides({0, 1}, {1, 1}, {2}, {1}),
     "..0....", true, "..0...1", ""},
    {"x all false: the disjunction with result of y",
     sides({0, 1}, {0, 0}, {2, 3, 4}, {0, 1, 0}), "00.....", true, "00.....",
     "QNaryOr -v2(0,12) -v3(1,13) -v4(0,14) = v6 #0"},
    {"no literal at all: the result becomes 0", sides({}, {}, {}, {}),
     ".......", true, "......0", ""},
    {"y all false: the disjunction with result of x",
     sides({0, 1, 2}, {0, 1, 0}, {3}, {0}), "...1...", true, "...1...",
     "QNaryOr v0(0,10) v1(1,11) v2(0,12) = v6 #0"},
    {"one literal per side: a disjunction with result, x first",
     sides({0, 1}, {1, 0}, {2}, {0}), ".0.....", true, ".0.....",
     "QOr v0(1,10) -v2(0,12) = v6"},
    {"one literal per side over one variable: the disjunction with result decides",
     sides({0}, {0}, {0}, {0}), ".......", true, "......1", ""},
    {"a variable on both sides: the result becomes 1",
     sides({0, 1}, {1, 1}, {1}, {1}), ".......", true, "......1", ""},
    {"removals move each side's last literal",
     sides({0, 1, 2}, {0, 1, 0}, {3, 4, 5}, {1, 0, 2}), "0...1..", true, "0...1..",
     "QClause v2(0,12) v1(1,11) ; -v3(1,13) -v5(2,15) = v6 #0"},
  };

  const std::vector<RunCase> clauseRuns{
    {"result 1: the true clause over the literals, false ones too",
     sides({0, 1}, {0, 1}, {2, 3}, {1, 0}), "0.....1", false, "0.....1",
     "QClauseTrue v1(1,11) | ; -v3(0,13) | -v2(1,12)"},
    {"result 0 with a universal literal of y: failure",
     sides({0, 1}, {0, 0}, {2, 3}, {0, 1}), "......0", true, "", ""},
    {"result 0: every literal becomes false", sides({0, 1}, {0, 2}, {2, 3}, {2, 0}),
     "......0", false, "0011..0", ""},
    {"a true literal of y sets the result", sides({0, 1}, {1, 1}, {2, 3}, {1, 1}),
     "0..0...", false, "0..0..1", ""},
    {"every literal false clears the result", sides({0, 1}, {1, 1}, {2, 3}, {1, 1}),
     "0011...", false, "0011..0", ""},
  };

  const std::vector<CopyCase> clauseCopies{
    {"x all false: a clone with an empty x, y keeping quantifiers and ranks",
     sides({0, 1}, {0, 0}, {2, 3, 4}, {1, 0, 2}), "00.....",
     "QClause ; -v2(1,12) -v3(0,13) -v4(2,14) = v6 #0", "..111..", false, "00111.0", ""},
    {"false literals of y are removed after those of x",
     sides({0, 1}, {0, 0}, {2, 3, 4}, {1, 0, 2}), "0.1....",
     "QClause v1(0,11) ; -v4(2,14) -v3(0,13) = v6 #0", "......1", false, "0.1...1",
     "QClauseTrue v1(0,11) | ; -v3(0,13) | -v4(2,14)"},
    {"the clone counts from its own literals", sides({0, 1}, {0, 0}, {2, 3}, {0, 0}),
     "0......", "QClause v1(0,11) ; -v2(0,12) -v3(0,13) = v6 #0", "..1....", false,
     "0.1....", "QClause v1(0,11) ; -v2(0,12) -v3(0,13) = v6 #1"},
  };

  TEST(QClause, Posts) {
    checkPosts(clausePosts, postClause<BoolView,NegBoolView>, plain, "BoolView, NegBoolView");
    checkPosts(clausePosts, postClause<NegBoolView,BoolView>, mirrored,
               "NegBoolView, BoolView");
  }

  TEST(QClause, Propagates) {
    checkRuns(clauseRuns, postClause<BoolView,NegBoolView>, plain, "BoolView, NegBoolView");
    checkRuns(clauseRuns, postClause<NegBoolView,BoolView>, mirrored, "NegBoolView, BoolView");
  }

  TEST(QClause, Copies) {
    checkCopies(clauseCopies, postClause<BoolView,NegBoolView>, plain,
                "BoolView, NegBoolView");
    checkCopies(clauseCopies, postClause<NegBoolView,BoolView>, mirrored,
                "NegBoolView, BoolView");
  }

  /// Propagator runs of one status call
  unsigned long int
  runs(Space& s) {
    StatusStatistics st;
    (void) s.status(st);
    return st.propagate;
  }

  TEST(QClause, AdvisorsRunThePropagatorOnlyOnAOneOrTheLastZero) {
    const Sides c = sides({0, 1}, {0, 0}, {2, 3}, {0, 0});
    Vars s(n);
    ASSERT_EQ((postClause<BoolView,NegBoolView>(s, c)), ES_OK);
    // v0 and v1 false, then v2 and v3 true: the literals of y false
    const int order[] = {0, 2, 1, 3};
    const int value[] = {0, 1, 0, 1};
    for (int k = 0; k < 3; k++) {
      rel(s, s.v[order[k]], IRT_EQ, value[k]);
      EXPECT_EQ(runs(s), 0U) << "after variable " << order[k];
    }
    rel(s, s.v[3], IRT_EQ, 1);
    EXPECT_EQ(runs(s), 1U);
    EXPECT_EQ(s.values(), "0011..0");
    EXPECT_EQ(describe(s), "");

    Vars t(n);
    ASSERT_EQ((postClause<BoolView,NegBoolView>(t, c)), ES_OK);
    rel(t, t.v[1], IRT_EQ, 0);
    EXPECT_EQ(runs(t), 0U);
    rel(t, t.v[3], IRT_EQ, 0);
    EXPECT_EQ(runs(t), 1U);
    EXPECT_EQ(t.values(), ".0.0..1");
    EXPECT_EQ(describe(t), "");
  }

  TEST(QClause, ReschedulesAfterItsGroupIsEnabled) {
    // Disabled, the propagator misses the events; enabling must catch up
    struct Case { const char* set; const char* after; };
    for (const Case& c : {Case{"...0...", "...0..1"}, Case{"1......", "1.....1"},
                          Case{"0011...", "0011..0"}, Case{"......0", "0011..0"}}) {
      SCOPED_TRACE(c.set);
      Vars s(n);
      PropagatorGroup g;
      ViewArray<BoolView> x = s.lits<BoolView>({0, 1});
      ViewArray<NegBoolView> y = s.lits<NegBoolView>({2, 3});
      ASSERT_EQ((QClause<BoolView,NegBoolView>::post(s(g), x, IntArgs({0, 0}), IntArgs({0, 1}),
                                                     y, IntArgs({0, 0}), IntArgs({2, 3}),
                                                     s.lit<BoolView>(6))),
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
