namespace Gecode { namespace Int { namespace Bool {

  /// Copy of the \a n entries from \a a in the memory of \a home, none when \a n is 0
  inline int*
  allocEntries(Space& home, const int* a, int n) {
    if (n == 0)
      return nullptr;
    int* e = home.alloc<int>(n);
    for (int i = 0; i < n; i++)
      e[i] = a[i];
    return e;
  }

  /// Remove literal \a i of \a x: the last literal moves into its place with its entries of \a q and \a r
  template<class View>
  forceinline void
  removeLiteral(ViewArray<View>& x, int* q, int* r, int i) {
    int n = x.size() - 1;
    x[i] = x[n]; q[i] = q[n]; r[i] = r[n];
    x.size(n);
  }

  /**
   * Remove the false literals of \a x at posting, scanning from the end,
   * and count the open existential ones into \a existential, if given;
   * stop and return true at a true literal
   */
  template<class View>
  forceinline bool
  removeFalseUntilTrue(ViewArray<View>& x, int* q, int* r,
                       int* existential = nullptr) {
    for (int i = x.size(); i--; )
      if (x[i].one()) {
        return true;
      } else if (x[i].zero()) {
        removeLiteral(x, q, r, i);
      } else if ((existential != nullptr) && isExistential(q[i])) {
        (*existential)++;
      }
    return false;
  }

  /**
   * Remove the false literals of \a x, keeping the others in their order;
   * return how many. Watches are chosen by position, so a copy that moved
   * literals would propagate differently from the space it was copied from.
   */
  template<class View>
  forceinline int
  removeFalse(ViewArray<View>& x, int* q, int* r) {
    int n = x.size(), j = 0;
    for (int i = 0; i < n; i++)
      if (!x[i].zero()) {
        x[j] = x[i]; q[j] = q[i]; r[j] = r[i];
        j++;
      }
    x.size(j);
    return n - j;
  }

  /// Drop the false literals at the end of \a x
  template<class View>
  forceinline void
  trimFalse(ViewArray<View>& x) {
    int n = x.size();
    while ((n > 0) && x[n-1].zero())
      n--;
    x.size(n);
  }

  template<class VX>
  forceinline
  QNaryOrTrue<VX>::QNaryOrTrue(Home home, ViewArray<VX>& b,
                               const IntArgs& qb, const IntArgs& rb)
    : BinaryPropagator<VX,PC_BOOL_VAL>(home, b[0], b[1]), x(b),
      q0(qb[0]), q1(qb[1]), r0(rb[0]), r1(rb[1]),
      council(home), satisfied(false) {
    x.drop_fst(2);
    qx = allocEntries(home, qb.begin() + 2, x.size());
    rx = allocEntries(home, rb.begin() + 2, x.size());
    Advisor& a = *new (home) Advisor(home, *this, council);
    x0.subscribe(home, a);
    x1.subscribe(home, a);
    x.subscribe(home, a);
  }

  template<class VX>
  forceinline
  QNaryOrTrue<VX>::QNaryOrTrue(Space& home, QNaryOrTrue& p)
    : BinaryPropagator<VX,PC_BOOL_VAL>(home, p),
      q0(p.q0), q1(p.q1), r0(p.r0), r1(p.r1), satisfied(p.satisfied) {
    x.update(home, p.x);
    qx = allocEntries(home, p.qx, x.size());
    rx = allocEntries(home, p.rx, x.size());
    council.update(home, p.council);
  }

  template<class VX>
  Actor*
  QNaryOrTrue<VX>::copy(Space& home) {
    /*
     * Never rewritten: the advisor's subscriptions go with the propagator.
     * Propagation reads only the literals that are not false, so removing
     * them here changes nothing for this space or for the copy.
     */
    (void) removeFalse(x, qx, rx);
    return new (home) QNaryOrTrue<VX>(home, *this);
  }

  template<class VX>
  ExecStatus
  QNaryOrTrue<VX>::advise(Space&, Advisor&, const Delta& d) {
    if (!VX::one(d))
      return ES_FIX;
    satisfied = true;
    return ES_NOFIX;
  }

  template<class VX>
  void
  QNaryOrTrue<VX>::reschedule(Space& home) {
    BinaryPropagator<VX,PC_BOOL_VAL>::reschedule(home);
    if (satisfied)
      VX::schedule(home, *this, ME_BOOL_VAL);
  }

  template<class VX>
  PropCost
  QNaryOrTrue<VX>::cost(const Space&, const ModEventDelta&) const {
    return PropCost::binary(PropCost::LO);
  }

  template<class VX>
  forceinline size_t
  QNaryOrTrue<VX>::dispose(Space& home) {
    // Every open literal ever held is a watch or unwatched: all subscribed
    Advisors<Advisor> as(council);
    x0.cancel(home, as.advisor());
    x1.cancel(home, as.advisor());
    x.cancel(home, as.advisor());
    council.dispose(home);
    (void) BinaryPropagator<VX,PC_BOOL_VAL>::dispose(home);
    return sizeof(*this);
  }

  template<class VX>
  ExecStatus
  QNaryOrTrue<VX>::post(Home home, ViewArray<VX>& x, IntArgs qx, IntArgs rx) {
    int existential = 0;
    if (removeFalseUntilTrue(x, qx.begin(), rx.begin(), &existential))
      return ES_OK;
    // Without an open existential literal the universal player falsifies all
    if (existential == 0)
      return ES_FAILED;
    switch (x.size()) {
    case 1:
      GECODE_ME_CHECK(x[0].one(home));
      return ES_OK;
    case 2:
      return QBinOrTrue<VX,VX>::post(home, x[0], qx[0], rx[0], x[1], qx[1], rx[1]);
    default:
      (void) new (home) QNaryOrTrue<VX>(home, x, qx, rx);
      return ES_OK;
    }
  }

  template<class VX>
  forceinline ExecStatus
  QNaryOrTrue<VX>::replace(Space& home, VX& w, int& qw, int& rw, VX o, int qo) {
    // Scanning from the end, false literals leave by shrinking x
    for (int i = x.size(); i--; )
      if (x[i].one()) {
        return home.ES_SUBSUMED(*this);
      } else if (x[i].zero()) {
        x.size(i);
      } else {
        w = x[i]; qw = qx[i]; rw = rx[i];
        x.size(i);
        // Whether an open literal is left decides the hand-over below
        trimFalse(x);
        w.subscribe(home, *this, PC_BOOL_VAL, false);
        return ES_FIX;
      }
    if (isUniversal(qo) || o.zero())
      return ES_FAILED;
    GECODE_ME_CHECK(o.one(home));
    return home.ES_SUBSUMED(*this);
  }

  template<class VX>
  ExecStatus
  QNaryOrTrue<VX>::propagate(Space& home, const ModEventDelta&) {
    if (satisfied || x0.one() || x1.one())
      return home.ES_SUBSUMED(*this);
    if (x0.zero())
      GECODE_ES_CHECK(replace(home, x0, q0, r0, x1, q1));
    if (x1.zero())
      GECODE_ES_CHECK(replace(home, x1, q1, r1, x0, q0));
    // Both watches open and nothing else left
    if (x.size() == 0)
      GECODE_REWRITE(*this, (QBinOrTrue<VX,VX>::post(home(*this), x0, q0, r0,
                                                     x1, q1, r1)));
    return ES_FIX;
  }

}}}
