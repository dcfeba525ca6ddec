namespace Gecode {

  /*
   * The shadow copies the variable's exact domain, holes included, so the
   * watch always links the two and branching on the shadow covers exactly
   * the values the universal variable can take.
   */
  inline void
  QSpaceInfo::declareUniversal(Home home, const IntVar& x) {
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
    if (home.failed())
      return;
    BoolVar y(home, x.min(), x.max());
    universalBoolShadows << y;
    universalBoolVars << x;
    GECODE_ES_FAIL(Int::Watch<Int::BoolView>::post(home, x, y,
                                                   static_cast<int>(y.size())));
  }

}
