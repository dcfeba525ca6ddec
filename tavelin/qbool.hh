#ifndef TAVELIN_QBOOL_HH
#define TAVELIN_QBOOL_HH

#include <gecode/kernel.hh>
#include <gecode/int.hh>

#include <tavelin/qbool/qvar.hh>

namespace Gecode {

  /// Post \f$(x_0\ o\ x_1) = x_2\f$ over quantified operands \a x0 and \a x1
  void qrel(Home home, QVar<BoolVar> x0, BoolOpType o, QVar<BoolVar> x1,
            BoolVar x2);
  /**
   * \brief Post \f$(x_1\ o \dots o\ x_k\ o\ \neg y_1\ o \dots o\ \neg y_l) = n\f$
   *
   * \a o is BOT_AND or BOT_OR, \a n is 0 or 1.
   */
  void qclause(Home home, BoolOpType o, QVarArgs<QVar<BoolVar> > x,
               QVarArgs<QVar<BoolVar> > y, int n);
  /// Post \f$(x_1\ o \dots o\ x_k\ o\ \neg y_1\ o \dots o\ \neg y_l) = z\f$
  void qclause(Home home, BoolOpType o, QVarArgs<QVar<BoolVar> > x,
               QVarArgs<QVar<BoolVar> > y, BoolVar z);

}

#endif
