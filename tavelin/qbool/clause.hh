#ifndef TAVELIN_QBOOL_CLAUSE_HH
#define TAVELIN_QBOOL_CLAUSE_HH

#include <gecode/int/bool.hh>

#include <tavelin/qbool/literal.hh>
#include <tavelin/qbool/or.hh>
#include <tavelin/qbool/clause-true.hh>
#include <tavelin/qbool/nary-or.hh>

namespace Gecode { namespace Int { namespace Bool {

  /**
   * \brief Quantified clause with result
   *
   * (some literal of \a x or of \a y is 1) = \a z, where \a y holds
   * literals of the complementary view type and \a z carries no
   * quantifier or rank. One advisor per side counts the literals that
   * become false, as in Gecode's Clause; the propagator runs only when a
   * literal becomes 1, when every literal is 0, or when \a z is
   * assigned, and each run ends it.
   */
  template<class VX, class VY>
  class QClause : public Propagator {
  protected:
    /// The literals of the first kind
    ViewArray<VX> x;
    /// Quantifiers of \a x, none when \a x was empty
    int* qx;
    /// Ranks of \a x, none when \a x was empty
    int* rx;
    /// The literals of the complementary kind
    ViewArray<VY> y;
    /// Quantifiers of \a y, none when \a y was empty
    int* qy;
    /// Ranks of \a y, none when \a y was empty
    int* ry;
    /// The result
    VX z;
    /// Number of literals seen to become 0, less those removed by copies
    int zeroCount;
    /// The two advisors
    Council<SideAdvisor> council;
    /// Constructor for posting
    QClause(Home home, ViewArray<VX>& x, const IntArgs& qx, const IntArgs& rx,
            ViewArray<VY>& y, const IntArgs& qy, const IntArgs& ry, VX z);
    /// Constructor for cloning \a p
    QClause(Space& home, QClause& p);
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
     * \brief Post propagator for (some literal of \a x or of \a y is 1) = \a z
     *
     * \a qx, \a rx, \a qy and \a ry hold the quantifier and the rank of
     * each literal. Removes the false literals from \a x and \a y; a
     * propagator keeps the storage of both, which must live in the space.
     */
    static ExecStatus post(Home home, ViewArray<VX>& x, IntArgs qx, IntArgs rx,
                           ViewArray<VY>& y, IntArgs qy, IntArgs ry, VX z);
  };

}}}

#include <tavelin/qbool/clause.hpp>

#endif
