/*
 * Ties a result literal x2 to whether two quantified operands agree, with same giving the result
 * for equal operands. Posting lets decide settle what it can, handing a fixed result to QEq or
 * QXor, and creates a propagator if x2 is still open. From then on propagate computes the result
 * from the operands, or an operand from the result and the other operand. Quantifiers and ranks
 * restrict the operands once the result is fixed, and never the result itself.
 */
namespace Gecode { namespace Int { namespace Bool {

  /*
   * Quantified equivalence and exclusive-or with result
   *
   */

  template<class BVA, class BVB, class BVC, int same>
  forceinline
  QEqvBase<BVA,BVB,BVC,same>::QEqvBase(Home home, BVA b0, int q0, int r0,
                                       BVB b1, int q1, int r1, BVC b2)
    : QBoolTernary<BVA,BVB,BVC>(home, b0, q0, r0, b1, q1, r1, b2) {}

  template<class BVA, class BVB, class BVC, int same>
  forceinline
  QEqvBase<BVA,BVB,BVC,same>::QEqvBase(Space& home, QEqvBase& p)
    : QBoolTernary<BVA,BVB,BVC>(home, p) {}

  template<class BVA, class BVB, class BVC, int same>
  inline ExecStatus
  QEqvBase<BVA,BVB,BVC,same>::decide(Home home, BVA x0, int q0, int r0,
                                     BVB x1, int q1, int r1, BVC x2) {
    // One variable: decided whatever the quantifiers
    switch (literalTest(x0, x1)) {
    // With one variable on both sides the result is known while the operands stay open, so even a
    // universal operand is left unassigned.
    case BT_SAME:
      GECODE_ME_CHECK(x2.eq(home, same));
      return ES_OK;
    case BT_COMP:
      GECODE_ME_CHECK(x2.eq(home, 1 - same));
      return ES_OK;
    default:
      break;
    }
    // For exclusive-or, same is 0, so a result of 1 differs from it and posts QXor. Since x2 is
    // assigned, the caller adds no second propagator.
    if (x2.assigned())
      return (x2.val() == same) ?
        QEq<BVA,BVB>::post(home, x0, q0, r0, x1, q1, r1) :
        QXor<BVA,BVB>::post(home, x0, q0, r0, x1, q1, r1);
    // If an operand is open, x2 stays open too, and two open universal operands are accepted for
    // now: they clash only when the result becomes fixed.
    if (x0.assigned() && x1.assigned())
      GECODE_ME_CHECK(x2.eq(home, (x0.val() == x1.val()) ? same : 1 - same));
    return ES_OK;
  }

  // The selector adds 1 for an open x0, 2 for an open x1 and 4 for an open x2. With x0 and x2 open
  // it is 1 + 4 = 5, so the propagator waits.
  template<class BVA, class BVB, class BVC, int same>
  ExecStatus
  QEqvBase<BVA,BVB,BVC,same>::propagate(Space& home, const ModEventDelta&) {
    // Which literals are open selects the group of rows, their values the row
    switch ((x0.none() ? 1 : 0) | (x1.none() ? 2 : 0) | (x2.none() ? 4 : 0)) {
    // Operands must agree exactly when the result equals same. For exclusive-or, operands 1 and 0
    // with result 1 make both comparisons false, so the row holds.
    case 0:
      if ((x0.val() == x1.val()) != (x2.val() == same))
        return ES_FAILED;
      break;
    // For exclusive-or with x2 at 1 and x1 at 1, the result differs from same, so x0 must be 1 - 1
    // = 0. An open universal x0 fails instead.
    case 1:
      GECODE_ME_CHECK(require(home, x0, q0, (x2.val() == same) ?
                                        x1.val() : 1 - x1.val()));
      break;
    case 2:
      GECODE_ME_CHECK(require(home, x1, q1, (x2.val() == same) ?
                                        x0.val() : 1 - x0.val()));
      break;
    case 3:
      // Both operands open beside a fixed result: the rules of the
      // equality or disequality that must hold
      if ((isUniversal(q0) && isUniversal(q1)) || universalInner(q0, r0, q1, r1))
        return ES_FAILED;
      // The propagator stays, and the next operand to be assigned leads to case 1 or 2.
      return ES_FIX;
    case 4:
      GECODE_ME_CHECK(x2.eq(home, (x0.val() == x1.val()) ? same : 1 - same));
      break;
    case 5:
    case 6:
      // The result waits for the open operand, whatever its quantifier
      return ES_FIX;
    default:
      // All open: not scheduled before a literal is assigned
      GECODE_NEVER;
      return ES_FIX;
    }
    // All three literals are assigned on this path, whereas the waiting cases return earlier and
    // keep the propagator alive.
    return home.ES_SUBSUMED(*this);
  }


  /*
   * Quantified equivalence with result
   *
   */

  template<class BVA, class BVB, class BVC>
  forceinline
  QEqv<BVA,BVB,BVC>::QEqv(Home home, BVA b0, int q0, int r0,
                          BVB b1, int q1, int r1, BVC b2)
    : QEqvBase<BVA,BVB,BVC,1>(home, b0, q0, r0, b1, q1, r1, b2) {}

  template<class BVA, class BVB, class BVC>
  forceinline
  QEqv<BVA,BVB,BVC>::QEqv(Space& home, QEqv& p)
    : QEqvBase<BVA,BVB,BVC,1>(home, p) {}

  template<class BVA, class BVB, class BVC>
  Actor*
  QEqv<BVA,BVB,BVC>::copy(Space& home) {
    return new (home) QEqv<BVA,BVB,BVC>(home, *this);
  }

  template<class BVA, class BVB, class BVC>
  inline ExecStatus
  QEqv<BVA,BVB,BVC>::post(Home home, BVA x0, int q0, int r0,
                          BVB x1, int q1, int r1, BVC x2) {
    GECODE_ES_CHECK((QEqvBase<BVA,BVB,BVC,1>::decide(home, x0, q0, r0,
                                                      x1, q1, r1, x2)));
    // x2 is passed by value, but a view refers to its variable, so an assignment made inside
    // decide shows here. An open x2 is thus the signal to create the propagator.
    if (x2.none())
      (void) new (home) QEqv<BVA,BVB,BVC>(home, x0, q0, r0, x1, q1, r1, x2);
    return ES_OK;
  }


  /*
   * Quantified exclusive-or with result
   *
   */

  template<class BVA, class BVB, class BVC>
  forceinline
  QXorv<BVA,BVB,BVC>::QXorv(Home home, BVA b0, int q0, int r0,
                            BVB b1, int q1, int r1, BVC b2)
    : QEqvBase<BVA,BVB,BVC,0>(home, b0, q0, r0, b1, q1, r1, b2) {}

  template<class BVA, class BVB, class BVC>
  forceinline
  QXorv<BVA,BVB,BVC>::QXorv(Space& home, QXorv& p)
    : QEqvBase<BVA,BVB,BVC,0>(home, p) {}

  template<class BVA, class BVB, class BVC>
  Actor*
  QXorv<BVA,BVB,BVC>::copy(Space& home) {
    return new (home) QXorv<BVA,BVB,BVC>(home, *this);
  }

  template<class BVA, class BVB, class BVC>
  inline ExecStatus
  QXorv<BVA,BVB,BVC>::post(Home home, BVA x0, int q0, int r0,
                           BVB x1, int q1, int r1, BVC x2) {
    // The 0 makes equal operands give result 0, so identical literals fix x2 to 0 and
    // complementary ones fix it to 1.
    GECODE_ES_CHECK((QEqvBase<BVA,BVB,BVC,0>::decide(home, x0, q0, r0,
                                                      x1, q1, r1, x2)));
    if (x2.none())
      (void) new (home) QXorv<BVA,BVB,BVC>(home, x0, q0, r0, x1, q1, r1, x2);
    return ES_OK;
  }

}}}
