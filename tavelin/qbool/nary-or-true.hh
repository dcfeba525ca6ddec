#ifndef TAVELIN_QBOOL_NARY_OR_TRUE_HH
#define TAVELIN_QBOOL_NARY_OR_TRUE_HH

#include <gecode/int/bool.hh>

#include <tavelin/qbool/literal.hh>
#include <tavelin/qbool/bin-or-true.hh>

namespace Gecode { namespace Int { namespace Bool {

  /**
   * \brief Quantified n-ary disjunction that must hold
   *
   * Some literal of \a x is 1. Watches two literals for becoming 0, as
   * Gecode's NaryOrTrue does, and keeps the quantifier and rank of every
   * literal. An advisor on every literal notes one becoming 1, so that a
   * satisfied disjunction leaves at once. Fails where the last open
   * literal would have to be set and is universal; never assigns a
   * universal literal. With two open literals left, hands over to the
   * true binary disjunction.
   */
  template<class VX>
  class QNaryOrTrue : public BinaryPropagator<VX,PC_BOOL_VAL> {
  protected:
    using BinaryPropagator<VX,PC_BOOL_VAL>::x0;
    using BinaryPropagator<VX,PC_BOOL_VAL>::x1;
    /// The unwatched literals
    ViewArray<VX> x;
    /// Quantifier of \a x0
    int q0;
    /// Quantifier of \a x1
    int q1;
    /// Quantifiers of the unwatched literals
    int* qx;
    /// Rank of \a x0
    int r0;
    /// Rank of \a x1
    int r1;
    /// Ranks of the unwatched literals
    int* rx;
    /// The advisor on every literal, watched or not
    Council<Advisor> council;
    /// Whether a literal has become 1
    bool satisfied;
    /// Constructor for posting over the literals \a b (at least three)
    QNaryOrTrue(Home home, ViewArray<VX>& b, const IntArgs& qb, const IntArgs& rb);
    /// Constructor for cloning \a p
    QNaryOrTrue(Space& home, QNaryOrTrue& p);
    /**
     * Replace the false watch \a w (quantifier \a qw, rank \a rw) by an
     * open unwatched literal; without one, set the other watch \a o
     * (quantifier \a qo) to 1 unless it is universal
     */
    ExecStatus replace(Space& home, VX& w, int& qw, int& rw, VX o, int qo);
  public:
    /// Copy propagator during cloning
    virtual Actor* copy(Space& home);
    /// Cost function (low binary)
    virtual PropCost cost(const Space& home, const ModEventDelta& med) const;
    /// Note a literal that became 1, and run the propagator then
    virtual ExecStatus advise(Space& home, Advisor& a, const Delta& d);
    /// Schedule function
    virtual void reschedule(Space& home);
    /// Perform propagation
    virtual ExecStatus propagate(Space& home, const ModEventDelta& med);
    /// Delete propagator and return its size
    virtual size_t dispose(Space& home);
    /**
     * \brief Post propagator for some literal of \a x being 1
     *
     * \a qx and \a rx hold the quantifier and the rank of each literal.
     * Removes the false literals from \a x; a propagator keeps the
     * storage of \a x, which must live in the space.
     */
    static ExecStatus post(Home home, ViewArray<VX>& x, IntArgs qx, IntArgs rx);
  };

}}}

#include <tavelin/qbool/nary-or-true.hpp>

#endif
