/*
 * Enforces that at least one of two quantified literals is 1. Posting settles the pairs that need
 * no propagator, then lets the rank rule act on two open literals, and creates the propagator only
 * if that rule assigns nothing. The first run after a literal is assigned then ends it.
 */
namespace Gecode { namespace Int { namespace Bool {

  template<class BVA, class BVB>
  forceinline
  QBinOrTrue<BVA,BVB>::QBinOrTrue(Home home, BVA b0, int q0, int r0,
                                  BVB b1, int q1, int r1)
    : QBoolBinary<BVA,BVB>(home, b0, q0, r0, b1, q1, r1) {}

  template<class BVA, class BVB>
  forceinline
  QBinOrTrue<BVA,BVB>::QBinOrTrue(Space& home, QBinOrTrue& p)
    : QBoolBinary<BVA,BVB>(home, p) {}

  template<class BVA, class BVB>
  forceinline
  QBinOrTrue<BVA,BVB>::QBinOrTrue(Space& home, Propagator& p,
                                  BVA b0, int q0, int r0,
                                  BVB b1, int q1, int r1)
    : QBoolBinary<BVA,BVB>(home, p, b0, q0, r0, b1, q1, r1) {}

  template<class BVA, class BVB>
  Actor*
  QBinOrTrue<BVA,BVB>::copy(Space& home) {
    return new (home) QBinOrTrue<BVA,BVB>(home, *this);
  }

  template<class BVA, class BVB>
  inline ExecStatus
  QBinOrTrue<BVA,BVB>::post(Home home, BVA x0, int q0, int r0,
                            BVB x1, int q1, int r1) {
    switch (literalTest(x0, x1)) {
    // x0 or x0 is just x0, so that one literal must be 1.
    case BT_SAME:
      GECODE_ME_CHECK(require(home, x0, q0, 1));
      return ES_OK;
    // A literal and its negation: one of them is 1 whatever value the variable takes.
    case BT_COMP:
      return ES_OK;
    default:
      break;
    }
    // With one literal 1 and the other open, no branch below applies and posting succeeds.
    if (x0.zero()) {
      GECODE_ME_CHECK(require(home, x1, q1, 1));
    } else if (x1.zero()) {
      GECODE_ME_CHECK(require(home, x0, q0, 1));
    } else if (x0.none() && x1.none()) {
      // Two universal literals can both turn out 0, and no existential choice prevents it.
      if (isUniversal(q0) && isUniversal(q1))
        return ES_FAILED;
      ModEvent me = applyRankRule(home, x0, q0, r0, x1, q1, r1);
      GECODE_ME_CHECK(me);
      if (me == ME_BOOL_NONE)
        (void) new (home) QBinOrTrue<BVA,BVB>(home, x0, q0, r0, x1, q1, r1);
    }
    return ES_OK;
  }

  template<class BVA, class BVB>
  ExecStatus
  QBinOrTrue<BVA,BVB>::propagate(Space& home, const ModEventDelta&) {
    // No quantifier test: posting left at most one universal literal, not
    // ranked after the other, and the watch of a declared universal
    // variable fails an assignment made here
    switch (tableRow(literalState(x0), literalState(x1))) {
    case tableRow(LS_ZERO, LS_ZERO):
      return ES_FAILED;
    // With x0 = 0 and x1 open, x1 becomes 1; one_none requires an unassigned view, which this row
    // guarantees.
    case tableRow(LS_ZERO, LS_OPEN):
      GECODE_ME_CHECK(x1.one_none(home));
      break;
    case tableRow(LS_OPEN, LS_ZERO):
      GECODE_ME_CHECK(x0.one_none(home));
      break;
    // The subscriptions wake the propagator only once a literal is assigned.
    case tableRow(LS_OPEN, LS_OPEN):
      GECODE_NEVER;
      return ES_FIX;
    default:
      // One literal is 1
      break;
    }
    return home.ES_SUBSUMED(*this);
  }

}}}
