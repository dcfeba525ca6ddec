namespace Gecode { namespace Int { namespace Bool {

  /*
   * Quantified equality
   *
   */

  template<class BVA, class BVB>
  forceinline
  QEq<BVA,BVB>::QEq(Home home, BVA b0, int q0, int r0,
                    BVB b1, int q1, int r1)
    : QBoolBinary<BVA,BVB>(home, b0, q0, r0, b1, q1, r1) {}

  template<class BVA, class BVB>
  forceinline
  QEq<BVA,BVB>::QEq(Space& home, QEq& p)
    : QBoolBinary<BVA,BVB>(home, p) {}

  template<class BVA, class BVB>
  forceinline
  QEq<BVA,BVB>::QEq(Space& home, Propagator& p,
                    BVA b0, int q0, int r0, BVB b1, int q1, int r1)
    : QBoolBinary<BVA,BVB>(home, p, b0, q0, r0, b1, q1, r1) {}

  template<class BVA, class BVB>
  Actor*
  QEq<BVA,BVB>::copy(Space& home) {
    return new (home) QEq<BVA,BVB>(home, *this);
  }

  template<class BVA, class BVB>
  inline ExecStatus
  QEq<BVA,BVB>::post(Home home, BVA x0, int q0, int r0,
                     BVB x1, int q1, int r1) {
    switch (literalTest(x0, x1)) {
    case BT_SAME: return ES_OK;
    case BT_COMP: return ES_FAILED;
    default: break;
    }
    // Quantifiers and ranks first: they rule the constraint out whatever
    // the literals' states
    if ((isUniversal(q0) && isUniversal(q1)) || universalInner(q0, r0, q1, r1))
      return ES_FAILED;
    // The literal that would take the value is tested before its own state
    if (x0.assigned()) {
      GECODE_ME_CHECK(assignExistential(home, x1, q1, x0.val()));
    } else if (x1.assigned()) {
      GECODE_ME_CHECK(assignExistential(home, x0, q0, x1.val()));
    } else {
      (void) new (home) QEq<BVA,BVB>(home, x0, q0, r0, x1, q1, r1);
    }
    return ES_OK;
  }

  template<class BVA, class BVB>
  ExecStatus
  QEq<BVA,BVB>::propagate(Space& home, const ModEventDelta&) {
    switch (tableRow(literalState(x0), literalState(x1))) {
    case tableRow(LS_ZERO, LS_ZERO):
    case tableRow(LS_ONE,  LS_ONE):
      break;
    case tableRow(LS_ZERO, LS_ONE):
    case tableRow(LS_ONE,  LS_ZERO):
      return ES_FAILED;
    case tableRow(LS_ZERO, LS_OPEN):
    case tableRow(LS_ONE,  LS_OPEN):
      GECODE_ME_CHECK(assignExistential(home, x1, q1, x0.val()));
      break;
    case tableRow(LS_OPEN, LS_ZERO):
    case tableRow(LS_OPEN, LS_ONE):
      GECODE_ME_CHECK(assignExistential(home, x0, q0, x1.val()));
      break;
    default:
      // Both open: not scheduled before a literal is assigned
      GECODE_NEVER;
      return ES_FIX;
    }
    return home.ES_SUBSUMED(*this);
  }


  /*
   * Quantified disequality
   *
   */

  template<class BVA, class BVB>
  forceinline
  QXor<BVA,BVB>::QXor(Home home, BVA b0, int q0, int r0,
                      BVB b1, int q1, int r1)
    : QBoolBinary<BVA,BVB>(home, b0, q0, r0, b1, q1, r1) {}

  template<class BVA, class BVB>
  forceinline
  QXor<BVA,BVB>::QXor(Space& home, QXor& p)
    : QBoolBinary<BVA,BVB>(home, p) {}

  template<class BVA, class BVB>
  Actor*
  QXor<BVA,BVB>::copy(Space& home) {
    return new (home) QXor<BVA,BVB>(home, *this);
  }

  template<class BVA, class BVB>
  inline ExecStatus
  QXor<BVA,BVB>::post(Home home, BVA x0, int q0, int r0,
                      BVB x1, int q1, int r1) {
    switch (literalTest(x0, x1)) {
    case BT_SAME: return ES_FAILED;
    case BT_COMP: return ES_OK;
    default: break;
    }
    if ((isUniversal(q0) && isUniversal(q1)) || universalInner(q0, r0, q1, r1))
      return ES_FAILED;
    if (x0.assigned()) {
      GECODE_ME_CHECK(assignExistential(home, x1, q1, 1 - x0.val()));
    } else if (x1.assigned()) {
      GECODE_ME_CHECK(assignExistential(home, x0, q0, 1 - x1.val()));
    } else {
      (void) new (home) QXor<BVA,BVB>(home, x0, q0, r0, x1, q1, r1);
    }
    return ES_OK;
  }

  template<class BVA, class BVB>
  ExecStatus
  QXor<BVA,BVB>::propagate(Space& home, const ModEventDelta&) {
    switch (tableRow(literalState(x0), literalState(x1))) {
    case tableRow(LS_ZERO, LS_ONE):
    case tableRow(LS_ONE,  LS_ZERO):
      break;
    case tableRow(LS_ZERO, LS_ZERO):
    case tableRow(LS_ONE,  LS_ONE):
      return ES_FAILED;
    case tableRow(LS_ZERO, LS_OPEN):
    case tableRow(LS_ONE,  LS_OPEN):
      GECODE_ME_CHECK(assignExistential(home, x1, q1, 1 - x0.val()));
      break;
    case tableRow(LS_OPEN, LS_ZERO):
    case tableRow(LS_OPEN, LS_ONE):
      GECODE_ME_CHECK(assignExistential(home, x0, q0, 1 - x1.val()));
      break;
    default:
      GECODE_NEVER;
      return ES_FIX;
    }
    return home.ES_SUBSUMED(*this);
  }

}}}
