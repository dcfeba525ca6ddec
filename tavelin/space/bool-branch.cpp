/*
 * Maps integer branching selections to Boolean ones by switching on the selection kind, so that
 * quantified branching can take integer selections for Boolean variables too; tie-breaking
 * selections go criterion by criterion through the single-selection mapping.
 */
#include <tavelin/space/bool-branch.hh>

namespace Gecode {

  BoolVarBranch
  toBoolVarBranch(const IntVarBranch& v) {
    typedef IntVarBranch B;
    BranchTbl t = v.tbl();
    switch (v.select()) {
    case B::SEL_NONE:
    case B::SEL_MIN_MIN: case B::SEL_MIN_MAX:
    case B::SEL_MAX_MIN: case B::SEL_MAX_MAX:
    case B::SEL_SIZE_MIN: case B::SEL_SIZE_MAX:
    case B::SEL_REGRET_MIN_MIN: case B::SEL_REGRET_MIN_MAX:
    case B::SEL_REGRET_MAX_MIN: case B::SEL_REGRET_MAX_MAX:
      // All open Boolean variables tie on these criteria
      return BOOL_VAR_NONE();
    case B::SEL_RND:
      return BOOL_VAR_RND(v.rnd());
    // An unassigned Boolean variable has exactly two values, so dividing by domain size keeps the
    // order: degrees 6 and 4 become 3 and 2. The size-scaled variants therefore share the plain
    // criterion, here and in the cases below.
    case B::SEL_DEGREE_MIN: case B::SEL_DEGREE_SIZE_MIN:
      return BOOL_VAR_DEGREE_MIN(t);
    case B::SEL_DEGREE_MAX: case B::SEL_DEGREE_SIZE_MAX:
      return BOOL_VAR_DEGREE_MAX(t);
    case B::SEL_AFC_MIN: case B::SEL_AFC_SIZE_MIN:
      return BOOL_VAR_AFC_MIN(v.decay(), t);
    case B::SEL_AFC_MAX: case B::SEL_AFC_SIZE_MAX:
      return BOOL_VAR_AFC_MAX(v.decay(), t);
    case B::SEL_ACTION_MIN: case B::SEL_ACTION_SIZE_MIN:
      return BOOL_VAR_ACTION_MIN(v.decay(), t);
    case B::SEL_ACTION_MAX: case B::SEL_ACTION_SIZE_MAX:
      return BOOL_VAR_ACTION_MAX(v.decay(), t);
    case B::SEL_CHB_MIN: case B::SEL_CHB_SIZE_MIN:
      return BOOL_VAR_CHB_MIN(t);
    case B::SEL_CHB_MAX: case B::SEL_CHB_SIZE_MAX:
      return BOOL_VAR_CHB_MAX(t);
    default:
      throw Int::UnknownBranching("QSpaceInfo::branch");
    }
  }

  TieBreak<BoolVarBranch>
  toBoolVarBranch(const TieBreak<IntVarBranch>& v) {
    // All four criteria are converted, so a single one without a counterpart makes the whole
    // conversion throw.
    return TieBreak<BoolVarBranch>(toBoolVarBranch(v.a), toBoolVarBranch(v.b),
                                   toBoolVarBranch(v.c), toBoolVarBranch(v.d));
  }

  BoolValBranch
  toBoolValBranch(const IntValBranch& v) {
    typedef IntValBranch B;
    switch (v.select()) {
    // On the domain {0, 1} the lower median, the lower half and the lowest range are all just 0,
    // so these selections all try 0 first.
    case B::SEL_MIN: case B::SEL_MED:
    case B::SEL_SPLIT_MIN: case B::SEL_RANGE_MIN: case B::SEL_VALUES_MIN:
      return BOOL_VAL_MIN();
    case B::SEL_MAX:
    case B::SEL_SPLIT_MAX: case B::SEL_RANGE_MAX: case B::SEL_VALUES_MAX:
      return BOOL_VAL_MAX();
    case B::SEL_RND:
      return BOOL_VAL_RND(v.rnd());
    default:
      throw Int::UnknownBranching("QSpaceInfo::branch");
    }
  }

}
