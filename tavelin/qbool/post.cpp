#include <tavelin/qbool.hh>

#include <tavelin/qbool/or.hh>
#include <tavelin/qbool/eqv.hh>
#include <tavelin/qbool/clause-true.hh>
#include <tavelin/qbool/clause.hh>

namespace Gecode {

  namespace {

    using Int::BoolView;
    using Int::NegBoolView;

    /// The views of the records of \a x, in the space's memory
    template<class View>
    ViewArray<View>
    literals(Home home, const QVarArgs<QVar<BoolVar> >& x) {
      ViewArray<View> v(home, x.size());
      for (int i = 0; i < x.size(); i++)
        v[i] = View(BoolView(x[i].var));
      return v;
    }

    /// The quantifiers of the records of \a x
    IntArgs
    quantifiers(const QVarArgs<QVar<BoolVar> >& x) {
      IntArgs q(x.size());
      for (int i = 0; i < x.size(); i++)
        q[i] = x[i].quantifier;
      return q;
    }

    /// The ranks of the records of \a x
    IntArgs
    ranks(const QVarArgs<QVar<BoolVar> >& x) {
      IntArgs r(x.size());
      for (int i = 0; i < x.size(); i++)
        r[i] = x[i].rank;
      return r;
    }

    /// Post the true clause over the literals of \a x (views VX) and of \a y (views VY)
    template<class VX, class VY>
    ExecStatus
    postClauseTrue(Home home, QVarArgs<QVar<BoolVar> >& x, QVarArgs<QVar<BoolVar> >& y) {
      x.unique(); y.unique();
      ViewArray<VX> xv = literals<VX>(home, x);
      ViewArray<VY> yv = literals<VY>(home, y);
      return Int::Bool::QClauseTrue<VX,VY>::post(home, xv, quantifiers(x), ranks(x),
                                                 yv, quantifiers(y), ranks(y));
    }

    /// Post the clause over the literals of \a x and of \a y with result \a z (view VX)
    template<class VX, class VY>
    ExecStatus
    postClause(Home home, QVarArgs<QVar<BoolVar> >& x, QVarArgs<QVar<BoolVar> >& y, BoolVar z) {
      x.unique(); y.unique();
      ViewArray<VX> xv = literals<VX>(home, x);
      ViewArray<VY> yv = literals<VY>(home, y);
      return Int::Bool::QClause<VX,VY>::post(home, xv, quantifiers(x), ranks(x),
                                             yv, quantifiers(y), ranks(y),
                                             VX(BoolView(z)));
    }

    /**
     * Require every variable of \a x to be \a v, from the last to the
     * first; false where one has the other value or is open and universal
     */
    bool
    fixLiterals(Home home, const QVarArgs<QVar<BoolVar> >& x, int v) {
      for (int i = x.size(); i--; )
        if (me_failed(Int::Bool::require(home, BoolView(x[i].var), x[i].quantifier, v)))
          return false;
      return true;
    }

  }

  void
  qrel(Home home, QVar<BoolVar> x0, BoolOpType o, QVar<BoolVar> x1, BoolVar x2) {
    using namespace Int::Bool;
    GECODE_POST;
    BoolView a(x0.var), b(x1.var), c(x2);
    ExecStatus es;
    switch (o) {
    case BOT_AND:
      // (x0 and x1) = x2 is (not x0 or not x1) = not x2
      es = QOr<NegBoolView,NegBoolView,NegBoolView>
        ::post(home, NegBoolView(a), x0.quantifier, x0.rank,
               NegBoolView(b), x1.quantifier, x1.rank, NegBoolView(c));
      break;
    case BOT_OR:
      es = QOr<BoolView,BoolView,BoolView>
        ::post(home, a, x0.quantifier, x0.rank, b, x1.quantifier, x1.rank, c);
      break;
    case BOT_IMP:
      es = QOr<NegBoolView,BoolView,BoolView>
        ::post(home, NegBoolView(a), x0.quantifier, x0.rank,
               b, x1.quantifier, x1.rank, c);
      break;
    case BOT_EQV:
      es = QEqv<BoolView,BoolView,BoolView>
        ::post(home, a, x0.quantifier, x0.rank, b, x1.quantifier, x1.rank, c);
      break;
    case BOT_XOR:
      es = QXorv<BoolView,BoolView,BoolView>
        ::post(home, a, x0.quantifier, x0.rank, b, x1.quantifier, x1.rank, c);
      break;
    default:
      throw Int::UnknownOperation("Int::rel");
    }
    GECODE_ES_FAIL(es);
  }

  void
  qclause(Home home, BoolOpType o, QVarArgs<QVar<BoolVar> > x,
          QVarArgs<QVar<BoolVar> > y, int n) {
    if ((n < 0) || (n > 1))
      throw Int::NotZeroOne("Int::rel");
    GECODE_POST;
    switch (o) {
    case BOT_OR:
      if (n == 1) {
        GECODE_ES_FAIL((postClauseTrue<BoolView,NegBoolView>(home, x, y)));
      } else if (!fixLiterals(home, x, 0) || !fixLiterals(home, y, 1)) {
        home.fail();
      }
      break;
    case BOT_AND:
      if (n == 0) {
        GECODE_ES_FAIL((postClauseTrue<NegBoolView,BoolView>(home, x, y)));
      } else if (!fixLiterals(home, x, 1) || !fixLiterals(home, y, 0)) {
        home.fail();
      }
      break;
    default:
      throw Int::IllegalOperation("Int::clause");
    }
  }

  void
  qclause(Home home, BoolOpType o, QVarArgs<QVar<BoolVar> > x,
          QVarArgs<QVar<BoolVar> > y, BoolVar z) {
    GECODE_POST;
    switch (o) {
    case BOT_OR:
      GECODE_ES_FAIL((postClause<BoolView,NegBoolView>(home, x, y, z)));
      break;
    case BOT_AND:
      // (x1 and ... and not yl) = z is (not x1 or ... or yl) = not z
      GECODE_ES_FAIL((postClause<NegBoolView,BoolView>(home, x, y, z)));
      break;
    default:
      throw Int::IllegalOperation("Int::clause");
    }
  }

}
