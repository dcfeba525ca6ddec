/*
 * Keeps a result literal equal to the disjunction of two quantified literals. Posting settles or
 * rewrites each case with an assigned literal or with operands over one variable, so a new
 * propagator starts with all three literals open. Propagation looks up the three states as one row
 * of a table and fails, ends the propagator or leaves it waiting. Copying turns the waiting states
 * that have an assigned literal into a smaller propagator.
 */
namespace Gecode { namespace Int { namespace Bool {

  template<class BVA, class BVB, class BVC>
  forceinline
  QOr<BVA,BVB,BVC>::QOr(Home home, BVA b0, int q0, int r0,
                        BVB b1, int q1, int r1, BVC b2)
    : QBoolTernary<BVA,BVB,BVC>(home, b0, q0, r0, b1, q1, r1, b2) {}

  template<class BVA, class BVB, class BVC>
  forceinline
  QOr<BVA,BVB,BVC>::QOr(Space& home, QOr& p)
    : QBoolTernary<BVA,BVB,BVC>(home, p) {}

  template<class BVA, class BVB, class BVC>
  Actor*
  QOr<BVA,BVB,BVC>::copy(Space& home) {
    if (x2.one())
      return new (home) QBinOrTrue<BVA,BVB>(home, *this,
                                            x0, q0, r0, x1, q1, r1);
    // With x0 at 0 the constraint is just x1 = x2, so the clone needs only the quantifier and rank
    // of x1.
    if (x0.zero())
      return new (home) QEq<BVB,BVC>(home, *this, x1, q1, r1,
                                     x2, resultQuantifier, resultRank);
    if (x1.zero())
      return new (home) QEq<BVA,BVC>(home, *this, x0, q0, r0,
                                     x2, resultQuantifier, resultRank);
    return new (home) QOr<BVA,BVB,BVC>(home, *this);
  }

  template<class BVA, class BVB, class BVC>
  inline ExecStatus
  QOr<BVA,BVB,BVC>::post(Home home, BVA x0, int q0, int r0,
                         BVB x1, int q1, int r1, BVC x2) {
    if (x2.one())
      return QBinOrTrue<BVA,BVB>::post(home, x0, q0, r0, x1, q1, r1);
    if (x2.zero()) {
      // The disjunction is 0 only if both operands are, so an open universal operand makes posting
      // fail.
      GECODE_ME_CHECK(require(home, x0, q0, 0));
      GECODE_ME_CHECK(require(home, x1, q1, 0));
      return ES_OK;
    }
    switch (literalTest(x0, x1)) {
    case BT_SAME:
      return QEq<BVA,BVC>::post(home, x0, q0, r0,
                                x2, resultQuantifier, resultRank);
    case BT_COMP:
      // A literal or its complement holds, whatever the quantifier
      GECODE_ME_CHECK(x2.one_none(home));
      return ES_OK;
    default:
      break;
    }
    // An operand that is 0 leaves the result to follow the other one, even
    // a universal one
    if (x0.one() || x1.one()) {
      GECODE_ME_CHECK(x2.one_none(home));
    } else if (x0.zero()) {
      return QEq<BVB,BVC>::post(home, x1, q1, r1,
                                x2, resultQuantifier, resultRank);
    } else if (x1.zero()) {
      return QEq<BVA,BVC>::post(home, x0, q0, r0,
                                x2, resultQuantifier, resultRank);
    } else {
      // The result waits for the operands, whatever their quantifiers
      (void) new (home) QOr<BVA,BVB,BVC>(home, x0, q0, r0, x1, q1, r1, x2);
    }
    return ES_OK;
  }

  template<class BVA, class BVB, class BVC>
  ExecStatus
  QOr<BVA,BVB,BVC>::propagate(Space& home, const ModEventDelta&) {
    switch (tableRow(literalState(x0), literalState(x1), literalState(x2))) {
    case tableRow(LS_ZERO, LS_ZERO, LS_ZERO):
    case tableRow(LS_ZERO, LS_ONE,  LS_ONE):
    case tableRow(LS_OPEN, LS_ONE,  LS_ONE):
    case tableRow(LS_ONE,  LS_ZERO, LS_ONE):
    case tableRow(LS_ONE,  LS_OPEN, LS_ONE):
    case tableRow(LS_ONE,  LS_ONE,  LS_ONE):
      break;
    case tableRow(LS_ZERO, LS_ZERO, LS_ONE):
    case tableRow(LS_ZERO, LS_ONE,  LS_ZERO):
    case tableRow(LS_OPEN, LS_ONE,  LS_ZERO):
    case tableRow(LS_ONE,  LS_ZERO, LS_ZERO):
    case tableRow(LS_ONE,  LS_OPEN, LS_ZERO):
    case tableRow(LS_ONE,  LS_ONE,  LS_ZERO):
      return ES_FAILED;
    case tableRow(LS_ZERO, LS_ZERO, LS_OPEN):
      GECODE_ME_CHECK(x2.zero_none(home));
      break;
    // One operand at 1 fixes the result, so the other may stay open, even when it is universal.
    case tableRow(LS_ZERO, LS_ONE,  LS_OPEN):
    case tableRow(LS_OPEN, LS_ONE,  LS_OPEN):
    case tableRow(LS_ONE,  LS_ZERO, LS_OPEN):
    case tableRow(LS_ONE,  LS_OPEN, LS_OPEN):
    case tableRow(LS_ONE,  LS_ONE,  LS_OPEN):
      GECODE_ME_CHECK(x2.one_none(home));
      break;
    // With x0 at 0, x1 must take the value of the result: for the row 0, open, 1 an existential x1
    // becomes 1 and a universal one fails.
    case tableRow(LS_ZERO, LS_OPEN, LS_ZERO):
    case tableRow(LS_ZERO, LS_OPEN, LS_ONE):
      GECODE_ME_CHECK(require(home, x1, q1, x2.val()));
      break;
    case tableRow(LS_OPEN, LS_ZERO, LS_ZERO):
    case tableRow(LS_OPEN, LS_ZERO, LS_ONE):
      GECODE_ME_CHECK(require(home, x0, q0, x2.val()));
      break;
    // If x1 and x2 are the same literal, the equality already holds; complements can never agree.
    // Otherwise the propagator waits, and a copy made meanwhile becomes a QEq.
    case tableRow(LS_ZERO, LS_OPEN, LS_OPEN):
      // The result follows x1, whatever its quantifier
      switch (literalTest(x1, x2)) {
      case BT_SAME: break;
      case BT_COMP: return ES_FAILED;
      default: return ES_FIX;
      }
      break;
    case tableRow(LS_OPEN, LS_ZERO, LS_OPEN):
      switch (literalTest(x0, x2)) {
      case BT_SAME: break;
      case BT_COMP: return ES_FAILED;
      default: return ES_FIX;
      }
      break;
    case tableRow(LS_OPEN, LS_OPEN, LS_ZERO):
      // Both operands would have to be 0, which an open universal one rules out; the test comes
      // before either is changed.
      if (isUniversal(q0) || isUniversal(q1))
        return ES_FAILED;
      GECODE_ME_CHECK(x0.zero_none(home));
      // x1 is still open after x0 was set, since posting creates no propagator for two operands
      // over one variable.
      GECODE_ME_CHECK(x1.zero_none(home));
      break;
    case tableRow(LS_OPEN, LS_OPEN, LS_ONE): {
      if (isUniversal(q0) && isUniversal(q1))
        return ES_FAILED;
      // Only one operand is universal, so the one set here is existential
      ModEvent me = applyRankRule(home, x0, q0, r0, x1, q1, r1);
      // A failure must leave here, or it would reach the break and be reported as subsumed.
      // ME_BOOL_NONE means that no operand was set, so the propagator has to stay.
      GECODE_ME_CHECK(me);
      if (me == ME_BOOL_NONE)
        return ES_FIX;
      break;
    }
    default:
      // All open: not scheduled before a literal is assigned
      GECODE_NEVER;
      return ES_FIX;
    }
    return home.ES_SUBSUMED(*this);
  }

}}}
