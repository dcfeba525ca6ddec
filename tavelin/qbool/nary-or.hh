#ifndef TAVELIN_QBOOL_NARY_OR_HH
#define TAVELIN_QBOOL_NARY_OR_HH

#include <gecode/int/bool.hh>

#include <tavelin/qbool/literal.hh>
#include <tavelin/qbool/eq.hh>
#include <tavelin/qbool/or.hh>
#include <tavelin/qbool/nary-or-true.hh>

namespace Gecode { namespace Int { namespace Bool {

  /**
   * \brief Quantified n-ary disjunction with result
   *
   * (some literal of \a x is 1) = \a y, where \a y carries no quantifier
   * or rank. One advisor counts the literals that become false, as in
   * Gecode's NaryOr; the propagator runs only when a literal becomes 1,
   * when every literal is 0, or when \a y is assigned, and each run ends
   * it.
   */
  template<class VX, class VY>
  class QNaryOr : public MixNaryOnePropagator<VX,PC_BOOL_NONE,VY,PC_BOOL_VAL> {
  protected:
    using MixNaryOnePropagator<VX,PC_BOOL_NONE,VY,PC_BOOL_VAL>::x;
    using MixNaryOnePropagator<VX,PC_BOOL_NONE,VY,PC_BOOL_VAL>::y;
    /// Quantifiers of \a x
    int* qx;
    /// Ranks of \a x
    int* rx;
    /// Number of literals seen to become 0 since creation or the last copy
    int zeroCount;
    /// The advisor on every literal of \a x
    Council<Advisor> council;
    /// Constructor for posting
    QNaryOr(Home home, ViewArray<VX>& x, const IntArgs& qx, const IntArgs& rx, VY y);
    /// Constructor for cloning \a p
    QNaryOr(Space& home, QNaryOr& p);
  public:
    /// Copy propagator during cloning
    virtual Actor* copy(Space& home);
    /// Cost function (low binary)
    virtual PropCost cost(const Space& home, const ModEventDelta& med) const;
    /// Count a literal that became 0; run the propagator on a 1 or the last 0
    virtual ExecStatus advise(Space& home, Advisor& a, const Delta& d);
    /// Schedule function
    virtual void reschedule(Space& home);
    /// Perform propagation
    virtual ExecStatus propagate(Space& home, const ModEventDelta& med);
    /// Delete propagator and return its size
    virtual size_t dispose(Space& home);
    /**
     * \brief Post propagator for (some literal of \a x is 1) = \a y
     *
     * \a qx and \a rx hold the quantifier and the rank of each literal.
     * Removes the false literals from \a x; a propagator keeps the
     * storage of \a x, which must live in the space.
     */
    static ExecStatus post(Home home, ViewArray<VX>& x, IntArgs qx, IntArgs rx, VY y);
  };

}}}

#include <tavelin/qbool/nary-or.hpp>

#endif
