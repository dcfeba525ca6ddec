#ifndef TAVELIN_QBOOL_BIN_OR_TRUE_HH
#define TAVELIN_QBOOL_BIN_OR_TRUE_HH

#include <gecode/int/bool.hh>

#include <tavelin/qbool/literal.hh>
#include <tavelin/qbool/base.hh>

namespace Gecode { namespace Int { namespace Bool {

  /**
   * \brief Quantified true binary disjunction \f$x_0 \lor x_1\f$
   *
   * Every quantifier and rank decision is taken at posting, which applies
   * the rank rule; the propagator then works on the literal states alone.
   */
  template<class BVA, class BVB>
  class QBinOrTrue : public QBoolBinary<BVA,BVB> {
  protected:
    using QBoolBinary<BVA,BVB>::x0;
    using QBoolBinary<BVA,BVB>::x1;
    /// Constructor for posting over two open literals
    QBinOrTrue(Home home, BVA b0, int q0, int r0, BVB b1, int q1, int r1);
    /// Constructor for cloning \a p
    QBinOrTrue(Space& home, QBinOrTrue& p);
  public:
    /// Constructor for rewriting \a p during cloning
    QBinOrTrue(Space& home, Propagator& p,
               BVA b0, int q0, int r0, BVB b1, int q1, int r1);
    /// Copy propagator during cloning
    virtual Actor* copy(Space& home);
    /// Perform propagation
    virtual ExecStatus propagate(Space& home, const ModEventDelta& med);
    /// Post \f$x_0 \lor x_1\f$ with quantifiers \a q0, \a q1 and ranks \a r0, \a r1
    static ExecStatus post(Home home, BVA x0, int q0, int r0,
                           BVB x1, int q1, int r1);
  };

}}}

#include <tavelin/qbool/bin-or-true.hpp>

#endif
