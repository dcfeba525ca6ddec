#ifndef TAVELIN_QBOOL_OR_HH
#define TAVELIN_QBOOL_OR_HH

#include <gecode/int/bool.hh>

#include <tavelin/qbool/literal.hh>
#include <tavelin/qbool/base.hh>
#include <tavelin/qbool/eq.hh>
#include <tavelin/qbool/bin-or-true.hh>

namespace Gecode { namespace Int { namespace Bool {

  /**
   * \brief Quantified disjunction with result \f$(x_0 \lor x_1) = x_2\f$
   *
   * The result \a x2 carries no quantifier or rank and follows the
   * operands' values. Fails where an open universal operand would have to
   * take a value, and applies the rank rule when the result is 1. A copy
   * becomes a true binary disjunction or an equality where the values allow.
   */
  template<class BVA, class BVB, class BVC>
  class QOr : public QBoolTernary<BVA,BVB,BVC> {
  protected:
    using QBoolTernary<BVA,BVB,BVC>::x0;
    using QBoolTernary<BVA,BVB,BVC>::x1;
    using QBoolTernary<BVA,BVB,BVC>::x2;
    using QBoolTernary<BVA,BVB,BVC>::q0;
    using QBoolTernary<BVA,BVB,BVC>::r0;
    using QBoolTernary<BVA,BVB,BVC>::q1;
    using QBoolTernary<BVA,BVB,BVC>::r1;
    /// Constructor for posting
    QOr(Home home, BVA b0, int q0, int r0, BVB b1, int q1, int r1, BVC b2);
    /// Constructor for cloning \a p
    QOr(Space& home, QOr& p);
  public:
    /// Copy propagator during cloning, simplified where the values allow
    virtual Actor* copy(Space& home);
    /// Perform propagation
    virtual ExecStatus propagate(Space& home, const ModEventDelta& med);
    /// Post \f$(x_0 \lor x_1) = x_2\f$ with quantifiers \a q0, \a q1 and ranks \a r0, \a r1
    static ExecStatus post(Home home, BVA x0, int q0, int r0,
                           BVB x1, int q1, int r1, BVC x2);
  };

}}}

#include <tavelin/qbool/or.hpp>

#endif
