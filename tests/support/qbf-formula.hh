#ifndef TAVELIN_TESTS_QBF_FORMULA_HH
#define TAVELIN_TESTS_QBF_FORMULA_HH

/*
 * Small random QBFs whose constraints are posted through qclause and
 * qrel, and a plain minimax evaluator for them that shares nothing with
 * the solver.
 *
 * Every constraint says how a model posts it; what it means is its CNF
 * (cnf below), worked out here from the Boolean operation alone: a fixed
 * result 1 makes the relation hold, 0 its negation, and a result variable
 * is equivalent to the relation.
 */

#include <gecode/int.hh>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "support/qcsp-oracle.hh"

namespace Qbf {

  struct Literal {
    int var;
    bool positive;
  };

  typedef std::vector<Literal> Clause;

  /// How a constraint is posted
  enum Form {
    CLAUSE,        ///< qclause(op, x, y, n)
    CLAUSE_RESULT, ///< qclause(op, x, y, z), z fixed to n before posting
    REL            ///< qrel(x[0], op, x[1], r), r fixed to n before posting
  };

  struct Constraint {
    Form form;
    Gecode::BoolOpType op;
    /// Clause forms: the plain and the negated variables; REL: the two operands
    std::vector<int> x, y;
    /// The fixed result, where z is -1
    int n;
    /// The variable that is the result, or -1
    int z = -1;
  };

  /// Whether (a op b) holds
  inline bool
  holds(Gecode::BoolOpType op, bool a, bool b) {
    switch (op) {
    case Gecode::BOT_AND: return a && b;
    case Gecode::BOT_OR:  return a || b;
    case Gecode::BOT_IMP: return !a || b;
    case Gecode::BOT_EQV: return a == b;
    default:              return a != b;
    }
  }

  /// The clauses that say what \a c means
  inline std::vector<Clause>
  cnf(const Constraint& c) {
    std::vector<Clause> r;
    if ((c.form == REL) && (c.z >= 0)) {
      // One clause against each operand pair with the wrong result
      for (int a = 0; a < 2; a++)
        for (int b = 0; b < 2; b++)
          r.push_back({{c.x[0], a == 0}, {c.x[1], b == 0},
                       {c.z, holds(c.op, a == 1, b == 1)}});
      return r;
    }
    if (c.z >= 0) {
      // z = (l1 or ... or lk) for a disjunction, z = (l1 and ... and lk) for a conjunction
      bool disjunction = (c.op == Gecode::BOT_OR);
      Clause big{{c.z, !disjunction}};
      for (int v : c.x)
        big.push_back({v, disjunction});
      for (int v : c.y)
        big.push_back({v, !disjunction});
      for (size_t i = 1; i < big.size(); i++)
        r.push_back({{c.z, disjunction}, {big[i].var, !big[i].positive}});
      r.push_back(big);
      return r;
    }
    if (c.form == REL) {
      // One clause against each operand pair that misses the result
      for (int a = 0; a < 2; a++)
        for (int b = 0; b < 2; b++)
          if (holds(c.op, a == 1, b == 1) != (c.n == 1))
            r.push_back({{c.x[0], a == 0}, {c.x[1], b == 0}});
      return r;
    }
    // Disjunction = 1 and conjunction = 0 are one clause; the others fix literals
    bool disjunction = (c.op == Gecode::BOT_OR);
    bool oneClause = (disjunction == (c.n == 1));
    // Sign of a plain variable's literal, in the clause or in its unit clause
    bool plainSign = (c.n == 1);
    Clause all;
    for (int v : c.x)
      all.push_back({v, plainSign});
    for (int v : c.y)
      all.push_back({v, !plainSign});
    if (oneClause) {
      r.push_back(all);
    } else {
      for (const Literal& l : all)
        r.push_back({l});
    }
    return r;
  }

  struct Formula {
    /// Quantifier of each variable, in prefix order
    std::vector<bool> universal;
    /// Rank handed to the solver: never decreasing along the prefix
    std::vector<int> rank;
    std::vector<Constraint> cons;

    int size(void) const { return static_cast<int>(universal.size()); }
    /// All clauses of all constraints
    std::vector<Clause> clauses(void) const {
      std::vector<Clause> r;
      for (const Constraint& c : cons)
        for (const Clause& k : cnf(c))
          r.push_back(k);
      return r;
    }
  };

  inline bool
  satisfied(const Clause& k, const std::vector<int>& x) {
    for (const Literal& l : k)
      if (x[static_cast<size_t>(l.var)] == (l.positive ? 1 : 0))
        return true;
    return false;
  }

  /**
   * \brief Minimax over the variables of \a order, outermost first
   *
   * Each takes its quantifier from \a universal; every other variable
   * keeps its value in \a x. A clause is checked as soon as its last
   * variable is set.
   */
  class Minimax {
    const std::vector<bool>& universal;
    const std::vector<int>& order;
    std::vector<int>& x;
    /// due[i + 1]: the clauses that order[i] completes; due[0]: those set already
    std::vector<std::vector<const Clause*>> due;

    bool settled(size_t i) const {
      for (const Clause* k : due[i])
        if (!satisfied(*k, x))
          return false;
      return true;
    }
    bool wins(size_t i) {
      if (i == order.size())
        return true;
      size_t v = static_cast<size_t>(order[i]);
      bool u = universal[v];
      for (int b = 0; b < 2; b++) {
        x[v] = b;
        bool w = settled(i + 1) && wins(i + 1);
        if (w != u)
          return w;
      }
      return u;
    }
  public:
    Minimax(const std::vector<Clause>& cnf, const std::vector<bool>& u,
            const std::vector<int>& o, std::vector<int>& x0)
      : universal(u), order(o), x(x0), due(o.size() + 1) {
      std::vector<int> at(x.size(), -1);
      for (size_t i = 0; i < order.size(); i++)
        at[static_cast<size_t>(order[i])] = static_cast<int>(i);
      for (const Clause& k : cnf) {
        int last = -1;
        for (const Literal& l : k)
          last = std::max(last, at[static_cast<size_t>(l.var)]);
        due[static_cast<size_t>(last + 1)].push_back(&k);
      }
    }
    /// Whether the existential player wins
    bool wins(void) {
      return settled(0) && wins(0);
    }
  };

  /// Whether \a f is true, by plain minimax over its prefix
  inline bool
  wins(const Formula& f) {
    std::vector<int> order, x(static_cast<size_t>(f.size()), 0);
    for (int i = 0; i < f.size(); i++)
      order.push_back(i);
    std::vector<Clause> k = f.clauses();
    return Minimax(k, f.universal, order, x).wins();
  }

  inline const char*
  opName(Gecode::BoolOpType op) {
    switch (op) {
    case Gecode::BOT_AND: return "and";
    case Gecode::BOT_OR:  return "or";
    case Gecode::BOT_IMP: return "imp";
    case Gecode::BOT_EQV: return "eqv";
    default:              return "xor";
    }
  }

  /// The formula as text: its prefix, then one line per constraint
  inline std::string
  toString(const Formula& f) {
    std::ostringstream os;
    os << " ";
    for (int i = 0; i < f.size(); i++)
      os << (f.universal[static_cast<size_t>(i)] ? " A" : " E") << "x" << i
         << "@" << f.rank[static_cast<size_t>(i)];
    os << "\n";
    for (const Constraint& c : f.cons) {
      os << "  ";
      if (c.form == REL) {
        os << "qrel(x" << c.x[0] << " " << opName(c.op) << " x" << c.x[1] << ") = ";
        if (c.z >= 0)
          os << "x" << c.z << "\n";
        else
          os << c.n << "\n";
        continue;
      }
      os << ((c.form == CLAUSE) ? "qclause(" : "qclause-z(") << opName(c.op) << ";";
      for (int v : c.x)
        os << " x" << v;
      os << ";";
      for (int v : c.y)
        os << " -x" << v;
      os << ") = ";
      if (c.z >= 0)
        os << "x" << c.z << "\n";
      else
        os << c.n << "\n";
    }
    return os.str();
  }

  /**
   * \brief A random formula: 4 to 12 variables, clauses of 1 to 4 literals
   *
   * Most constraints are clauses posted as qclause(BOT_OR, x, y, 1); the
   * others are the same clauses as conjunctions with n = 0 or with a
   * fixed result variable, literals fixed by qclause, and qrel over two
   * variables with a fixed result.
   */
  inline Formula
  randomFormula(uint64_t seed) {
    QcspOracle::Random r(seed);
    Formula f;
    int n = r.in(4, 12);
    int universalIn10 = r.in(2, 5);
    // Ranks by position, or by quantifier run, from an arbitrary base
    bool byRun = (r(2) == 0);
    int base = (r(3) == 0) ? -r.in(1, 50) : r.in(0, 1000);
    int run = 0;
    for (int i = 0; i < n; i++) {
      bool u = (r(10) < universalIn10);
      if ((i > 0) && (u != f.universal.back()))
        run++;
      f.universal.push_back(u);
      f.rank.push_back(base + (byRun ? run : i));
    }
    // Around the ratio where such formulas turn from mostly true to mostly false
    int m = (n * r.in(5, 18)) / 10 + 1;
    static const Gecode::BoolOpType ops[] = {
      Gecode::BOT_AND, Gecode::BOT_OR, Gecode::BOT_IMP, Gecode::BOT_EQV, Gecode::BOT_XOR
    };
    while (static_cast<int>(f.cons.size()) < m) {
      Constraint c;
      int kind = r(100);
      if (kind < 8) {
        c.form = REL;
        c.op = ops[r(5)];
        c.x = {r(n), (r(20) == 0) ? -1 : r(n)};
        if (c.x[1] < 0)
          c.x[1] = c.x[0];
        c.n = r(2);
        // Mostly redrawn over two universal variables: that refutes at once
        bool universal = f.universal[static_cast<size_t>(c.x[0])] &&
          f.universal[static_cast<size_t>(c.x[1])];
        if (!universal || (r(10) == 0))
          f.cons.push_back(c);
        continue;
      }
      // A clause over distinct variables, now and then with one of them again
      int len = std::min(n, (r(40) == 0) ? 1 : ((r(5) == 0) ? 2 : r.in(3, 4)));
      std::vector<int> vs;
      while (static_cast<int>(vs.size()) < len) {
        int v = r(n);
        if (std::find(vs.begin(), vs.end(), v) == vs.end())
          vs.push_back(v);
      }
      if (r(20) == 0)
        vs.push_back(vs[0]);
      std::vector<int> pos, neg;
      bool existential = false;
      for (int v : vs) {
        existential = existential || !f.universal[static_cast<size_t>(v)];
        (r(2) ? pos : neg).push_back(v);
      }
      // Mostly redrawn without an existential literal: it refutes at once
      if (!existential && (r(10) != 0))
        continue;
      if (kind < 75) {
        c = Constraint{CLAUSE, Gecode::BOT_OR, pos, neg, 1};
      } else if (kind < 85) {
        // (and of not-pos and neg) = 0 is the same clause
        c = Constraint{CLAUSE, Gecode::BOT_AND, neg, pos, 0};
      } else if (kind < 98) {
        c = r(2) ? Constraint{CLAUSE_RESULT, Gecode::BOT_OR, pos, neg, 1}
                 : Constraint{CLAUSE_RESULT, Gecode::BOT_AND, neg, pos, 0};
      } else {
        // Fixed literals: one or two, mostly existential
        Form form = r(2) ? CLAUSE : CLAUSE_RESULT;
        pos.resize(std::min<size_t>(pos.size(), 1));
        neg.resize(std::min<size_t>(neg.size(), 1));
        c = r(2) ? Constraint{form, Gecode::BOT_OR, pos, neg, 0}
                 : Constraint{form, Gecode::BOT_AND, pos, neg, 1};
        bool anyUniversal = false;
        for (int v : pos) anyUniversal = anyUniversal || f.universal[static_cast<size_t>(v)];
        for (int v : neg) anyUniversal = anyUniversal || f.universal[static_cast<size_t>(v)];
        if (anyUniversal && (r(4) != 0))
          continue;
      }
      f.cons.push_back(c);
    }
    return f;
  }

}

#endif
