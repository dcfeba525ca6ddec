namespace Gecode { namespace Int { namespace Bool {

  forceinline
  SideAdvisor::SideAdvisor(Space& home, Propagator& p,
                           Council<SideAdvisor>& c, bool x)
    : Advisor(home, p, c), onX(x) {}

  forceinline
  SideAdvisor::SideAdvisor(Space& home, SideAdvisor& a)
    : Advisor(home, a), onX(a.onX) {}

  template<class VX, class VY>
  forceinline
  QClauseTrue<VX,VY>::QClauseTrue(Home home,
                                  ViewArray<VX>& xa, const IntArgs& qa, const IntArgs& ra,
                                  ViewArray<VY>& ya, const IntArgs& qb, const IntArgs& rb)
    : MixBinaryPropagator<VX,PC_BOOL_VAL,VY,PC_BOOL_VAL>
      (home, xa[xa.size()-1], ya[ya.size()-1]),
      x(xa), q0(qa[xa.size()-1]), r0(ra[xa.size()-1]),
      y(ya), q1(qb[ya.size()-1]), r1(rb[ya.size()-1]),
      council(home), satisfied(false) {
    x.size(x.size()-1); y.size(y.size()-1);
    qx = allocEntries(home, qa.begin(), x.size());
    rx = allocEntries(home, ra.begin(), x.size());
    qy = allocEntries(home, qb.begin(), y.size());
    ry = allocEntries(home, rb.begin(), y.size());
    SideAdvisor& ax = *new (home) SideAdvisor(home, *this, council, true);
    x0.subscribe(home, ax);
    x.subscribe(home, ax);
    SideAdvisor& ay = *new (home) SideAdvisor(home, *this, council, false);
    x1.subscribe(home, ay);
    y.subscribe(home, ay);
  }

  template<class VX, class VY>
  forceinline
  QClauseTrue<VX,VY>::QClauseTrue(Space& home, QClauseTrue& p)
    : MixBinaryPropagator<VX,PC_BOOL_VAL,VY,PC_BOOL_VAL>(home, p),
      q0(p.q0), r0(p.r0), q1(p.q1), r1(p.r1), satisfied(p.satisfied) {
    x.update(home, p.x);
    y.update(home, p.y);
    qx = allocEntries(home, p.qx, x.size());
    rx = allocEntries(home, p.rx, x.size());
    qy = allocEntries(home, p.qy, y.size());
    ry = allocEntries(home, p.ry, y.size());
    council.update(home, p.council);
  }

  template<class VX, class VY>
  Actor*
  QClauseTrue<VX,VY>::copy(Space& home) {
    /*
     * Never rewritten: the advisors' subscriptions go with the propagator.
     * Propagation reads only the literals that are not false, so removing
     * them here changes nothing for this space or for the copy.
     */
    (void) removeFalse(x, qx, rx);
    (void) removeFalse(y, qy, ry);
    return new (home) QClauseTrue<VX,VY>(home, *this);
  }

  template<class VX, class VY>
  ExecStatus
  QClauseTrue<VX,VY>::advise(Space&, Advisor& a, const Delta& d) {
    if (!(static_cast<SideAdvisor&>(a).onX ? VX::one(d) : VY::one(d)))
      return ES_FIX;
    satisfied = true;
    return ES_NOFIX;
  }

  template<class VX, class VY>
  void
  QClauseTrue<VX,VY>::reschedule(Space& home) {
    MixBinaryPropagator<VX,PC_BOOL_VAL,VY,PC_BOOL_VAL>::reschedule(home);
    if (satisfied)
      VX::schedule(home, *this, ME_BOOL_VAL);
  }

  template<class VX, class VY>
  PropCost
  QClauseTrue<VX,VY>::cost(const Space&, const ModEventDelta&) const {
    return PropCost::binary(PropCost::LO);
  }

  template<class VX, class VY>
  forceinline size_t
  QClauseTrue<VX,VY>::dispose(Space& home) {
    // Every open literal ever held is its side's watch or unwatched
    for (Advisors<SideAdvisor> as(council); as(); ++as)
      if (as.advisor().onX) {
        x0.cancel(home, as.advisor());
        x.cancel(home, as.advisor());
      } else {
        x1.cancel(home, as.advisor());
        y.cancel(home, as.advisor());
      }
    council.dispose(home);
    (void) MixBinaryPropagator<VX,PC_BOOL_VAL,VY,PC_BOOL_VAL>::dispose(home);
    return sizeof(*this);
  }

  template<class VX, class VY>
  ExecStatus
  QClauseTrue<VX,VY>::post(Home home, ViewArray<VX>& x, IntArgs qx, IntArgs rx,
                           ViewArray<VY>& y, IntArgs qy, IntArgs ry) {
    int existential = 0;
    if (removeFalseUntilTrue(x, qx.begin(), rx.begin(), &existential))
      return ES_OK;
    if (x.size() == 0)
      return QNaryOrTrue<VY>::post(home, y, qy, ry);
    if (removeFalseUntilTrue(y, qy.begin(), ry.begin(), &existential))
      return ES_OK;
    // A variable on both sides makes the clause hold, universal or not
    if ((existential == 0) && !shared(x, y))
      return ES_FAILED;
    if (y.size() == 0)
      return QNaryOrTrue<VX>::post(home, x, qx, rx);
    if ((x.size() == 1) && (y.size() == 1))
      return QBinOrTrue<VX,VY>::post(home, x[0], qx[0], rx[0], y[0], qy[0], ry[0]);
    if (shared(x, y))
      return ES_OK;
    (void) new (home) QClauseTrue<VX,VY>(home, x, qx, rx, y, qy, ry);
    return ES_OK;
  }

  /**
   * \brief Find a new watch \a w on side \a s after \a w became false
   *
   * \a o is the watch of the other side \a t. Rewrites \a p into a true
   * binary disjunction when one literal of \a s and \a o are all that is
   * not false, and into a true n-ary disjunction over \a t and \a o when
   * \a s holds no open literal. Both decisions read only the literals
   * that are not false, wherever false ones are still listed.
   */
  template<class VS, class VT>
  forceinline ExecStatus
  rewatch(Space& home, Propagator& p,
          VS& w, int& qw, int& rw, ViewArray<VS>& s, const int* qs, const int* rs,
          VT o, int qo, int ro, ViewArray<VT>& t, const int* qt, const int* rt) {
    // Scanning from the end, false literals leave by shrinking s
    for (int i = s.size(); i--; )
      if (s[i].one()) {
        return home.ES_SUBSUMED(p);
      } else if (s[i].zero()) {
        s.size(i);
      } else {
        int j = i;
        while ((j > 0) && s[j-1].zero())
          j--;
        trimFalse(t);
        if ((j == 0) && (t.size() == 0)) {
          // The literal stays in s, so that disposing p cancels its advisor there
          s[0] = s[i];
          s.size(1);
          GECODE_REWRITE(p, (QBinOrTrue<VS,VT>::post(home(p), s[0], qs[i], rs[i],
                                                     o, qo, ro)));
        }
        w = s[i]; qw = qs[i]; rw = rs[i];
        s.size(j);
        w.subscribe(home, p, PC_BOOL_VAL, false);
        return ES_FIX;
      }
    // The n-ary disjunction chooses its watches by position: no false literal
    ViewArray<VT> z(home, t.size() + 1);
    IntArgs qz, rz;
    int n = 0;
    for (int i = 0; i < t.size(); i++)
      if (!t[i].zero()) {
        z[n++] = t[i]; qz << qt[i]; rz << rt[i];
      }
    z[n] = o; qz << qo; rz << ro;
    z.size(n + 1);
    GECODE_REWRITE(p, QNaryOrTrue<VT>::post(home(p), z, qz, rz));
  }

  template<class VX, class VY>
  ExecStatus
  QClauseTrue<VX,VY>::propagate(Space& home, const ModEventDelta&) {
    if (satisfied || x0.one() || x1.one())
      return home.ES_SUBSUMED(*this);
    if (x0.zero())
      GECODE_ES_CHECK((rewatch<VX,VY>(home, *this, x0, q0, r0, x, qx, rx,
                                      x1, q1, r1, y, qy, ry)));
    if (x1.zero())
      GECODE_ES_CHECK((rewatch<VY,VX>(home, *this, x1, q1, r1, y, qy, ry,
                                      x0, q0, r0, x, qx, rx)));
    // Both watches open and nothing else left
    if ((x.size() == 0) && (y.size() == 0))
      GECODE_REWRITE(*this, (QBinOrTrue<VX,VY>::post(home(*this), x0, q0, r0,
                                                     x1, q1, r1)));
    return ES_FIX;
  }

}}}
