namespace Gecode { namespace Int {

  /// Adjust the watch count of the quantified space \a home by \a d
  inline void
  countWatch(Space& home, int d) {
    QSpaceInfoLocator::searched()(home).watchedPropagatorCount += d;
  }

  template<class View>
  inline
  Watch<View>::Watch(Home home, View y0, View y1)
    : BinaryPropagator<View,PC_INT_DOM>(home, y0, y1) {}

  template<class View>
  inline
  Watch<View>::Watch(Space& home, Watch& p)
    : BinaryPropagator<View,PC_INT_DOM>(home, p) {}

  template<class View>
  Actor*
  Watch<View>::copy(Space& home) {
    return new (home) Watch<View>(home, *this);
  }

  template<class View>
  size_t
  Watch<View>::dispose(Space& home) {
    (void) BinaryPropagator<View,PC_INT_DOM>::dispose(home);
    return sizeof(*this);
  }

  template<class View>
  ExecStatus
  Watch<View>::post(Home home, View x0, View x1, int n) {
    if (static_cast<int>(x0.size()) != n)
      return ES_FAILED;
    if (x1.assigned()) {
      GECODE_ME_CHECK(x0.eq(home, x1.val()));
      return ES_OK;
    }
    unsigned int common;
    {
      ViewRanges<View> r0(x0), r1(x1);
      Iter::Ranges::Inter<ViewRanges<View>,ViewRanges<View> > i(r0, r1);
      common = Iter::Ranges::size(i);
    }
    // A shadow without some of the universal's values would quantify over fewer
    if (common != x0.size())
      return ES_FAILED;
    (void) new (home) Watch<View>(home, x0, x1);
    countWatch(home, 1);
    // Narrowed once subscribed: the watch runs again and ends as usual
    if (common != x1.size()) {
      ViewRanges<View> r0(x0);
      GECODE_ME_CHECK(x1.inter_r(home, r0, false));
    }
    return ES_OK;
  }

  template<class View>
  ExecStatus
  Watch<View>::propagate(Space& home, const ModEventDelta&) {
    /*
     * Only the model's constraints can take from x0 a value that the
     * shadow still offers. Looking at the domains alone, not at what
     * happened since the last run, keeps the outcome independent of the
     * order in which one propagation delivers its events.
     */
    {
      ViewRanges<View> r0(x0), r1(x1);
      if (!Iter::Ranges::subset(r1, r0))
        return ES_FAILED;
    }
    if (x1.assigned()) {
      GECODE_ME_CHECK(x0.eq(home, x1.val()));
      countWatch(home, -1);
      return home.ES_SUBSUMED(*this);
    }
    {
      ViewRanges<View> r1(x1);
      GECODE_ME_CHECK(x0.narrow_r(home, r1, false));
    }
    return ES_FIX;
  }


  inline
  Watch<BoolView>::Watch(Home home, BoolView y0, BoolView y1)
    : BinaryPropagator<BoolView,PC_BOOL_VAL>(home, y0, y1) {}

  inline
  Watch<BoolView>::Watch(Space& home, Watch& p)
    : BinaryPropagator<BoolView,PC_BOOL_VAL>(home, p) {}

  inline Actor*
  Watch<BoolView>::copy(Space& home) {
    return new (home) Watch<BoolView>(home, *this);
  }

  inline size_t
  Watch<BoolView>::dispose(Space& home) {
    (void) BinaryPropagator<BoolView,PC_BOOL_VAL>::dispose(home);
    return sizeof(*this);
  }

  inline ExecStatus
  Watch<BoolView>::post(Home home, BoolView x0, BoolView x1, int n) {
    if (static_cast<int>(x0.size()) != n)
      return ES_FAILED;
    if (x1.assigned()) {
      GECODE_ME_CHECK(x0.eq(home, x1.val()));
      return ES_OK;
    }
    (void) new (home) Watch<BoolView>(home, x0, x1);
    countWatch(home, 1);
    return ES_OK;
  }

  inline ExecStatus
  Watch<BoolView>::propagate(Space& home, const ModEventDelta&) {
    // An assigned x0 lost a value that the shadow offers, unless both agree
    if (x0.assigned() && (!x1.assigned() || (x0.val() != x1.val())))
      return ES_FAILED;
    if (x1.assigned()) {
      GECODE_ME_CHECK(x0.eq(home, x1.val()));
      countWatch(home, -1);
      return home.ES_SUBSUMED(*this);
    }
    return ES_FIX;
  }

}}
