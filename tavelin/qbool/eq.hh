#ifndef TAVELIN_QBOOL_EQ_HH
#define TAVELIN_QBOOL_EQ_HH

#include <gecode/int/bool.hh>

#include <tavelin/qbool/literal.hh>
#include <tavelin/qbool/base.hh>

namespace Gecode { namespace Int { namespace Bool {

  /**
   * \brief Base-class of QEq and QXor
   *
   * \a same is 1 for equality, 0 for disequality. Fails where an open
   * universal literal would have to take a value, and at posting where both
   * literals are open and universal or an open universal literal is ranked
   * after the other one.
   */
  template<class BVA, class BVB, int same>
  class QEqBase : public QBoolBinary<BVA,BVB> {
  protected:
    using QBoolBinary<BVA,BVB>::x0;
    using QBoolBinary<BVA,BVB>::x1;
    using QBoolBinary<BVA,BVB>::q0;
    using QBoolBinary<BVA,BVB>::q1;
    /// Constructor for posting over two open literals
    QEqBase(Home home, BVA b0, int q0, int r0, BVB b1, int q1, int r1);
    /// Constructor for cloning \a p
    QEqBase(Space& home, QEqBase& p);
    /// Constructor for rewriting \a p during cloning
    QEqBase(Space& home, Propagator& p,
            BVA b0, int q0, int r0, BVB b1, int q1, int r1);
    /// Value a literal must take where the other one is \a v
    static int partner(int v);
    /**
     * \brief Take every decision of posting that needs no propagator
     *
     * Sets \a create to whether the propagator must be created.
     */
    static ExecStatus decide(Home home, BVA x0, int q0, int r0,
                             BVB x1, int q1, int r1, bool& create);
  public:
    /// Perform propagation
    virtual ExecStatus propagate(Space& home, const ModEventDelta& med);
  };

  /// Quantified equality \f$x_0 = x_1\f$
  template<class BVA, class BVB>
  class QEq : public QEqBase<BVA,BVB,1> {
  protected:
    /// Constructor for posting over two open literals
    QEq(Home home, BVA b0, int q0, int r0, BVB b1, int q1, int r1);
    /// Constructor for cloning \a p
    QEq(Space& home, QEq& p);
  public:
    /// Constructor for rewriting \a p during cloning
    QEq(Space& home, Propagator& p,
        BVA b0, int q0, int r0, BVB b1, int q1, int r1);
    /// Copy propagator during cloning
    virtual Actor* copy(Space& home);
    /// Post \f$x_0 = x_1\f$ with quantifiers \a q0, \a q1 and ranks \a r0, \a r1
    static ExecStatus post(Home home, BVA x0, int q0, int r0,
                           BVB x1, int q1, int r1);
  };

  /**
   * \brief Quantified disequality \f$x_0 \neq x_1\f$
   *
   * The twin of QEq: identical literals fail, complementary ones hold.
   */
  template<class BVA, class BVB>
  class QXor : public QEqBase<BVA,BVB,0> {
  protected:
    /// Constructor for posting over two open literals
    QXor(Home home, BVA b0, int q0, int r0, BVB b1, int q1, int r1);
    /// Constructor for cloning \a p
    QXor(Space& home, QXor& p);
  public:
    /// Copy propagator during cloning
    virtual Actor* copy(Space& home);
    /// Post \f$x_0 \neq x_1\f$ with quantifiers \a q0, \a q1 and ranks \a r0, \a r1
    static ExecStatus post(Home home, BVA x0, int q0, int r0,
                           BVB x1, int q1, int r1);
  };

}}}

#include <tavelin/qbool/eq.hpp>

#endif
