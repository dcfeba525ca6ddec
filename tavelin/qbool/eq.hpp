/*
 * Posts and propagates the relation that two quantified Boolean literals are equal, or that they
 * differ, with the template parameter same picking the relation. Posting first runs decide, which
 * settles or fails the pair where it can and otherwise asks post to create a propagator. Once a
 * literal is assigned, propagate fixes or checks the other one and the propagator ends. Ranks
 * matter at posting alone, so propagation looks at quantifiers and values.
 */
namespace Gecode { namespace Int { namespace Bool {

  /*
   * Quantified equality and disequality
   *
   */

  template<class BVA, class BVB, int same>
  forceinline
  QEqBase<BVA,BVB,same>::QEqBase(Home home, BVA b0, int q0, int r0,
                                 BVB b1, int q1, int r1)
    : QBoolBinary<BVA,BVB>(home, b0, q0, r0, b1, q1, r1) {}

  template<class BVA, class BVB, int same>
  forceinline
  QEqBase<BVA,BVB,same>::QEqBase(Space& home, QEqBase& p)
    : QBoolBinary<BVA,BVB>(home, p) {}

  template<class BVA, class BVB, int same>
  forceinline
  QEqBase<BVA,BVB,same>::QEqBase(Space& home, Propagator& p,
                                 BVA b0, int q0, int r0,
                                 BVB b1, int q1, int r1)
    : QBoolBinary<BVA,BVB>(home, p, b0, q0, r0, b1, q1, r1) {}

  template<class BVA, class BVB, int same>
  forceinline int
  QEqBase<BVA,BVB,same>::partner(int v) {
    // With same 0, a literal at 1 needs its partner at 0, as 1 - 1 = 0.
    return (same == 1) ? v : 1 - v;
  }

  template<class BVA, class BVB, int same>
  inline ExecStatus
  QEqBase<BVA,BVB,same>::decide(Home home, BVA x0, int q0, int r0,
                                BVB x1, int q1, int r1, bool& create) {
    create = false;
    // This test must come before the quantifier rules: a universal variable still equals itself,
    // yet the rule for two open universal literals would fail it.
    switch (literalTest(x0, x1)) {
    case BT_SAME: return (same == 1) ? ES_OK : ES_FAILED;
    case BT_COMP: return (same == 1) ? ES_FAILED : ES_OK;
    default: break;
    }
    // If both literals are assigned, this branch covers that too, as require then just compares x1
    // with the needed value.
    if (x0.assigned()) {
      GECODE_ME_CHECK(require(home, x1, q1, partner(x0.val())));
    } else if (x1.assigned()) {
      // For open literals, an existential x0 of rank 1 and a universal x1 of rank 2 fail. With the
      // ranks swapped, x0 can answer x1, so a propagator is created.
      GECODE_ME_CHECK(require(home, x0, q0, partner(x1.val())));
    } else if ((isUniversal(q0) && isUniversal(q1)) ||
               universalInner(q0, r0, q1, r1)) {
      // The universal player sets the literal chosen last against the other
      return ES_FAILED;
    } else {
      create = true;
    }
    return ES_OK;
  }

  template<class BVA, class BVB, int same>
  ExecStatus
  QEqBase<BVA,BVB,same>::propagate(Space& home, const ModEventDelta&) {
    // A row is 3 * s0 + s1: x0 at 1 and x1 open give 3 * 1 + 2 = 5, which requires x1 to be
    // partner(1).
    switch (tableRow(literalState(x0), literalState(x1))) {
    case tableRow(LS_ZERO, LS_ZERO):
    case tableRow(LS_ZERO, LS_ONE):
    case tableRow(LS_ONE,  LS_ZERO):
    case tableRow(LS_ONE,  LS_ONE):
      if (x1.val() != partner(x0.val()))
        return ES_FAILED;
      break;
    case tableRow(LS_ZERO, LS_OPEN):
    case tableRow(LS_ONE,  LS_OPEN):
      GECODE_ME_CHECK(require(home, x1, q1, partner(x0.val())));
      break;
    case tableRow(LS_OPEN, LS_ZERO):
    case tableRow(LS_OPEN, LS_ONE):
      GECODE_ME_CHECK(require(home, x0, q0, partner(x1.val())));
      break;
    default:
      // Both open: not scheduled before a literal is assigned
      GECODE_NEVER;
      return ES_FIX;
    }
    // Both literals are assigned here, so nothing is left to watch. This call disposes the
    // propagator, so no member may be used after it.
    return home.ES_SUBSUMED(*this);
  }


  /*
   * Quantified equality
   *
   */

  template<class BVA, class BVB>
  forceinline
  QEq<BVA,BVB>::QEq(Home home, BVA b0, int q0, int r0,
                    BVB b1, int q1, int r1)
    : QEqBase<BVA,BVB,1>(home, b0, q0, r0, b1, q1, r1) {}

  template<class BVA, class BVB>
  forceinline
  QEq<BVA,BVB>::QEq(Space& home, QEq& p)
    : QEqBase<BVA,BVB,1>(home, p) {}

  // As p may be a propagator of another class, the literals, quantifiers and ranks are passed in
  // rather than read from p.
  template<class BVA, class BVB>
  forceinline
  QEq<BVA,BVB>::QEq(Space& home, Propagator& p,
                    BVA b0, int q0, int r0, BVB b1, int q1, int r1)
    : QEqBase<BVA,BVB,1>(home, p, b0, q0, r0, b1, q1, r1) {}

  template<class BVA, class BVB>
  Actor*
  QEq<BVA,BVB>::copy(Space& home) {
    return new (home) QEq<BVA,BVB>(home, *this);
  }

  template<class BVA, class BVB>
  inline ExecStatus
  QEq<BVA,BVB>::post(Home home, BVA x0, int q0, int r0,
                     BVB x1, int q1, int r1) {
    bool create;
    // The extra parentheses stop the commas between the template arguments from splitting the
    // macro's argument.
    GECODE_ES_CHECK((QEqBase<BVA,BVB,1>::decide(home, x0, q0, r0,
                                                 x1, q1, r1, create)));
    if (create)
      (void) new (home) QEq<BVA,BVB>(home, x0, q0, r0, x1, q1, r1);
    return ES_OK;
  }


  /*
   * Quantified disequality
   *
   */

  template<class BVA, class BVB>
  forceinline
  QXor<BVA,BVB>::QXor(Home home, BVA b0, int q0, int r0,
                      BVB b1, int q1, int r1)
    : QEqBase<BVA,BVB,0>(home, b0, q0, r0, b1, q1, r1) {}

  template<class BVA, class BVB>
  forceinline
  QXor<BVA,BVB>::QXor(Space& home, QXor& p)
    : QEqBase<BVA,BVB,0>(home, p) {}

  template<class BVA, class BVB>
  Actor*
  QXor<BVA,BVB>::copy(Space& home) {
    return new (home) QXor<BVA,BVB>(home, *this);
  }

  template<class BVA, class BVB>
  inline ExecStatus
  QXor<BVA,BVB>::post(Home home, BVA x0, int q0, int r0,
                      BVB x1, int q1, int r1) {
    bool create;
    GECODE_ES_CHECK((QEqBase<BVA,BVB,0>::decide(home, x0, q0, r0,
                                                 x1, q1, r1, create)));
    // With x0 at 1 and x1 open and existential, decide has already set x1 to 0 and create is
    // false.
    if (create)
      (void) new (home) QXor<BVA,BVB>(home, x0, q0, r0, x1, q1, r1);
    return ES_OK;
  }

}}}
