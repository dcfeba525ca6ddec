#ifndef TAVELIN_QBOOL_BASE_HH
#define TAVELIN_QBOOL_BASE_HH

#include <gecode/int/bool.hh>

namespace Gecode { namespace Int { namespace Bool {

  /// Base-class for binary propagators over two quantified literals
  template<class BVA, class BVB>
  class QBoolBinary : public BoolBinary<BVA,BVB> {
  protected:
    /// Quantifier and rank of \a x0
    int q0, r0;
    /// Quantifier and rank of \a x1
    int q1, r1;
    /// Constructor for posting
    QBoolBinary(Home home, BVA b0, int q0, int r0, BVB b1, int q1, int r1);
    /// Constructor for cloning \a p
    QBoolBinary(Space& home, QBoolBinary& p);
    /// Constructor for rewriting \a p during cloning
    QBoolBinary(Space& home, Propagator& p,
                BVA b0, int q0, int r0, BVB b1, int q1, int r1);
  public:
    /// Delete propagator and return its size
    virtual size_t dispose(Space& home);
    /// Cost function (low binary)
    virtual PropCost cost(const Space& home, const ModEventDelta& med) const;
  };

  /**
   * \brief Base-class for ternary propagators over two quantified
   * operands and a result
   *
   * The result \a x2 carries no quantifier or rank.
   */
  template<class BVA, class BVB, class BVC>
  class QBoolTernary : public BoolTernary<BVA,BVB,BVC> {
  protected:
    /// Quantifier and rank of \a x0
    int q0, r0;
    /// Quantifier and rank of \a x1
    int q1, r1;
    /// Constructor for posting
    QBoolTernary(Home home, BVA b0, int q0, int r0, BVB b1, int q1, int r1,
                 BVC b2);
    /// Constructor for cloning \a p
    QBoolTernary(Space& home, QBoolTernary& p);
  public:
    /// Delete propagator and return its size
    virtual size_t dispose(Space& home);
  };

}}}

#include <tavelin/qbool/base.hpp>

#endif
