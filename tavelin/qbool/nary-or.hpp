/*
 * Ties a disjunction of quantified literals to an unquantified result y. Posting settles what the
 * current values decide and creates a propagator only for three or more open literals with y open.
 * From then on the advisor counts zeros, and propagate runs on the first decisive event: y
 * assigned, a literal at 1, or zeroCount reaching the size of x. Copying shrinks x, so x, qx, rx
 * and zeroCount must change together.
 */
namespace Gecode { namespace Int { namespace Bool {

  /**
   * Require every literal of \a x to be 0 (quantifiers \a q); fails at a
   * true literal and at an open universal one
   */
  template<class View>
  forceinline ExecStatus
  makeFalse(Space& home, ViewArray<View>& x, const int* q) {
    for (int i = x.size(); i--; )
      GECODE_ME_CHECK(require(home, x[i], q[i], 0));
    return ES_OK;
  }

  template<class VX, class VY>
  forceinline
  QNaryOr<VX,VY>::QNaryOr(Home home, ViewArray<VX>& xa,
                          const IntArgs& qa, const IntArgs& ra, VY ya)
    : MixNaryOnePropagator<VX,PC_BOOL_NONE,VY,PC_BOOL_VAL>(home, xa, ya),
      qx(allocEntries(home, qa.begin(), xa.size())),
      rx(allocEntries(home, ra.begin(), xa.size())),
      zeroCount(0), council(home) {
    x.subscribe(home, *new (home) Advisor(home, *this, council));
  }

  template<class VX, class VY>
  forceinline
  QNaryOr<VX,VY>::QNaryOr(Space& home, QNaryOr& p)
    : MixNaryOnePropagator<VX,PC_BOOL_NONE,VY,PC_BOOL_VAL>(home, p),
      qx(allocEntries(home, p.qx, p.x.size())),
      rx(allocEntries(home, p.rx, p.x.size())),
      zeroCount(p.zeroCount) {
    council.update(home, p.council);
  }

  template<class VX, class VY>
  Actor*
  QNaryOr<VX,VY>::copy(Space& home) {
    if (zeroCount > 0) {
      (void) removeFalse(x, qx, rx);
      // A count left at 1 over three remaining literals would reach the size after two more zeros,
      // and y would become 0 with a literal still open.
      zeroCount = 0;
    }
    return new (home) QNaryOr<VX,VY>(home, *this);
  }

  template<class VX, class VY>
  PropCost
  QNaryOr<VX,VY>::cost(const Space&, const ModEventDelta&) const {
    return PropCost::binary(PropCost::LO);
  }

  template<class VX, class VY>
  ExecStatus
  QNaryOr<VX,VY>::advise(Space&, Advisor&, const Delta& d) {
    // Of three literals, the first two zeros give counts 1 and 2 and cause no run; the third gives
    // 3 and schedules one. A literal at 1 leaves the count alone.
    if (VX::zero(d) && (++zeroCount < x.size()))
      return ES_FIX;
    return ES_NOFIX;
  }

  template<class VX, class VY>
  void
  QNaryOr<VX,VY>::reschedule(Space& home) {
    y.reschedule(home, *this, PC_BOOL_VAL);
    // The literals are subscribed with PC_BOOL_NONE, so the events that advise reacts to are
    // recovered here from the count and the values.
    if (zeroCount == x.size())
      VX::schedule(home, *this, ME_BOOL_VAL);
    for (int i = 0; i < x.size(); i++)
      if (x[i].one()) {
        VX::schedule(home, *this, ME_BOOL_VAL);
        break;
      }
  }

  template<class VX, class VY>
  forceinline size_t
  QNaryOr<VX,VY>::dispose(Space& home) {
    // The advisor is reached through the council, so its subscriptions are cancelled before the
    // council is disposed.
    Advisors<Advisor> as(council);
    x.cancel(home, as.advisor());
    council.dispose(home);
    (void) MixNaryOnePropagator<VX,PC_BOOL_NONE,VY,PC_BOOL_VAL>::dispose(home);
    return sizeof(*this);
  }

  template<class VX, class VY>
  ExecStatus
  QNaryOr<VX,VY>::post(Home home, ViewArray<VX>& x, IntArgs qx, IntArgs rx, VY y) {
    if (y.one())
      return QNaryOrTrue<VX>::post(home, x, qx, rx);
    if (y.zero())
      return makeFalse(home, x, qx.begin());
    if (removeFalseUntilTrue(x, qx.begin(), rx.begin())) {
      GECODE_ME_CHECK(y.one_none(home));
      return ES_OK;
    }
    switch (x.size()) {
    case 0:
      GECODE_ME_CHECK(y.zero_none(home));
      return ES_OK;
    case 1:
      return QEq<VX,VY>::post(home, x[0], qx[0], rx[0], y, resultQuantifier, resultRank);
    case 2:
      return QOr<VX,VX,VY>::post(home, x[0], qx[0], rx[0], x[1], qx[1], rx[1], y);
    default:
      (void) new (home) QNaryOr<VX,VY>(home, x, qx, rx, y);
      return ES_OK;
    }
  }

  template<class VX, class VY>
  ExecStatus
  QNaryOr<VX,VY>::propagate(Space& home, const ModEventDelta&) {
    if (y.one()) {
      // Without false literals the post keeps the order of the others
      (void) removeFalse(x, qx, rx);
      // GECODE_REWRITE disposes this propagator before it posts, so dispose must leave x, qx and
      // rx readable.
      GECODE_REWRITE(*this, (QNaryOrTrue<VX>::post(home(*this), x,
                                                   IntArgs(x.size(), qx),
                                                   IntArgs(x.size(), rx))));
    }
    if (y.zero()) {
      GECODE_ES_CHECK(makeFalse(home, x, qx));
    } else if (zeroCount == x.size()) {
      GECODE_ME_CHECK(y.zero_none(home));
    } else {
      // Here y is open and not all literals are 0, so a literal at 1 caused this run.
      GECODE_ME_CHECK(y.one_none(home));
    }
    return home.ES_SUBSUMED(*this);
  }

}}}
