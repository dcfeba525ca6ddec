namespace Gecode { namespace Int { namespace Bool {

  template<class BVA, class BVB, class BVC>
  ExecStatus
  eqvPropagate(Space& home, Propagator& p, int same,
               BVA x0, int q0, BVB x1, int q1, BVC x2) {
    // Which literals are open selects the group of rows, their values the row
    switch ((x0.none() ? 1 : 0) | (x1.none() ? 2 : 0) | (x2.none() ? 4 : 0)) {
    case 0:
      if ((x0.val() == x1.val()) != (x2.val() == same))
        return ES_FAILED;
      break;
    case 1:
      GECODE_ME_CHECK(assignExistential(home, x0, q0, (x2.val() == same) ?
                                        x1.val() : 1 - x1.val()));
      break;
    case 2:
      GECODE_ME_CHECK(assignExistential(home, x1, q1, (x2.val() == same) ?
                                        x0.val() : 1 - x0.val()));
      break;
    case 3:
      // Both operands open: posting has applied the universal test
      return ES_FIX;
    case 4:
      GECODE_ME_CHECK(x2.eq(home, (x0.val() == x1.val()) ? same : 1 - same));
      break;
    case 5:
      // A fixed operand beside an open universal one, whatever the ranks
      if (!isUniversal(q0))
        return ES_FIX;
      GECODE_ME_CHECK(x2.zero_none(home));
      break;
    case 6:
      if (!isUniversal(q1))
        return ES_FIX;
      GECODE_ME_CHECK(x2.zero_none(home));
      break;
    default:
      // All open: not scheduled before a literal is assigned
      GECODE_NEVER;
      return ES_FIX;
    }
    return home.ES_SUBSUMED(p);
  }


  /*
   * Quantified equivalence with result
   *
   */

  template<class BVA, class BVB, class BVC>
  forceinline
  QEqv<BVA,BVB,BVC>::QEqv(Home home, BVA b0, int q0, int r0,
                          BVB b1, int q1, int r1, BVC b2)
    : BoolTernary<BVA,BVB,BVC>(home, b0, b1, b2),
      q0(q0), r0(r0), q1(q1), r1(r1) {}

  template<class BVA, class BVB, class BVC>
  forceinline
  QEqv<BVA,BVB,BVC>::QEqv(Space& home, QEqv& p)
    : BoolTernary<BVA,BVB,BVC>(home, p),
      q0(p.q0), r0(p.r0), q1(p.q1), r1(p.r1) {}

  template<class BVA, class BVB, class BVC>
  Actor*
  QEqv<BVA,BVB,BVC>::copy(Space& home) {
    return new (home) QEqv<BVA,BVB,BVC>(home, *this);
  }

  template<class BVA, class BVB, class BVC>
  size_t
  QEqv<BVA,BVB,BVC>::dispose(Space& home) {
    (void) BoolTernary<BVA,BVB,BVC>::dispose(home);
    return sizeof(*this);
  }

  template<class BVA, class BVB, class BVC>
  PropCost
  QEqv<BVA,BVB,BVC>::cost(const Space&, const ModEventDelta&) const {
    return PropCost::binary(PropCost::LO);
  }

  template<class BVA, class BVB, class BVC>
  inline ExecStatus
  QEqv<BVA,BVB,BVC>::post(Home home, BVA x0, int q0, int r0,
                          BVB x1, int q1, int r1, BVC x2) {
    // One variable: decided whatever the quantifiers
    switch (literalTest(x0, x1)) {
    case BT_SAME:
      GECODE_ME_CHECK(x2.one(home));
      return ES_OK;
    case BT_COMP:
      GECODE_ME_CHECK(x2.zero(home));
      return ES_OK;
    default:
      break;
    }
    // Quantifiers and ranks only, whatever the values
    if ((isUniversal(q0) && isUniversal(q1)) || universalInner(q0, r0, q1, r1)) {
      GECODE_ME_CHECK(x2.zero(home));
      return ES_OK;
    }
    if (x2.one())
      return QEq<BVA,BVB>::post(home, x0, q0, r0, x1, q1, r1);
    if (x2.zero())
      return QXor<BVA,BVB>::post(home, x0, q0, r0, x1, q1, r1);
    if (x0.assigned() && x1.assigned()) {
      GECODE_ME_CHECK(x2.eq(home, (x0.val() == x1.val()) ? 1 : 0));
      return ES_OK;
    }
    (void) new (home) QEqv<BVA,BVB,BVC>(home, x0, q0, r0, x1, q1, r1, x2);
    return ES_OK;
  }

  template<class BVA, class BVB, class BVC>
  ExecStatus
  QEqv<BVA,BVB,BVC>::propagate(Space& home, const ModEventDelta&) {
    return eqvPropagate(home, *this, 1, x0, q0, x1, q1, x2);
  }


  /*
   * Quantified exclusive-or with result
   *
   */

  template<class BVA, class BVB, class BVC>
  forceinline
  QXorv<BVA,BVB,BVC>::QXorv(Home home, BVA b0, int q0, int r0,
                            BVB b1, int q1, int r1, BVC b2)
    : BoolTernary<BVA,BVB,BVC>(home, b0, b1, b2),
      q0(q0), r0(r0), q1(q1), r1(r1) {}

  template<class BVA, class BVB, class BVC>
  forceinline
  QXorv<BVA,BVB,BVC>::QXorv(Space& home, QXorv& p)
    : BoolTernary<BVA,BVB,BVC>(home, p),
      q0(p.q0), r0(p.r0), q1(p.q1), r1(p.r1) {}

  template<class BVA, class BVB, class BVC>
  Actor*
  QXorv<BVA,BVB,BVC>::copy(Space& home) {
    return new (home) QXorv<BVA,BVB,BVC>(home, *this);
  }

  template<class BVA, class BVB, class BVC>
  size_t
  QXorv<BVA,BVB,BVC>::dispose(Space& home) {
    (void) BoolTernary<BVA,BVB,BVC>::dispose(home);
    return sizeof(*this);
  }

  template<class BVA, class BVB, class BVC>
  PropCost
  QXorv<BVA,BVB,BVC>::cost(const Space&, const ModEventDelta&) const {
    return PropCost::binary(PropCost::LO);
  }

  template<class BVA, class BVB, class BVC>
  inline ExecStatus
  QXorv<BVA,BVB,BVC>::post(Home home, BVA x0, int q0, int r0,
                           BVB x1, int q1, int r1, BVC x2) {
    switch (literalTest(x0, x1)) {
    case BT_SAME:
      GECODE_ME_CHECK(x2.zero(home));
      return ES_OK;
    case BT_COMP:
      GECODE_ME_CHECK(x2.one(home));
      return ES_OK;
    default:
      break;
    }
    if ((isUniversal(q0) && isUniversal(q1)) || universalInner(q0, r0, q1, r1)) {
      GECODE_ME_CHECK(x2.zero(home));
      return ES_OK;
    }
    if (x2.one())
      return QXor<BVA,BVB>::post(home, x0, q0, r0, x1, q1, r1);
    if (x2.zero())
      return QEq<BVA,BVB>::post(home, x0, q0, r0, x1, q1, r1);
    if (x0.assigned() && x1.assigned()) {
      GECODE_ME_CHECK(x2.eq(home, (x0.val() == x1.val()) ? 0 : 1));
      return ES_OK;
    }
    (void) new (home) QXorv<BVA,BVB,BVC>(home, x0, q0, r0, x1, q1, r1, x2);
    return ES_OK;
  }

  template<class BVA, class BVB, class BVC>
  ExecStatus
  QXorv<BVA,BVB,BVC>::propagate(Space& home, const ModEventDelta&) {
    return eqvPropagate(home, *this, 0, x0, q0, x1, q1, x2);
  }

}}}
