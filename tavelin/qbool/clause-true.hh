#ifndef TAVELIN_QBOOL_CLAUSE_TRUE_HH
#define TAVELIN_QBOOL_CLAUSE_TRUE_HH

#include <gecode/int/bool.hh>

#include <tavelin/qbool/literal.hh>
#include <tavelin/qbool/bin-or-true.hh>
#include <tavelin/qbool/nary-or-true.hh>

namespace Gecode { namespace Int { namespace Bool {

  /// Advisor of one side of a quantified clause
  class SideAdvisor : public Advisor {
  public:
    /// Whether the advisor watches the literals of the first kind
    bool onX;
    /// Constructor for creation
    SideAdvisor(Space& home, Propagator& p, Council<SideAdvisor>& c, bool onX);
    /// Constructor for cloning \a a
    SideAdvisor(Space& home, SideAdvisor& a);
  };

  /**
   * \brief Quantified clause that must hold
   *
   * Some literal of \a x or of \a y is 1, where \a y holds literals of
   * the complementary view type. Watches one literal per side for
   * becoming 0, as Gecode's ClauseTrue does, and rewrites itself into
   * the true n-ary or binary disjunction when a side runs out of open
   * literals. An advisor per side notes a literal becoming 1, so that a
   * satisfied clause leaves at once. It assigns nothing itself.
   */
  template<class VX, class VY>
  class QClauseTrue : public MixBinaryPropagator<VX,PC_BOOL_VAL,VY,PC_BOOL_VAL> {
  protected:
    using MixBinaryPropagator<VX,PC_BOOL_VAL,VY,PC_BOOL_VAL>::x0;
    using MixBinaryPropagator<VX,PC_BOOL_VAL,VY,PC_BOOL_VAL>::x1;
    /// The unwatched literals of the first kind
    ViewArray<VX> x;
    /// Quantifier of \a x0
    int q0;
    /// Quantifiers of \a x, none when \a x was empty
    int* qx;
    /// Rank of \a x0
    int r0;
    /// Ranks of \a x, none when \a x was empty
    int* rx;
    /// The unwatched literals of the complementary kind
    ViewArray<VY> y;
    /// Quantifier of \a x1
    int q1;
    /// Quantifiers of \a y, none when \a y was empty
    int* qy;
    /// Rank of \a x1
    int r1;
    /// Ranks of \a y, none when \a y was empty
    int* ry;
    /// The advisors of the two sides, on every literal, watched or not
    Council<SideAdvisor> council;
    /// Whether a literal has become 1
    bool satisfied;
    /// Constructor for posting, watching the last literal of each side
    QClauseTrue(Home home, ViewArray<VX>& x, const IntArgs& qx, const IntArgs& rx,
                ViewArray<VY>& y, const IntArgs& qy, const IntArgs& ry);
    /// Constructor for cloning \a p
    QClauseTrue(Space& home, QClauseTrue& p);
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
     * \brief Post propagator for some literal of \a x or of \a y being 1
     *
     * \a qx, \a rx, \a qy and \a ry hold the quantifier and the rank of
     * each literal. Removes the false literals from \a x and \a y; a
     * propagator keeps the storage of both, which must live in the space.
     */
    static ExecStatus post(Home home, ViewArray<VX>& x, IntArgs qx, IntArgs rx,
                           ViewArray<VY>& y, IntArgs qy, IntArgs ry);
  };

}}}

#include <tavelin/qbool/clause-true.hpp>

#endif
