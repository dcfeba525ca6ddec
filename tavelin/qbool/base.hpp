/*
 * Adds a quantifier and a rank per operand to Gecode's two-view and three-view Boolean propagator
 * bases, which keep the views and their subscriptions. Posting or rewriting sets these integers
 * and cloning copies them; nothing here interprets or changes them.
 */
namespace Gecode { namespace Int { namespace Bool {

  /*
   * Binary propagators over quantified literals
   *
   */

  template<class BVA, class BVB>
  forceinline
  QBoolBinary<BVA,BVB>::QBoolBinary(Home home, BVA b0, int q0, int r0,
                                    BVB b1, int q1, int r1)
    : BoolBinary<BVA,BVB>(home, b0, b1), q0(q0), r0(r0), q1(q1), r1(r1) {}

  template<class BVA, class BVB>
  forceinline
  QBoolBinary<BVA,BVB>::QBoolBinary(Space& home, QBoolBinary& p)
    : BoolBinary<BVA,BVB>(home, p), q0(p.q0), r0(p.r0), q1(p.q1), r1(p.r1) {}

  // Builds this propagator in the clone in place of p, which may be of another class, so the views
  // and their integers come as arguments and are not read from p.
  template<class BVA, class BVB>
  forceinline
  QBoolBinary<BVA,BVB>::QBoolBinary(Space& home, Propagator& p,
                                    BVA b0, int q0, int r0,
                                    BVB b1, int q1, int r1)
    : BoolBinary<BVA,BVB>(home, p, b0, b1),
      q0(q0), r0(r0), q1(q1), r1(r1) {}

  template<class BVA, class BVB>
  size_t
  QBoolBinary<BVA,BVB>::dispose(Space& home) {
    (void) BoolBinary<BVA,BVB>::dispose(home);
    // The integers need no release, and a subclass without fields of its own can inherit this
    // size.
    return sizeof(*this);
  }

  template<class BVA, class BVB>
  PropCost
  QBoolBinary<BVA,BVB>::cost(const Space&, const ModEventDelta&) const {
    return PropCost::binary(PropCost::LO);
  }


  /*
   * Ternary propagators over quantified operands
   *
   */

  template<class BVA, class BVB, class BVC>
  forceinline
  QBoolTernary<BVA,BVB,BVC>::QBoolTernary(Home home, BVA b0, int q0, int r0,
                                          BVB b1, int q1, int r1, BVC b2)
    : BoolTernary<BVA,BVB,BVC>(home, b0, b1, b2),
      q0(q0), r0(r0), q1(q1), r1(r1) {}

  template<class BVA, class BVB, class BVC>
  forceinline
  QBoolTernary<BVA,BVB,BVC>::QBoolTernary(Space& home, QBoolTernary& p)
    : BoolTernary<BVA,BVB,BVC>(home, p),
      q0(p.q0), r0(p.r0), q1(p.q1), r1(p.r1) {}

  template<class BVA, class BVB, class BVC>
  size_t
  QBoolTernary<BVA,BVB,BVC>::dispose(Space& home) {
    (void) BoolTernary<BVA,BVB,BVC>::dispose(home);
    // A subclass that adds fields has to return its own size.
    return sizeof(*this);
  }

}}}
