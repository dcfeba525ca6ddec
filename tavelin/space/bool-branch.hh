#ifndef TAVELIN_SPACE_BOOL_BRANCH_HH
#define TAVELIN_SPACE_BOOL_BRANCH_HH

#include <gecode/int.hh>

namespace Gecode {

  /*
   * Gecode branches on Boolean variables only with Boolean selections;
   * quantified branching takes integer ones and maps them. A selection
   * without a Boolean counterpart raises Int::UnknownBranching.
   */

  /// Boolean counterpart of the variable selection \a v
  BoolVarBranch toBoolVarBranch(const IntVarBranch& v);
  /// Boolean counterpart of the tie-breaking variable selection \a v
  TieBreak<BoolVarBranch> toBoolVarBranch(const TieBreak<IntVarBranch>& v);
  /// Boolean counterpart of the value selection \a v
  BoolValBranch toBoolValBranch(const IntValBranch& v);

}

#endif
