#ifndef TAVELIN_TESTS_QBF_PROPAGATORS_HH
#define TAVELIN_TESTS_QBF_PROPAGATORS_HH

/*
 * A plain space of Boolean variables for testing the quantified Boolean
 * propagators one at a time, and a text of the propagators that a space
 * holds with the literals, quantifiers and ranks they keep.
 *
 * A literal prints as v<i> for variable i or -v<i> for its negation,
 * followed by (quantifier,rank) where the propagator keeps them:
 *   QNaryOrTrue   x0 x1 | unwatched...
 *   QClauseTrue   x0 | x... ; x1 | y...
 *   QNaryOr       x... = y #zeroCount
 *   QClause       x... ; y... = z #zeroCount
 *   QBinOrTrue    x0 x1          QEq, QXor  x0 x1
 *   QOr, QEqv, QXorv  x0 x1 = x2
 * One line per propagator, sorted.
 */

#include <gecode/int.hh>
#include <gecode/int/bool.hh>

#include <tavelin/qbool/bin-or-true.hh>
#include <tavelin/qbool/clause-true.hh>
#include <tavelin/qbool/clause.hh>
#include <tavelin/qbool/eq.hh>
#include <tavelin/qbool/eqv.hh>
#include <tavelin/qbool/nary-or-true.hh>
#include <tavelin/qbool/nary-or.hh>
#include <tavelin/qbool/or.hh>

#include <algorithm>
#include <cctype>
#include <functional>
#include <type_traits>
#include <sstream>
#include <string>
#include <vector>

namespace QbfPropagators {

  using Gecode::Int::BoolView;
  using Gecode::Int::NegBoolView;

  /// Boolean variables v0, v1, ...
  class Vars : public Gecode::Space {
  public:
    Gecode::BoolVarArray v;
    /// Variables numbered by the address of their implementation, as duplicate removal sorts
    explicit Vars(int n) : v(*this, n, 0, 1) {
      std::vector<Gecode::BoolVar> b(v.begin(), v.end());
      std::sort(b.begin(), b.end(), [](const Gecode::BoolVar& a, const Gecode::BoolVar& c) {
        return std::less<const void*>()(a.varimp(), c.varimp());
      });
      for (int i = 0; i < n; i++)
        v[i] = b[static_cast<size_t>(i)];
    }
    Vars(Vars& s) : Gecode::Space(s) { v.update(*this, s.v); }
    Gecode::Space* copy(void) override { return new Vars(*this); }
    /// Literal of variable \a i of view type \a View
    template<class View>
    View lit(int i) { return View(BoolView(v[i])); }
    /// The literals \a is of type \a View, in the space's memory
    template<class View>
    Gecode::ViewArray<View> lits(const std::vector<int>& is) {
      Gecode::ViewArray<View> a(*this, static_cast<int>(is.size()));
      for (size_t j = 0; j < is.size(); j++)
        a[static_cast<int>(j)] = lit<View>(is[j]);
      return a;
    }
    /// Variable values: 0, 1 or '.' for open, in order
    std::string values(void) const {
      std::string s;
      for (int i = 0; i < v.size(); i++)
        s += v[i].assigned() ? static_cast<char>('0' + v[i].val()) : '.';
      return s;
    }
    /// Set variable i to \a s[i] where that is 0 or 1, without propagating
    void set(const std::string& s) {
      for (int i = 0; i < static_cast<int>(s.size()); i++)
        if (s[static_cast<size_t>(i)] != '.')
          Gecode::rel(*this, v[i], Gecode::IRT_EQ, s[static_cast<size_t>(i)] - '0');
    }
  };

  /// \a v as argument array: Gecode's own constructor reads an empty vector's first element
  inline Gecode::IntArgs
  intArgs(const std::vector<int>& v) {
    Gecode::IntArgs a(static_cast<int>(v.size()));
    for (size_t i = 0; i < v.size(); i++)
      a[static_cast<int>(i)] = v[i];
    return a;
  }

  /// Read access to the fields of the propagators under test
  namespace Peek {

    using namespace Gecode;
    using namespace Gecode::Int::Bool;

    template<class VX>
    struct NaryOrTrue : QNaryOrTrue<VX> {
      typedef QNaryOrTrue<VX> P;
      static VX P::* x0Of(void) { return &NaryOrTrue::x0; }
      static VX P::* x1Of(void) { return &NaryOrTrue::x1; }
      static ViewArray<VX> P::* xOf(void) { return &NaryOrTrue::x; }
      static int P::* q0Of(void) { return &NaryOrTrue::q0; }
      static int P::* q1Of(void) { return &NaryOrTrue::q1; }
      static int P::* r0Of(void) { return &NaryOrTrue::r0; }
      static int P::* r1Of(void) { return &NaryOrTrue::r1; }
      static int* P::* qxOf(void) { return &NaryOrTrue::qx; }
      static int* P::* rxOf(void) { return &NaryOrTrue::rx; }
    };

    template<class VX, class VY>
    struct ClauseTrue : QClauseTrue<VX,VY> {
      typedef QClauseTrue<VX,VY> P;
      static VX P::* x0Of(void) { return &ClauseTrue::x0; }
      static VY P::* x1Of(void) { return &ClauseTrue::x1; }
      static ViewArray<VX> P::* xOf(void) { return &ClauseTrue::x; }
      static ViewArray<VY> P::* yOf(void) { return &ClauseTrue::y; }
      static int P::* q0Of(void) { return &ClauseTrue::q0; }
      static int P::* q1Of(void) { return &ClauseTrue::q1; }
      static int P::* r0Of(void) { return &ClauseTrue::r0; }
      static int P::* r1Of(void) { return &ClauseTrue::r1; }
      static int* P::* qxOf(void) { return &ClauseTrue::qx; }
      static int* P::* rxOf(void) { return &ClauseTrue::rx; }
      static int* P::* qyOf(void) { return &ClauseTrue::qy; }
      static int* P::* ryOf(void) { return &ClauseTrue::ry; }
    };

    template<class VX, class VY>
    struct NaryOr : QNaryOr<VX,VY> {
      typedef QNaryOr<VX,VY> P;
      static ViewArray<VX> P::* xOf(void) { return &NaryOr::x; }
      static VY P::* yOf(void) { return &NaryOr::y; }
      static int* P::* qxOf(void) { return &NaryOr::qx; }
      static int* P::* rxOf(void) { return &NaryOr::rx; }
      static int P::* zeroCountOf(void) { return &NaryOr::zeroCount; }
    };

    template<class VX, class VY>
    struct Clause : QClause<VX,VY> {
      typedef QClause<VX,VY> P;
      static ViewArray<VX> P::* xOf(void) { return &Clause::x; }
      static ViewArray<VY> P::* yOf(void) { return &Clause::y; }
      static VX P::* zOf(void) { return &Clause::z; }
      static int* P::* qxOf(void) { return &Clause::qx; }
      static int* P::* rxOf(void) { return &Clause::rx; }
      static int* P::* qyOf(void) { return &Clause::qy; }
      static int* P::* ryOf(void) { return &Clause::ry; }
      static int P::* zeroCountOf(void) { return &Clause::zeroCount; }
    };

    /// Binary propagators with quantifiers and ranks (P is QBinOrTrue, QEq or QXor)
    template<template<class,class> class Q, class BVA, class BVB>
    struct Binary : Q<BVA,BVB> {
      typedef Q<BVA,BVB> P;
      static BVA P::* x0Of(void) { return &Binary::x0; }
      static BVB P::* x1Of(void) { return &Binary::x1; }
      static int P::* q0Of(void) { return &Binary::q0; }
      static int P::* q1Of(void) { return &Binary::q1; }
      static int P::* r0Of(void) { return &Binary::r0; }
      static int P::* r1Of(void) { return &Binary::r1; }
    };

    /// Ternary propagators with quantifiers and ranks (P is QOr, QEqv or QXorv)
    template<template<class,class,class> class Q, class BVA, class BVB, class BVC>
    struct Ternary : Q<BVA,BVB,BVC> {
      typedef Q<BVA,BVB,BVC> P;
      static BVA P::* x0Of(void) { return &Ternary::x0; }
      static BVB P::* x1Of(void) { return &Ternary::x1; }
      static BVC P::* x2Of(void) { return &Ternary::x2; }
      static int P::* q0Of(void) { return &Ternary::q0; }
      static int P::* q1Of(void) { return &Ternary::q1; }
      static int P::* r0Of(void) { return &Ternary::r0; }
      static int P::* r1Of(void) { return &Ternary::r1; }
    };

  }

  /// Writes the propagators of one space
  class Describer {
    const Vars& s;
    std::vector<std::string> lines;

    template<class View>
    std::string lit(const View& l) const {
      for (int i = 0; i < s.v.size(); i++)
        if (l.varimp() == s.v[i].varimp())
          return (std::is_same<View,NegBoolView>::value ? "-v" : "v") + std::to_string(i);
      return "?";
    }
    template<class View>
    std::string lit(const View& l, int q, int r) const {
      return lit(l) + "(" + std::to_string(q) + "," + std::to_string(r) + ")";
    }
    template<class View>
    std::string lits(const Gecode::ViewArray<View>& a, const int* q, const int* r) const {
      std::string t;
      for (int i = 0; i < a.size(); i++)
        t += " " + lit(a[i], q[i], r[i]);
      return t;
    }

    template<class VX>
    bool naryOrTrue(const Gecode::Propagator& p0) {
      typedef Peek::NaryOrTrue<VX> K;
      const typename K::P* p = dynamic_cast<const typename K::P*>(&p0);
      if (p == nullptr)
        return false;
      lines.push_back("QNaryOrTrue " + lit(p->*K::x0Of(), p->*K::q0Of(), p->*K::r0Of()) + " " +
                      lit(p->*K::x1Of(), p->*K::q1Of(), p->*K::r1Of()) + " |" +
                      lits(p->*K::xOf(), p->*K::qxOf(), p->*K::rxOf()));
      return true;
    }
    template<class VX, class VY>
    bool clauseTrue(const Gecode::Propagator& p0) {
      typedef Peek::ClauseTrue<VX,VY> K;
      const typename K::P* p = dynamic_cast<const typename K::P*>(&p0);
      if (p == nullptr)
        return false;
      lines.push_back("QClauseTrue " + lit(p->*K::x0Of(), p->*K::q0Of(), p->*K::r0Of()) + " |" +
                      lits(p->*K::xOf(), p->*K::qxOf(), p->*K::rxOf()) + " ; " +
                      lit(p->*K::x1Of(), p->*K::q1Of(), p->*K::r1Of()) + " |" +
                      lits(p->*K::yOf(), p->*K::qyOf(), p->*K::ryOf()));
      return true;
    }
    template<class VX, class VY>
    bool naryOr(const Gecode::Propagator& p0) {
      typedef Peek::NaryOr<VX,VY> K;
      const typename K::P* p = dynamic_cast<const typename K::P*>(&p0);
      if (p == nullptr)
        return false;
      lines.push_back("QNaryOr" + lits(p->*K::xOf(), p->*K::qxOf(), p->*K::rxOf()) + " = " +
                      lit(p->*K::yOf()) + " #" + std::to_string(p->*K::zeroCountOf()));
      return true;
    }
    template<class VX, class VY>
    bool clause(const Gecode::Propagator& p0) {
      typedef Peek::Clause<VX,VY> K;
      const typename K::P* p = dynamic_cast<const typename K::P*>(&p0);
      if (p == nullptr)
        return false;
      lines.push_back("QClause" + lits(p->*K::xOf(), p->*K::qxOf(), p->*K::rxOf()) + " ;" +
                      lits(p->*K::yOf(), p->*K::qyOf(), p->*K::ryOf()) + " = " +
                      lit(p->*K::zOf()) + " #" + std::to_string(p->*K::zeroCountOf()));
      return true;
    }
    template<template<class,class> class Q, class BVA, class BVB>
    bool binary(const Gecode::Propagator& p0, const char* name) {
      typedef Peek::Binary<Q,BVA,BVB> K;
      const typename K::P* p = dynamic_cast<const typename K::P*>(&p0);
      if (p == nullptr)
        return false;
      lines.push_back(std::string(name) + " " +
                      lit(p->*K::x0Of(), p->*K::q0Of(), p->*K::r0Of()) + " " +
                      lit(p->*K::x1Of(), p->*K::q1Of(), p->*K::r1Of()));
      return true;
    }
    template<template<class,class,class> class Q, class BVA, class BVB, class BVC>
    bool ternary(const Gecode::Propagator& p0, const char* name) {
      typedef Peek::Ternary<Q,BVA,BVB,BVC> K;
      const typename K::P* p = dynamic_cast<const typename K::P*>(&p0);
      if (p == nullptr)
        return false;
      lines.push_back(std::string(name) + " " +
                      lit(p->*K::x0Of(), p->*K::q0Of(), p->*K::r0Of()) + " " +
                      lit(p->*K::x1Of(), p->*K::q1Of(), p->*K::r1Of()) + " = " +
                      lit(p->*K::x2Of()));
      return true;
    }
    void add(const Gecode::Propagator& p) {
      using namespace Gecode::Int::Bool;
      typedef BoolView B;
      typedef NegBoolView N;
      bool known =
        naryOrTrue<B>(p) || naryOrTrue<N>(p) ||
        clauseTrue<B,N>(p) || clauseTrue<N,B>(p) ||
        naryOr<B,B>(p) || naryOr<B,N>(p) || naryOr<N,N>(p) || naryOr<N,B>(p) ||
        clause<B,N>(p) || clause<N,B>(p) ||
        binary<QBinOrTrue,B,B>(p, "QBinOrTrue") || binary<QBinOrTrue,B,N>(p, "QBinOrTrue") ||
        binary<QBinOrTrue,N,N>(p, "QBinOrTrue") || binary<QBinOrTrue,N,B>(p, "QBinOrTrue") ||
        binary<QEq,B,B>(p, "QEq") || binary<QEq,B,N>(p, "QEq") ||
        binary<QEq,N,N>(p, "QEq") || binary<QEq,N,B>(p, "QEq") ||
        binary<QXor,B,B>(p, "QXor") ||
        ternary<QOr,B,B,B>(p, "QOr") || ternary<QOr,B,B,N>(p, "QOr") ||
        ternary<QOr,B,N,B>(p, "QOr") || ternary<QOr,N,N,N>(p, "QOr") ||
        ternary<QOr,N,N,B>(p, "QOr") || ternary<QOr,N,B,N>(p, "QOr") ||
        ternary<QOr,N,B,B>(p, "QOr") ||
        ternary<QEqv,B,B,B>(p, "QEqv") || ternary<QXorv,B,B,B>(p, "QXorv");
      if (!known)
        lines.push_back("other");
    }
  public:
    explicit Describer(const Vars& s0) : s(s0) {}
    std::string text(void) {
      for (Gecode::Propagators p(s, Gecode::PropagatorGroup::all); p(); ++p)
        add(p.propagator());
      std::sort(lines.begin(), lines.end());
      std::string t;
      for (const std::string& l : lines)
        t += (t.empty() ? "" : "\n") + l;
      return t;
    }
  };

  /// The propagators of \a s, one line each, sorted; empty when there are none
  inline std::string
  describe(const Vars& s) {
    return Describer(s).text();
  }

  /**
   * \brief One case table read for another instance of a family
   *
   * Tables are written for one view instance; the instance whose views
   * are negated on some variables sees the same literal values when those
   * variables take the other value, and its texts name the negated
   * literals there.
   */
  class Mirror {
    std::vector<bool> flip;
  public:
    /// Negate the views of the variables in \a vs (among \a n)
    Mirror(int n, const std::vector<int>& vs) : flip(static_cast<size_t>(n), false) {
      for (int v : vs)
        flip[static_cast<size_t>(v)] = true;
    }
    /// Values of Vars::set and Vars::values
    std::string values(std::string s) const {
      for (size_t i = 0; i < s.size(); i++)
        if (flip[i] && (s[i] != '.'))
          s[i] = (s[i] == '0') ? '1' : '0';
      return s;
    }
    /// Text of describe
    std::string text(const std::string& d) const {
      std::string r;
      for (size_t i = 0; i < d.size(); i++) {
        bool negated = (d[i] == '-') && (i + 1 < d.size()) && (d[i + 1] == 'v');
        size_t v = negated ? i + 1 : i;
        if ((d[v] == 'v') && (v + 1 < d.size()) && std::isdigit(static_cast<unsigned char>(d[v + 1]))) {
          size_t e = v + 1;
          while ((e < d.size()) && std::isdigit(static_cast<unsigned char>(d[e])))
            e++;
          size_t var = std::stoul(d.substr(v + 1, e - v - 1));
          r += ((negated != flip[var]) ? "-v" : "v") + d.substr(v + 1, e - v - 1);
          i = e - 1;
        } else {
          r += d[i];
        }
      }
      return r;
    }
  };

}

#endif
