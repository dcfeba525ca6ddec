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

#include <vector>

#include "support/qbool-cases.hh"

using namespace Gecode;
using Gecode::Int::BoolView;
using Gecode::Int::NegBoolView;
using Gecode::Int::Bool::QClause;
using Gecode::Int::Bool::QClauseTrue;
using QbfPropagators::intArgs;
using namespace QboolCases;

namespace {

  /// Literals of both sides, with their quantifiers and ranks
  struct Sides {
    // Three parallel lists per side: entry i of x is a variable's index, entry i of qx its
    // quantifier and entry i of rx its rank. In the tables 0 is existential and 1 universal; 2 is
    // a further value that a propagator must carry along and must not take for existential.
    std::vector<int> x, qx, rx, y, qy, ry;
  };

  /// Sides over the variables \a x and \a y, ranked by variable, quantifiers \a qx and \a qy
  Sides
  sides(const std::vector<int>& x, const std::vector<int>& qx,
        const std::vector<int>& y, const std::vector<int>& qy) {
    Sides s{x, qx, {}, y, qy, {}};
    // The rank follows from the variable, so the expected texts show whether quantifier and rank
    // moved together with their literal: -v2(0,12) is the negated v2 with quantifier 0 and rank
    // 12. A variable on both sides gets the same rank twice.
    for (int v : x) s.rx.push_back(10 + v);
    for (int v : y) s.ry.push_back(10 + v);
    return s;
  }

  typedef QboolCases::PostCase<Sides> PostCase;
  typedef QboolCases::RunCase<Sides> RunCase;
  typedef QboolCases::CopyCase<Sides> CopyCase;

  // The view types alone give the literals their sign: index 2 in c.y stands for "v2 is 0" under
  // NegBoolView and for "v2 is 1" under BoolView. Quantifiers and ranks are passed on unchanged,
  // so one table row can serve both instances.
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
    // The result is seen through the view type of the first side. In the instance with NegBoolView
    // first it is therefore negated together with x, and the rows need no exception for v6.
    return QClause<VX,VY>::post(s, x, intArgs(c.qx), intArgs(c.rx),
                                y, intArgs(c.qy), intArgs(c.ry), s.lit<VX>(6));
  }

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

  // In the value strings position i belongs to vi, and a dot leaves it open. The flag after the
  // changes is true for failure, the reverse of the post tables, where true means that the post
  // succeeds. In the case names x0 and x1 are the watches of x and of y, not variables: posting x
  // = {0, 1, 2} makes v2 the watch x0 and leaves v0 v1 behind it. When v2 becomes 0, the last of
  // those, v1, takes its place. In the rank rule case v1 (existential, rank 11) and -v4
  // (universal, rank 14) remain; v1 comes first and cannot wait for v4, so it becomes 1.
  const std::vector<RunCase> clauseTrueRuns{
    {"an unwatched literal of x 1: the clause leaves",
     sides({0, 1, 2}, {0, 1, 2}, {3, 4, 5}, {0, 0, 0}), "1......", false, "1......", ""},
    {"an unwatched literal of y 1: the clause leaves",
     sides({0, 1, 2}, {0, 1, 2}, {3, 4, 5}, {0, 0, 0}), "...0...", false, "...0...", ""},
    {"x0 false: the last open literal of x replaces it",
     sides({0, 1, 2}, {0, 1, 2}, {3, 4, 5}, {0, 0, 0}), "..0....", false, "..0....",
     "QClauseTrue v1(1,11) | v0(0,10) ; -v5(0,15) | -v3(0,13) -v4(0,14)"},
    {"x0 false, one literal of x and the watch of y left: the true binary disjunction",
     sides({1, 2, 3}, {2, 0, 0}, {0}, {1}), "..00...", false, "..00...",
     "QBinOrTrue v1(2,11) -v0(1,10)"},
    {"x0 false, false literals below its new watch and in y: the rank rule of two",
     sides({0, 1, 2}, {0, 0, 0}, {3, 4}, {0, 1}), "0.01...", false, "0101...", ""},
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

  // Each row gives the values before the copy, the propagator expected in the clone, then further
  // changes with their outcome. False unwatched literals do not make the clause hand over: in the
  // first row only v2 and -v5 are left, yet the clone still holds a QClauseTrue and no binary
  // disjunction. Only when the watch v2 becomes 0 does the clause act, and v5 = 0 makes -v5 true.
  // The second row differs just in the quantifier 2 of v5, which may not be set to satisfy the
  // clause, so the same change fails.
  const std::vector<CopyCase> clauseTrueCopies{
    {"every unwatched literal false: the watches are left, the last one set",
     sides({0, 1, 2}, {0, 0, 1}, {3, 4, 5}, {0, 0, 0}), "00.11..",
     "QClauseTrue v2(1,12) | ; -v5(0,15) |", "..0....", false, "000110.", ""},
    {"the same with quantifier 2 left: not existential, so failure",
     sides({0, 1, 2}, {0, 0, 1}, {3, 4, 5}, {0, 0, 2}), "00.11..",
     "QClauseTrue v2(1,12) | ; -v5(2,15) |", "..0....", true, "", ""},
    {"a true literal: the clause has left before the copy",
     sides({0, 1, 2}, {0, 1, 0}, {3, 4, 5}, {0, 0, 0}), "1......",
     "", "..0....", false, "1.0....", ""},
    {"false unwatched literals are removed, the rest keep quantifier and rank",
     sides({0, 1, 2}, {0, 1, 0}, {3, 4, 5}, {2, 0, 0}), "0...1..",
     "QClauseTrue v2(0,12) | v1(1,11) ; -v5(0,15) | -v3(2,13)",
     "..0....", false, "0.0.1..", "QClauseTrue v1(1,11) | ; -v5(0,15) | -v3(2,13)"},
  };

  /// Both instances of QClauseTrue, from the tables written for BoolView, NegBoolView
  template<class Table>
  void
  allClauseTrue(const Table& t) {
    check(t, postClauseTrue<BoolView,NegBoolView>, plain, "BoolView, NegBoolView");
    // The mirrored check has to go with the swapped views: here a literal of x is true when its
    // variable is 0, while the rows are written for a plain x.
    check(t, postClauseTrue<NegBoolView,BoolView>, mirrored, "NegBoolView, BoolView");
  }

  TEST(QClauseTrue, Posts) {
    allClauseTrue(clauseTruePosts);
  }

  TEST(QClauseTrue, Propagates) {
    allClauseTrue(clauseTrueRuns);
  }

  TEST(QClauseTrue, Copies) {
    allClauseTrue(clauseTrueCopies);
  }

  // QClause: x plain, y negated, result v6 plain
  const std::vector<PostCase> clausePosts{
    {"result 1: both sides, false literals too, go to the true clause",
     sides({0, 1}, {0, 1}, {2, 3}, {1, 0}), "0.....1", true, "0.....1",
     "QClauseTrue v1(1,11) | ; -v3(0,13) | -v2(1,12)"},
    {"result 0 and a universal literal of y already false: a value like any other",
     sides({0}, {0}, {1, 2}, {1, 0}), ".1....0", true, "011...0", ""},
    {"result 0 and an open universal literal of y: failure",
     sides({0}, {0}, {1, 2}, {1, 0}), "......0", false, "", ""},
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

  // The flag is again true for failure. A result of 0 asks every literal to be false, which an
  // open universal one cannot promise, so the second row fails. Quantifier 2 does not stand in the
  // way here, unlike when such a literal would have to satisfy a true clause: the third row sets
  // all four, giving 0011..0, where the ones of v2 and v3 are false literals of y.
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

  // The number after # counts the literals found false since the clone was made. In the last row
  // v0 is 0 before the copy, so the clone drops it and starts at #0 with three literals; v2 = 1
  // then makes -v2 false and gives #1. Had the count of the original been kept, the clone would
  // reach its total one literal too early and clear the result while a literal is still open. In
  // the second row, setting the result makes -v4, the last literal of y, a watch of the true
  // clause.
  const std::vector<CopyCase> clauseCopies{
    {"x all false: a clone with an empty x, y keeping quantifiers and ranks",
     sides({0, 1}, {0, 0}, {2, 3, 4}, {1, 0, 2}), "00.....",
     "QClause ; -v2(1,12) -v3(0,13) -v4(2,14) = v6 #0", "..111..", false, "00111.0", ""},
    {"false literals of y are removed after those of x, the others keep their order",
     sides({0, 1}, {0, 0}, {2, 3, 4}, {1, 0, 2}), "0.1....",
     "QClause v1(0,11) ; -v3(0,13) -v4(2,14) = v6 #0", "......1", false, "0.1...1",
     "QClauseTrue v1(0,11) | ; -v4(2,14) | -v3(0,13)"},
    {"the clone counts from its own literals", sides({0, 1}, {0, 0}, {2, 3}, {0, 0}),
     "0......", "QClause v1(0,11) ; -v2(0,12) -v3(0,13) = v6 #0", "..1....", false,
     "0.1....", "QClause v1(0,11) ; -v2(0,12) -v3(0,13) = v6 #1"},
  };

  /// Both instances of QClause, from the tables written for BoolView, NegBoolView
  template<class Table>
  void
  allClause(const Table& t) {
    check(t, postClause<BoolView,NegBoolView>, plain, "BoolView, NegBoolView");
    // Since postClause takes the result as a literal of the first side, the mirrored run turns v6
    // around along with x and y.
    check(t, postClause<NegBoolView,BoolView>, mirrored, "NegBoolView, BoolView");
  }

  TEST(QClause, Posts) {
    allClause(clausePosts);
  }

  TEST(QClause, Propagates) {
    allClause(clauseRuns);
  }

  TEST(QClause, Copies) {
    allClause(clauseCopies);
  }

  // Each pair is a variable and the value it gets, and only the last pair of a sequence may make
  // the propagator run. An advisor has to absorb the earlier zeros by counting them.
  TEST(QClause, AdvisorsRunThePropagatorOnlyOnAOneOrTheLastZero) {
    const Sides c = sides({0, 1}, {0, 0}, {2, 3}, {0, 0});
    Vars s(n);
    // The inner parentheses keep the macro from splitting its argument at the comma of the
    // template arguments.
    ASSERT_EQ((postClause<BoolView,NegBoolView>(s, c)), ES_OK);
    // v0 and v1 false, then v2 and v3 true: the literals of y false
    checkRunsOnlyAtLast(s, {{0, 0}, {2, 1}, {1, 0}, {3, 1}}, "0011..0");

    // A second space is needed because the result is already decided in the first. Here v1 = 0
    // gives a false literal, which is only counted, and v3 = 0 makes -v3 true, which sets the
    // result at once while v0 and v2 stay open.
    Vars t(n);
    ASSERT_EQ((postClause<BoolView,NegBoolView>(t, c)), ES_OK);
    checkRunsOnlyAtLast(t, {{1, 0}, {3, 0}}, ".0.0..1");
  }

  // The clause is posted through the home that the helper passes in, not through s, so that it can
  // belong to a propagator group. Gecode does not run a disabled propagator, so whatever changed
  // meanwhile must be caught up with once the group is enabled.
  TEST(QClause, ReschedulesAfterItsGroupIsEnabled) {
    auto post = [](Vars& s, Home home) {
      ViewArray<BoolView> x = s.lits<BoolView>({0, 1});
      ViewArray<NegBoolView> y = s.lits<NegBoolView>({2, 3});
      return QClause<BoolView,NegBoolView>::post(home, x, IntArgs({0, 0}), IntArgs({0, 1}),
                                                 y, IntArgs({0, 0}), IntArgs({2, 3}),
                                                 s.lit<BoolView>(6));
    };
    // Each pair holds the changes and the values expected afterwards. The four rows cover what can
    // wake the clause: a true literal of y, a true literal of x, all literals false, and a result
    // of 0, which must turn into 0011 on the literals.
    checkReschedules({{"...0...", "...0..1"}, {"1......", "1.....1"}, {"0011...", "0011..0"},
                      {"......0", "0011..0"}}, post);
  }

}
