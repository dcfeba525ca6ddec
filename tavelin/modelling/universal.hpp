namespace Gecode {

  /// Throw unless \a x may still be declared universal
  template<class Var, class VarArgs>
  inline void
  requireUndeclared(const Var& x, const VarArgs& universals, const VarArgs& branched) {
    // A branched variable is branched itself, not through its shadow
    for (int i = 0; i < branched.size(); i++)
      if (branched[i].varimp() == x.varimp())
        throw UniversalAfterBranch("QSpaceInfo::declareUniversal");
    // A second watch would fail the first shadow's assignment
    for (int i = 0; i < universals.size(); i++)
      if (universals[i].varimp() == x.varimp())
        throw UniversalTwice("QSpaceInfo::declareUniversal");
  }

  /*
   * The shadow copies the variable's exact domain, holes included, so the
   * watch always links the two and branching on the shadow covers exactly
   * the values the universal variable can take.
   */
  inline void
  QSpaceInfo::declareUniversal(Home home, const IntVar& x) {
    requireModellingKnown();
    requireUndeclared(x, universalIntVars, prefixIntVars);
    if (home.failed())
      return;
    IntVarRanges r(x);
    IntVar y(home, IntSet(r));
    universalIntShadows << y;
    universalIntVars << x;
    GECODE_ES_FAIL(Int::Watch<Int::IntView>::post(home, x, y,
                                                  static_cast<int>(y.size())));
  }

  inline void
  QSpaceInfo::declareUniversal(Home home, const BoolVar& x) {
    requireModellingKnown();
    requireUndeclared(x, universalBoolVars, prefixBoolVars);
    if (home.failed())
      return;
    BoolVar y(home, x.min(), x.max());
    universalBoolShadows << y;
    universalBoolVars << x;
    GECODE_ES_FAIL(Int::Watch<Int::BoolView>::post(home, x, y,
                                                   static_cast<int>(y.size())));
  }

}
