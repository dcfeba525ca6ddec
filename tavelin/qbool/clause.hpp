/*
 * Keeps a result literal equal to the disjunction of two arrays of literals, where the second
 * array has the complementary view type. Posting first settles or hands over each case that a
 * simpler propagator or a direct assignment can cover, so a propagator is created only over three
 * or more open literals with an open result. From then on the advisors count zeros and wake the
 * propagator when the outcome is known, and its single run assigns the result, forces the literals
 * to 0, or rewrites into the true clause. The counter is meaningful only against the current array
 * sizes, so code that removes literals from a propagator that lives on must lower it too.
 */
namespace Gecode { namespace Int { namespace Bool {

  // Expects false literals to be gone already: the count starts at 0 and advisors report only
  // later changes.
  template<class VX, class VY>
  forceinline
  QClause<VX,VY>::QClause(Home home,
                          ViewArray<VX>& xa, const IntArgs& qa, const IntArgs& ra,
                          ViewArray<VY>& ya, const IntArgs& qb, const IntArgs& rb,
                          VX za)
    : Propagator(home), x(xa),
      qx(allocEntries(home, qa.begin(), xa.size())),
      rx(allocEntries(home, ra.begin(), xa.size())),
      y(ya),
      qy(allocEntries(home, qb.begin(), ya.size())),
      ry(allocEntries(home, rb.begin(), ya.size())),
      z(za), zeroCount(0), council(home) {
    x.subscribe(home, *new (home) SideAdvisor(home, *this, council, true));
    y.subscribe(home, *new (home) SideAdvisor(home, *this, council, false));
    z.subscribe(home, *this, PC_BOOL_VAL);
  }

  // Sizes are read from p because x and y stay empty until the body updates them.
  template<class VX, class VY>
  forceinline
  QClause<VX,VY>::QClause(Space& home, QClause& p)
    : Propagator(home, p),
      qx(allocEntries(home, p.qx, p.x.size())),
      rx(allocEntries(home, p.rx, p.x.size())),
      qy(allocEntries(home, p.qy, p.y.size())),
      ry(allocEntries(home, p.ry, p.y.size())),
      zeroCount(p.zeroCount) {
    x.update(home, p.x);
    y.update(home, p.y);
    z.update(home, p.z);
    council.update(home, p.council);
  }

  template<class VX, class VY>
  Actor*
  QClause<VX,VY>::copy(Space& home) {
    // Subtracting what was removed keeps the number of zeros still missing: with 5 literals and 2
    // zeros, 2 of 5 becomes 0 of 3, and three are missing either way.
    if (zeroCount > 0)
      zeroCount -= removeFalse(x, qx, rx);
    if (zeroCount > 0)
      zeroCount -= removeFalse(y, qy, ry);
    return new (home) QClause<VX,VY>(home, *this);
  }

  template<class VX, class VY>
  PropCost
  QClause<VX,VY>::cost(const Space&, const ModEventDelta&) const {
    return PropCost::binary(PropCost::LO);
  }

  template<class VX, class VY>
  ExecStatus
  QClause<VX,VY>::advise(Space&, Advisor& a, const Delta& d) {
    bool zero = static_cast<SideAdvisor&>(a).onX ? VX::zero(d) : VY::zero(d);
    // The count moves only for a literal that became 0. With three literals, the first two zeros
    // give 1 and 2 and are ignored; the third gives 3 and schedules the run, as a literal becoming
    // 1 does at once.
    if (zero && (++zeroCount < x.size() + y.size()))
      return ES_FIX;
    return ES_NOFIX;
  }

  template<class VX, class VY>
  void
  QClause<VX,VY>::reschedule(Space& home) {
    z.reschedule(home, *this, PC_BOOL_VAL);
    // Advisors react to changes only, so a decision already reached is read back from the count
    // and the literals.
    if (zeroCount == x.size() + y.size())
      VX::schedule(home, *this, ME_BOOL_VAL);
    for (int i = 0; i < x.size(); i++)
      if (x[i].one()) {
        VX::schedule(home, *this, ME_BOOL_VAL);
        return;
      }
    for (int i = 0; i < y.size(); i++)
      if (y[i].one()) {
        VX::schedule(home, *this, ME_BOOL_VAL);
        return;
      }
  }

  template<class VX, class VY>
  forceinline size_t
  QClause<VX,VY>::dispose(Space& home) {
    for (Advisors<SideAdvisor> as(council); as(); ++as) {
      if (as.advisor().onX)
        x.cancel(home, as.advisor());
      else
        y.cancel(home, as.advisor());
      as.advisor().dispose(home, council);
    }
    council.dispose(home);
    z.cancel(home, *this, PC_BOOL_VAL);
    (void) Propagator::dispose(home);
    return sizeof(*this);
  }

  template<class VX, class VY>
  ExecStatus
  QClause<VX,VY>::post(Home home, ViewArray<VX>& x, IntArgs qx, IntArgs rx,
                       ViewArray<VY>& y, IntArgs qy, IntArgs ry, VX z) {
    if (z.one())
      return QClauseTrue<VX,VY>::post(home, x, qx, rx, y, qy, ry);
    if (z.zero()) {
      // All literals must be 0 here, so the quantifiers matter but the ranks do not.
      GECODE_ES_CHECK(makeFalse(home, x, qx.begin()));
      return makeFalse(home, y, qy.begin());
    }
    if (removeFalseUntilTrue(x, qx.begin(), rx.begin())) {
      GECODE_ME_CHECK(z.one_none(home));
      return ES_OK;
    }
    if (x.size() == 0)
      return QNaryOr<VY,VX>::post(home, y, qy, ry, z);
    if (removeFalseUntilTrue(y, qy.begin(), ry.begin())) {
      GECODE_ME_CHECK(z.one_none(home));
      return ES_OK;
    }
    if (y.size() == 0)
      return QNaryOr<VX,VX>::post(home, x, qx, rx, z);
    if ((x.size() == 1) && (y.size() == 1))
      return QOr<VX,VY,VX>::post(home, x[0], qx[0], rx[0], y[0], qy[0], ry[0], z);
    // A variable on both sides: the clause holds a literal and its negation
    if (shared(x, y)) {
      GECODE_ME_CHECK(z.one_none(home));
      return ES_OK;
    }
    (void) new (home) QClause<VX,VY>(home, x, qx, rx, y, qy, ry, z);
    return ES_OK;
  }

  template<class VX, class VY>
  ExecStatus
  QClause<VX,VY>::propagate(Space& home, const ModEventDelta&) {
    if (z.one()) {
      // Without false literals the post keeps the order of the others
      (void) removeFalse(x, qx, rx);
      (void) removeFalse(y, qy, ry);
      GECODE_REWRITE(*this, (QClauseTrue<VX,VY>::post(home(*this),
                                                      x, IntArgs(x.size(), qx),
                                                      IntArgs(x.size(), rx),
                                                      y, IntArgs(y.size(), qy),
                                                      IntArgs(y.size(), ry))));
    }
    if (z.zero()) {
      GECODE_ES_CHECK(makeFalse(home, x, qx));
      GECODE_ES_CHECK(makeFalse(home, y, qy));
      // No literal is open any more, so dispose has no advisor subscription left to cancel.
      council.dispose(home);
    } else if (zeroCount == x.size() + y.size()) {
      GECODE_ME_CHECK(z.zero_none(home));
      council.dispose(home);
    } else {
      // Some literal is 1 here, but others may be open, so the council stays for dispose to cancel
      // their subscriptions.
      GECODE_ME_CHECK(z.one_none(home));
    }
    return home.ES_SUBSUMED(*this);
  }

}}}
