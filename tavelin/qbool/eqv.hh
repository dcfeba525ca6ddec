#ifndef TAVELIN_QBOOL_EQV_HH
#define TAVELIN_QBOOL_EQV_HH

#include <gecode/int/bool.hh>

#include <tavelin/qbool/literal.hh>
#include <tavelin/qbool/base.hh>
#include <tavelin/qbool/eq.hh>

namespace Gecode { namespace Int { namespace Bool {

  /**
   * \brief Base-class of QEqv and QXorv
   *
   * \a same is the result for equal operands: 1 for equivalence, 0 for
   * exclusive-or. The result follows the operands' values; a fixed result
   * makes the equality or disequality of the operands hold, with its rules
   * on quantifiers and ranks.
   */
  template<class BVA, class BVB, class BVC, int same>
  class QEqvBase : public QBoolTernary<BVA,BVB,BVC> {
  protected:
    using QBoolTernary<BVA,BVB,BVC>::x0;
    using QBoolTernary<BVA,BVB,BVC>::x1;
    using QBoolTernary<BVA,BVB,BVC>::x2;
    using QBoolTernary<BVA,BVB,BVC>::q0;
    using QBoolTernary<BVA,BVB,BVC>::r0;
    using QBoolTernary<BVA,BVB,BVC>::q1;
    using QBoolTernary<BVA,BVB,BVC>::r1;
    /// Constructor for posting
    QEqvBase(Home home, BVA b0, int q0, int r0, BVB b1, int q1, int r1,
             BVC b2);
    /// Constructor for cloning \a p
    QEqvBase(Space& home, QEqvBase& p);
    /**
     * \brief Take every decision of posting that needs no propagator
     *
     * Leaves \a x2 open exactly where the propagator must be created.
     */
    static ExecStatus decide(Home home, BVA x0, int q0, int r0,
                             BVB x1, int q1, int r1, BVC x2);
  public:
    /// Perform propagation
    virtual ExecStatus propagate(Space& home, const ModEventDelta& med);
  };

  /**
   * \brief Quantified equivalence with result \f$(x_0 \Leftrightarrow x_1) = x_2\f$
   *
   * The result \a x2 carries no quantifier or rank.
   */
  template<class BVA, class BVB, class BVC>
  class QEqv : public QEqvBase<BVA,BVB,BVC,1> {
  protected:
    /// Constructor for posting
    QEqv(Home home, BVA b0, int q0, int r0, BVB b1, int q1, int r1, BVC b2);
    /// Constructor for cloning \a p
    QEqv(Space& home, QEqv& p);
  public:
    /// Copy propagator during cloning
    virtual Actor* copy(Space& home);
    /// Post \f$(x_0 \Leftrightarrow x_1) = x_2\f$ with quantifiers \a q0, \a q1 and ranks \a r0, \a r1
    static ExecStatus post(Home home, BVA x0, int q0, int r0,
                           BVB x1, int q1, int r1, BVC x2);
  };

  /**
   * \brief Quantified exclusive-or with result \f$(x_0 \oplus x_1) = x_2\f$
   *
   * The twin of QEqv: the same rules on quantifiers and ranks, the
   * complementary truth table.
   */
  template<class BVA, class BVB, class BVC>
  class QXorv : public QEqvBase<BVA,BVB,BVC,0> {
  protected:
    /// Constructor for posting
    QXorv(Home home, BVA b0, int q0, int r0, BVB b1, int q1, int r1, BVC b2);
    /// Constructor for cloning \a p
    QXorv(Space& home, QXorv& p);
  public:
    /// Copy propagator during cloning
    virtual Actor* copy(Space& home);
    /// Post \f$(x_0 \oplus x_1) = x_2\f$ with quantifiers \a q0, \a q1 and ranks \a r0, \a r1
    static ExecStatus post(Home home, BVA x0, int q0, int r0,
                           BVB x1, int q1, int r1, BVC x2);
  };

}}}

#include <tavelin/qbool/eqv.hpp>

#endif
