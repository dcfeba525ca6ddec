#ifndef TAVELIN_TESTS_QCSP_ORACLE_HH
#define TAVELIN_TESTS_QCSP_ORACLE_HH

/*
 * Small random QCSPs over explicit integer domains, made from a seed, and
 * a plain minimax evaluator for them that shares nothing with the solver.
 *
 * An instance is a prefix of variables, each with its own domain (listed
 * values: holes and negative values allowed) and quantifier, and linear
 * constraints over two or three of them. Gecode's relation and
 * propagation-level names are used only to say how a constraint reads
 * and how a model posts it; evaluation is done here.
 */

#include <gecode/int.hh>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace QcspOracle {

  /// sum coef[i] * x[var[i]]  rel  c
  struct Constraint {
    std::vector<int> coef;
    std::vector<int> var;
    Gecode::IntRelType rel;
    int c;
    /// How a model posts it
    Gecode::IntPropLevel ipl;
    /// x[var[0]] - x[var[1]] rel c: a model may post it with Gecode::rel
    bool difference;
    /// Position in var of a guard (its coef is 0), or -1: x[var[guard]] guardRel guardC implies the rest
    int guard = -1;
    Gecode::IntRelType guardRel = Gecode::IRT_EQ;
    int guardC = 0;
  };

  struct Instance {
    /// Domain of each variable in prefix order, values increasing
    std::vector<std::vector<int>> dom;
    std::vector<bool> universal;
    std::vector<Constraint> cons;

    size_t size(void) const { return dom.size(); }
  };

  inline bool
  holds(Gecode::IntRelType r, long long l, long long c) {
    switch (r) {
    case Gecode::IRT_EQ: return l == c;
    case Gecode::IRT_NQ: return l != c;
    case Gecode::IRT_LE: return l < c;
    case Gecode::IRT_LQ: return l <= c;
    case Gecode::IRT_GR: return l > c;
    case Gecode::IRT_GQ: return l >= c;
    default: return false;
    }
  }

  inline bool
  holds(const Constraint& k, const std::vector<int>& x) {
    if ((k.guard >= 0) &&
        !holds(k.guardRel, x[static_cast<size_t>(k.var[static_cast<size_t>(k.guard)])], k.guardC))
      return true;
    long long l = 0;
    for (size_t i = 0; i < k.var.size(); i++)
      l += static_cast<long long>(k.coef[i]) * x[static_cast<size_t>(k.var[i])];
    return holds(k.rel, l, k.c);
  }

  inline const char*
  relName(Gecode::IntRelType r) {
    switch (r) {
    case Gecode::IRT_EQ: return "=";
    case Gecode::IRT_NQ: return "!=";
    case Gecode::IRT_LE: return "<";
    case Gecode::IRT_LQ: return "<=";
    case Gecode::IRT_GR: return ">";
    case Gecode::IRT_GQ: return ">=";
    default: return "?";
    }
  }

  /// The instance as text, one line per variable and per constraint
  inline std::string
  toString(const Instance& in) {
    std::ostringstream os;
    for (size_t i = 0; i < in.size(); i++) {
      os << "  x" << i << (in.universal[i] ? " forall {" : " exists {");
      for (size_t j = 0; j < in.dom[i].size(); j++)
        os << (j ? "," : "") << in.dom[i][j];
      os << "}\n";
    }
    for (const Constraint& k : in.cons) {
      os << "  ";
      if (k.guard >= 0)
        os << "x" << k.var[static_cast<size_t>(k.guard)] << " " << relName(k.guardRel)
           << " " << k.guardC << " -> ";
      for (size_t i = 0; i < k.var.size(); i++) {
        int a = k.coef[i];
        if (i > 0)
          os << (a < 0 ? " - " : " + ");
        else if (a < 0)
          os << "-";
        if ((a != 1) && (a != -1))
          os << (a < 0 ? -a : a) << "*";
        os << "x" << k.var[i];
      }
      os << " " << relName(k.rel) << " " << k.c
         << (k.ipl == Gecode::IPL_DOM ? "  [dom" : "  [def")
         << ((k.difference && (k.c == 0)) ? ", rel]" : ", linear]") << "\n";
    }
    return os.str();
  }

  /**
   * \brief Minimax evaluation
   *
   * A constraint is checked as soon as its last variable in the prefix
   * is set: a violated constraint makes every continuation false, so
   * this is plain minimax over the full prefix, only cut short.
   */
  class Oracle {
    const Instance& in;
    /// due[k]: the constraints whose last variable is x[k]
    std::vector<std::vector<const Constraint*>> due;
  public:
    explicit Oracle(const Instance& i) : in(i), due(i.size()) {
      for (const Constraint& k : in.cons)
        due[static_cast<size_t>(*std::max_element(k.var.begin(), k.var.end()))]
          .push_back(&k);
    }
    /// Whether the constraints that x[k] completes hold under \a x
    bool settled(const std::vector<int>& x, size_t k) const {
      for (const Constraint* c : due[k])
        if (!holds(*c, x))
          return false;
      return true;
    }
    /**
     * Whether the existential player wins from position \a k, with
     * x[0..k-1] set and every constraint over them satisfied.
     */
    bool wins(std::vector<int>& x, size_t k) const {
      if (k == in.size())
        return true;
      bool u = in.universal[k];
      for (int v : in.dom[k]) {
        x[k] = v;
        bool w = settled(x, k) && wins(x, k + 1);
        if (w != u)
          return w;
      }
      return u;
    }
    /// Whether the instance is true
    bool wins(void) const {
      std::vector<int> x(in.size(), 0);
      return wins(x, 0);
    }
  };

  /// Deterministic generator (a 64-bit LCG): the same seed, the same instance
  class Random {
    uint64_t s;
  public:
    explicit Random(uint64_t seed) : s(seed * 2862933555777941757ULL + 3037000493ULL) {}
    /// Uniform in 0..n-1
    int operator ()(int n) {
      s = s * 6364136223846793005ULL + 1442695040888963407ULL;
      return static_cast<int>((s >> 33) % static_cast<uint64_t>(n));
    }
    /// Uniform in lo..hi
    int in(int lo, int hi) { return lo + (*this)(hi - lo + 1); }
  };

  namespace Detail {
    /**
     * How \a k fares over the domains of its variables: whether it holds
     * everywhere, and whether every value of every universal variable in
     * it keeps a support.
     */
    inline void
    survey(const Instance& in, const Constraint& k, bool& everywhere, bool& supported) {
      size_t n = k.var.size();
      std::vector<int> x(in.size(), 0);
      std::vector<size_t> at(n, 0);
      std::vector<std::vector<char>> seen(n);
      for (size_t i = 0; i < n; i++)
        seen[i].assign(in.dom[static_cast<size_t>(k.var[i])].size(), 0);
      everywhere = true;
      while (true) {
        for (size_t i = 0; i < n; i++)
          x[static_cast<size_t>(k.var[i])] = in.dom[static_cast<size_t>(k.var[i])][at[i]];
        if (holds(k, x)) {
          for (size_t i = 0; i < n; i++)
            seen[i][at[i]] = 1;
        } else {
          everywhere = false;
        }
        size_t i = 0;
        while ((i < n) && (++at[i] == in.dom[static_cast<size_t>(k.var[i])].size()))
          at[i++] = 0;
        if (i == n)
          break;
      }
      supported = true;
      for (size_t i = 0; i < n; i++)
        if (in.universal[static_cast<size_t>(k.var[i])])
          for (char b : seen[i])
            supported = supported && b;
    }

    /// What the solutions of an instance have shown so far
    struct Sighting {
      /// open[i][j]: no solution seen with x[i] = dom[i][j] (universal x[i] only)
      std::vector<std::vector<char>> open;
      /// Open universal values, plus one while no solution has been seen
      size_t left = 1;
      bool any = false;
    };

    /// Enumerate the solutions that extend x[0..k-1]; true once nothing is left open
    inline bool
    sight(const Instance& in, const Oracle& o, std::vector<int>& x, size_t k,
          Sighting& s) {
      if (k == in.size()) {
        if (!s.any) {
          s.any = true;
          s.left--;
        }
        for (size_t i = 0; i < in.size(); i++)
          for (size_t j = 0; j < s.open[i].size(); j++)
            if (s.open[i][j] && (in.dom[i][j] == x[i])) {
              s.open[i][j] = 0;
              s.left--;
            }
        return s.left == 0;
      }
      for (int v : in.dom[k]) {
        x[k] = v;
        if (o.settled(x, k) && sight(in, o, x, k + 1, s))
          return true;
      }
      return false;
    }

    /**
     * A random instance: 2 to 7 variables with 1 to 4 values out of
     * -3..4, two in five universal, and 1 to 6 constraints. Each
     * constraint holds at a random point of the domains and is redrawn
     * while it holds everywhere, and mostly also while a value of a
     * universal variable in it has no support in it.
     */
    inline Instance
    draw(Random& r) {
      Instance in;
      int n = r.in(2, 7);
      for (int i = 0; i < n; i++) {
        int size = (r(10) == 0) ? 1 : r.in(2, 4);
        std::vector<int> d;
        while (static_cast<int>(d.size()) < size) {
          int v = r.in(-3, 4);
          if (std::find(d.begin(), d.end(), v) == d.end())
            d.push_back(v);
        }
        std::sort(d.begin(), d.end());
        in.dom.push_back(d);
        in.universal.push_back(r(5) < 2);
      }
      int m = r.in(1, std::min(6, n + 1));
      static const Gecode::IntRelType rels[] = {
        Gecode::IRT_EQ, Gecode::IRT_NQ, Gecode::IRT_LE,
        Gecode::IRT_LQ, Gecode::IRT_GR, Gecode::IRT_GQ
      };
      for (int j = 0; j < m; j++) {
        bool needSupport = (r(5) != 0);
        Constraint k;
        for (int tries = 0; tries < 20; tries++) {
          k = Constraint();
          k.difference = (r(3) == 0);
          int arity = (k.difference || (n == 2) || (r(2) == 0)) ? 2 : 3;
          while (static_cast<int>(k.var.size()) < arity) {
            int v = r(n);
            if (std::find(k.var.begin(), k.var.end(), v) == k.var.end())
              k.var.push_back(v);
          }
          if (k.difference) {
            k.coef = {1, -1};
          } else {
            for (int i = 0; i < arity; i++) {
              int a = r.in(1, 3);
              k.coef.push_back(r(2) ? a : -a);
            }
          }
          k.rel = rels[r(6)];
          long long l = 0;
          for (int i = 0; i < arity; i++) {
            const std::vector<int>& d = in.dom[static_cast<size_t>(k.var[i])];
            l += static_cast<long long>(k.coef[i]) *
              d[static_cast<size_t>(r(static_cast<int>(d.size())))];
          }
          // A bound that the random point satisfies, or misses only narrowly
          switch (k.rel) {
          case Gecode::IRT_EQ: k.c = static_cast<int>(l); break;
          case Gecode::IRT_NQ: k.c = static_cast<int>(l) + r.in(-1, 1); break;
          case Gecode::IRT_LE: k.c = static_cast<int>(l) + r.in(0, 3); break;
          case Gecode::IRT_LQ: k.c = static_cast<int>(l) + r.in(-1, 2); break;
          case Gecode::IRT_GR: k.c = static_cast<int>(l) - r.in(0, 3); break;
          default: k.c = static_cast<int>(l) - r.in(-1, 2); break;
          }
          bool everywhere, supported;
          survey(in, k, everywhere, supported);
          if (!everywhere && (supported || !needSupport))
            break;
        }
        k.ipl = r(2) ? Gecode::IPL_DOM : Gecode::IPL_DEF;
        in.cons.push_back(k);
      }
      return in;
    }
  }

  /**
   * Whether the constraints have no solution, or some value of a
   * universal variable is in none: such an instance is false whatever
   * the prefix, and propagation at the root mostly finds that out.
   */
  inline bool
  refutedOutright(const Instance& in) {
    Detail::Sighting s;
    for (size_t i = 0; i < in.size(); i++)
      if (in.universal[i]) {
        s.open.emplace_back(in.dom[i].size(), 1);
        s.left += in.dom[i].size();
      } else {
        s.open.emplace_back();
      }
    std::vector<int> x(in.size(), 0);
    return !Detail::sight(in, Oracle(in), x, 0, s);
  }

  /**
   * Instance \a seed: mostly redrawn while it is refuted outright, so
   * that most instances take some search to decide, and a true one
   * sometimes, so that false ones are about as frequent.
   */
  inline Instance
  randomInstance(uint64_t seed) {
    Random r(seed);
    while (true) {
      Instance in = Detail::draw(r);
      if (refutedOutright(in) ? (r(5) == 0) : (!Oracle(in).wins() || (r(3) != 0)))
        return in;
    }
  }

}

#endif
