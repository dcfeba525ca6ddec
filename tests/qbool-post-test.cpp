/*
 * The posting functions qrel and qclause: their argument checks and
 * their order, which family and which views each operation reaches, the
 * constant results that only fix literals, and duplicate records.
 */

#include <gtest/gtest.h>

#include <tavelin/qbool.hh>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "support/qbool-cases.hh"

using namespace Gecode;
using QbfPropagators::Vars;
using QbfPropagators::describe;
using QboolCases::checkRun;
using QboolCases::n;
using QboolCases::plain;

namespace {

  typedef QVar<BoolVar> Q;
  typedef QVarArgs<Q> Qs;

  /// Records of variables \a vs of \a s with quantifiers \a qs, ranked 10 + variable
  Qs
  records(Vars& s, const std::vector<int>& vs, const std::vector<int>& qs) {
    Qs a;
    // The loop reads qs at every index of vs, so qs must be at least as long. The rank names the
    // variable again: variable 2 with quantifier 1 becomes a record of rank 12, printed as
    // v2(1,12). An empty vs gives an empty argument array.
    for (size_t i = 0; i < vs.size(); i++)
      a << Q(qs[i], s.v[vs[i]], 10 + vs[i]);
    return a;
  }

  // A post that waits for its space: the tables are built before any space exists, and each case
  // then gets a fresh one.
  typedef std::function<void(Vars&)> Poster;

  // The cases fix the order of the checks: a constant other than 0 or 1 throws even in a failed
  // space and before the operation is looked at, whereas an illegal operation goes unreported once
  // the space has failed.
  TEST(QboolPost, ArgumentChecksComeInOrderAndChangeNothing) {
    const BoolOpType bad = static_cast<BoolOpType>(5);
    struct Case {
      const char* what;
      Poster post;
      bool failedSpace;
      /// Expected exception text, empty for none
      const char* thrown;
      // typeid(void) fills this where nothing should be thrown. It is compared only in the
      // handler, so an unexpected Gecode exception would mismatch it there.
      const std::type_info& type;
    };
    auto rel = [bad](Vars& s) {
      qrel(s, Q(0, s.v[0], 0), bad, Q(0, s.v[1], 1), s.v[2]);
    };
    auto constant = [](BoolOpType o, int k) {
      return [o, k](Vars& s) { qclause(s, o, records(s, {0}, {0}), records(s, {1}, {0}), k); };
    };
    auto result = [](BoolOpType o) {
      return [o](Vars& s) { qclause(s, o, records(s, {0}, {0}), records(s, {1}, {0}), s.v[6]); };
    };
    const std::vector<Case> cases{
      {"qrel, operation 5", rel, false, "Int::rel: Unknown operation type",
       typeid(Int::UnknownOperation)},
      {"qrel, operation 5, failed space", rel, true, "", typeid(void)},
      {"qclause, n = 2", constant(BOT_OR, 2), false, "Int::rel: Not a zero/one integer value",
       typeid(Int::NotZeroOne)},
      {"qclause, n = -1, failed space", constant(BOT_AND, -1), true,
       "Int::rel: Not a zero/one integer value", typeid(Int::NotZeroOne)},
      {"qclause, implication and n = 2: n first", constant(BOT_IMP, 2), false,
       "Int::rel: Not a zero/one integer value", typeid(Int::NotZeroOne)},
      {"qclause, implication", constant(BOT_IMP, 1), false, "Int::clause: Illegal operation type",
       typeid(Int::IllegalOperation)},
      {"qclause, equivalence, failed space", constant(BOT_EQV, 0), true, "", typeid(void)},
      {"qclause with result, exclusive or", result(BOT_XOR), false,
       "Int::clause: Illegal operation type", typeid(Int::IllegalOperation)},
      {"qclause with result, implication, failed space", result(BOT_IMP), true, "",
       typeid(void)},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      Vars s(n);
      if (c.failedSpace)
        s.fail();
      std::string thrown;
      try {
        c.post(s);
      } catch (const Exception& e) {
        thrown = e.what();
        // e refers to the base class, but typeid on a polymorphic reference gives the dynamic
        // type, so the exact exception class is compared.
        EXPECT_EQ(typeid(e), c.type);
      }
      EXPECT_EQ(thrown, c.thrown);
      EXPECT_EQ(s.failed(), c.failedSpace);
      // Only a space that was intact is inspected: after the throw v0 to v6 must all be open and
      // no propagator may have been left.
      if (!c.failedSpace) {
        EXPECT_EQ(s.values(), ".......");
        EXPECT_EQ(describe(s), "");
      }
    }
  }

  /// A post with what it must leave
  struct Case {
    const char* what;
    Poster post;
    /// Values set before posting
    const char* before;
    bool failed;
    const char* after;
    const char* props;
  };

  void
  check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      Vars s(n);
      s.set(c.before);
      // Propagates the starting values first, so that a failure seen later comes from the post. A
      // failed assertion leaves this function, and with it the cases that follow.
      ASSERT_NE(s.status(), SS_FAILED);
      c.post(s);
      checkRun(s, plain, c.failed, c.after, c.props);
    }
  }

  Poster
  rel(BoolOpType o) {
    // v0 existential of rank 5, v1 universal of rank 3, result v2
    return [o](Vars& s) { qrel(s, Q(0, s.v[0], 5), o, Q(1, s.v[1], 3), s.v[2]); };
  }

  TEST(QboolPost, QrelReachesTheFamilyOfItsOperation) {
    // In the expected text a minus marks a negated view, and the parentheses hold quantifier and
    // rank. Conjunction goes through De Morgan: v0 and v1 = v2 is the same as not v0 or not v1 =
    // not v2. In the last case result 0 needs v1 = 0, but v1 is universal and open.
    check({
      {"conjunction: all three negated", rel(BOT_AND), ".......", false, ".......",
       "QOr -v0(0,5) -v1(1,3) = -v2"},
      {"disjunction", rel(BOT_OR), ".......", false, ".......", "QOr v0(0,5) v1(1,3) = v2"},
      {"implication: x0 negated, with its own quantifier and rank", rel(BOT_IMP),
       ".......", false, ".......", "QOr -v0(0,5) v1(1,3) = v2"},
      {"equivalence", rel(BOT_EQV), ".......", false, ".......", "QEqv v0(0,5) v1(1,3) = v2"},
      {"exclusive or", rel(BOT_XOR), ".......", false, ".......", "QXorv v0(0,5) v1(1,3) = v2"},
      {"a failing post fails the space", rel(BOT_OR), "..0....", true, "", ""},
    });
  }

  Poster
  constant(BoolOpType o, std::vector<int> x, std::vector<int> qx,
           std::vector<int> y, std::vector<int> qy, int k) {
    return [=](Vars& s) { qclause(s, o, records(s, x, qx), records(s, y, qy), k); };
  }

  TEST(QboolPost, QclauseWithAConstantResult) {
    // With disjunction = 0 every literal must be 0, so v0 = v1 = 0 and, since y counts negated, v2
    // = 1: "001....". A universal variable may already have the value needed but may not receive
    // it. Over nothing, a disjunction is 0 and a conjunction is 1, so demanding 1 fails only for
    // the disjunction. In {0, 1, 0} the third record is dropped with its quantifier 1, which
    // leaves two literals for the binary propagator.
    check({
      {"disjunction = 1: the true clause over x and the negated y",
       constant(BOT_OR, {0, 1}, {0, 1}, {2, 3}, {0, 2}, 1), ".......", false, ".......",
       "QClauseTrue v1(1,11) | v0(0,10) ; -v3(2,13) | -v2(0,12)"},
      {"conjunction = 0: the true clause over the negated x and y",
       constant(BOT_AND, {0, 1}, {0, 1}, {2, 3}, {0, 2}, 0), ".......", false, ".......",
       "QClauseTrue -v1(1,11) | -v0(0,10) ; v3(2,13) | v2(0,12)"},
      {"disjunction = 0: x becomes 0, y becomes 1",
       constant(BOT_OR, {0, 1}, {0, 0}, {2}, {2}, 0), ".......", false, "001....", ""},
      {"disjunction = 0 over an existential x already 1",
       constant(BOT_OR, {0, 1}, {0, 0}, {2}, {0}, 0), ".1.....", true, "", ""},
      {"disjunction = 0 over a universal literal that already has the value",
       constant(BOT_OR, {0, 1}, {0, 1}, {}, {}, 0), ".0.....", false, "00.....", ""},
      {"disjunction = 0 over an open universal literal",
       constant(BOT_OR, {0, 1}, {0, 1}, {}, {}, 0), ".......", true, "", ""},
      {"conjunction = 1: x becomes 1, y becomes 0",
       constant(BOT_AND, {0, 1}, {0, 0}, {2}, {0}, 1), ".......", false, "110....", ""},
      {"conjunction = 1 over a universal literal",
       constant(BOT_AND, {0}, {0}, {2}, {1}, 1), ".......", true, "", ""},
      {"conjunction = 1 with a variable in x and in y",
       constant(BOT_AND, {0}, {0}, {0}, {0}, 1), ".......", true, "", ""},
      {"conjunction = 1 over nothing", constant(BOT_AND, {}, {}, {}, {}, 1),
       ".......", false, ".......", ""},
      {"disjunction = 1 over nothing", constant(BOT_OR, {}, {}, {}, {}, 1),
       ".......", true, "", ""},
      {"a repeated variable reaches the posts once, as its first record",
       constant(BOT_OR, {0, 1, 0}, {0, 0, 1}, {}, {}, 1), ".......", false, ".......",
       "QBinOrTrue v0(0,10) v1(0,11)"},
    });
  }

  Poster
  result(BoolOpType o, std::vector<int> x, std::vector<int> qx,
         std::vector<int> y, std::vector<int> qy) {
    // The lists are captured by copy, because the post runs after this call has returned. The
    // result is v6 in every case.
    return [=](Vars& s) { qclause(s, o, records(s, x, qx), records(s, y, qy), s.v[6]); };
  }

  TEST(QboolPost, QclauseWithAResultVariable) {
    // With v6 = 1 the literals v0, v1, not v2 and not v3 must all hold, which gives "1100..1"; the
    // complemented clause then has result 0. In the last case v1 comes first as universal and
    // later as existential, and the first record wins, so the text shows v1(1,11).
    check({
      {"disjunction: the clause with result",
       result(BOT_OR, {0, 1}, {0, 1}, {2, 3}, {0, 2}), ".......", false, ".......",
       "QClause v0(0,10) v1(1,11) ; -v2(0,12) -v3(2,13) = v6 #0"},
      {"conjunction: the clause over the negations, with the negated result",
       result(BOT_AND, {0, 1}, {0, 1}, {2, 3}, {0, 2}), ".......", false, ".......",
       "QClause -v0(0,10) -v1(1,11) ; v2(0,12) v3(2,13) = -v6 #0"},
      {"conjunction = 1: the complemented clause is false",
       result(BOT_AND, {0, 1}, {0, 0}, {2, 3}, {0, 2}), "......1", false, "1100..1", ""},
      {"conjunction = 1 over a universal literal",
       result(BOT_AND, {0, 1}, {0, 1}, {2, 3}, {0, 0}), "......1", true, "", ""},
      {"disjunction = 0: x becomes 0, y becomes 1",
       result(BOT_OR, {0, 1}, {0, 0}, {2, 3}, {0, 0}), "......0", false, "0011..0", ""},
      {"a repeated variable reaches the posts once, as its first record",
       result(BOT_OR, {1, 0, 1}, {1, 0, 0}, {2}, {0}), ".......", false, ".......",
       "QClause v0(0,10) v1(1,11) ; -v2(0,12) = v6 #0"},
    });
  }

}
