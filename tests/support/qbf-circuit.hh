#ifndef TAVELIN_TESTS_QBF_CIRCUIT_HH
#define TAVELIN_TESTS_QBF_CIRCUIT_HH

/*
 * Random quantified Boolean formulas that are not in CNF: trees of gates
 * over quantified variables, written Tseitin-style as a formula of
 * qbf-formula.hh. Every gate gets an existential result variable, posted
 * with qrel (any of the five operations) or with qclause and a result
 * variable (an n-ary conjunction or disjunction, operands negated or
 * not); each tree's root is asserted by a unit clause, or posted with a
 * fixed result 0 or 1 (a constant, or a variable fixed before posting).
 *
 * A gate's result is mostly placed after its operands in the prefix,
 * where the encoding means the original formula; elsewhere it is a
 * variable chosen before some operand, and only the encoding says what
 * the formula means. Besides the encoded formula, the circuit keeps the
 * original one and evaluates it by plain minimax over the original
 * variables alone.
 */

#include <gecode/int.hh>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "support/qbf-formula.hh"
#include "support/qcsp-oracle.hh"

namespace QbfCircuit {

  /// A node of a tree: an original variable or a gate
  struct Node {
    /// Original variable index for a leaf, -1 for a gate
    int var = -1;
    Gecode::BoolOpType op = Gecode::BOT_AND;
    /// Whether the gate is a qclause over its children (else qrel over two)
    bool nary = false;
    std::vector<int> kids;
    /// For an n-ary gate: whether each child enters negated
    std::vector<bool> negated;
  };

  /// How a root is asserted
  enum Assert {
    UNIT,     ///< its result variable by a unit clause
    CONSTANT, ///< posted with a constant result (qclause n; qrel a fixed variable)
    FIXED     ///< posted with a result variable fixed before posting
  };

  struct Circuit {
    /// Quantifier of each original variable, in original order
    std::vector<bool> universal;
    std::vector<Node> nodes;
    /// The roots, and the value each must take
    std::vector<int> roots;
    std::vector<int> value;
    std::vector<Assert> how;
    /// Whether every gate's result comes after its operands
    bool ordered = true;
    /// The encoding
    Qbf::Formula formula;

    bool eval(int k, const std::vector<int>& x) const {
      const Node& d = nodes[static_cast<size_t>(k)];
      if (d.var >= 0)
        return x[static_cast<size_t>(d.var)] == 1;
      if (!d.nary)
        return Qbf::holds(d.op, eval(d.kids[0], x), eval(d.kids[1], x));
      bool disjunction = (d.op == Gecode::BOT_OR);
      for (size_t i = 0; i < d.kids.size(); i++)
        if ((eval(d.kids[i], x) != d.negated[i]) == disjunction)
          return disjunction;
      return !disjunction;
    }
    bool holds(const std::vector<int>& x) const {
      for (size_t i = 0; i < roots.size(); i++)
        if (eval(roots[i], x) != (value[i] == 1))
          return false;
      return true;
    }
    bool wins(size_t i, std::vector<int>& x) const {
      if (i == universal.size())
        return holds(x);
      for (int b = 0; b < 2; b++) {
        x[i] = b;
        bool w = wins(i + 1, x);
        if (w != universal[i])
          return w;
      }
      return universal[i];
    }
    /// Whether the original formula is true, by minimax over its own variables
    bool wins(void) const {
      std::vector<int> x(universal.size(), 0);
      return wins(0, x);
    }
  };

  namespace Detail {

    /**
     * Build a tree of depth at most \a depth over \a n variables, with at
     * most \a budget gates (less the gates made); its node index
     */
    inline int
    tree(Circuit& c, QcspOracle::Random& r, int n, int depth, int& budget) {
      Node d;
      if ((depth == 0) || (budget == 0) || (r(4) == 0)) {
        d.var = r(n);
        c.nodes.push_back(d);
        return static_cast<int>(c.nodes.size()) - 1;
      }
      static const Gecode::BoolOpType ops[] = {
        Gecode::BOT_AND, Gecode::BOT_OR, Gecode::BOT_IMP, Gecode::BOT_EQV, Gecode::BOT_XOR
      };
      budget--;
      d.nary = (r(3) == 0);
      d.op = d.nary ? (r(2) ? Gecode::BOT_OR : Gecode::BOT_AND) : ops[r(5)];
      int k = d.nary ? r.in(1, 4) : 2;
      for (int i = 0; i < k; i++) {
        d.kids.push_back(tree(c, r, n, depth - 1, budget));
        d.negated.push_back(r(2) == 0);
      }
      c.nodes.push_back(d);
      return static_cast<int>(c.nodes.size()) - 1;
    }

  }

  /// A random circuit over 3 to 12 variables, with its encoding
  inline Circuit
  randomCircuit(uint64_t seed) {
    QcspOracle::Random r(seed);
    Circuit c;
    int n = r.in(3, 12);
    int universalIn10 = r.in(2, 6);
    for (int i = 0; i < n; i++)
      c.universal.push_back(r(10) < universalIn10);
    // At most 18 variables in all, for the minimax over the encoding
    int budget = std::min(8, 18 - n);
    for (int t = r.in(1, 3); t-- > 0; ) {
      int root = Detail::tree(c, r, n, r.in(1, 3), budget);
      if (c.nodes[static_cast<size_t>(root)].var >= 0)
        continue;
      c.roots.push_back(root);
      c.value.push_back(r(2));
      c.how.push_back(static_cast<Assert>(r(3)));
    }
    // Prefix places: variable i at 2i; a gate after its operands, or anywhere
    std::vector<int> place(c.nodes.size());
    for (size_t k = 0; k < c.nodes.size(); k++) {
      const Node& d = c.nodes[k];
      if (d.var >= 0) {
        place[k] = 2 * d.var;
        continue;
      }
      int after = 0;
      for (int kid : d.kids)
        after = std::max(after, place[static_cast<size_t>(kid)] + 1);
      if (r(4) == 0) {
        place[k] = r(2 * n + 1);
        c.ordered = c.ordered && (place[k] >= after);
      } else {
        place[k] = r.in(after, std::max(after, 2 * n));
      }
    }
    // Variables of the encoding in prefix order: originals, then the gates that have results
    std::vector<std::pair<int,int>> order;
    for (int i = 0; i < n; i++)
      order.push_back({2 * i, -1 - i});
    std::vector<bool> asserted(c.nodes.size(), false);
    for (size_t i = 0; i < c.roots.size(); i++)
      asserted[static_cast<size_t>(c.roots[i])] = (c.how[i] != UNIT);
    for (size_t k = 0; k < c.nodes.size(); k++)
      if ((c.nodes[k].var < 0) && !asserted[k])
        order.push_back({place[k], static_cast<int>(k)});
    std::stable_sort(order.begin(), order.end(),
                     [](const std::pair<int,int>& a, const std::pair<int,int>& b) {
                       return a.first < b.first;
                     });
    Qbf::Formula& f = c.formula;
    std::vector<int> varOfOriginal(static_cast<size_t>(n)), varOfNode(c.nodes.size(), -1);
    bool byRun = (r(2) == 0);
    int base = (r(3) == 0) ? -r.in(1, 50) : r.in(0, 1000);
    int run = 0;
    for (size_t i = 0; i < order.size(); i++) {
      int who = order[i].second;
      bool u = (who < 0) && c.universal[static_cast<size_t>(-1 - who)];
      if ((i > 0) && (u != f.universal.back()))
        run++;
      f.universal.push_back(u);
      f.rank.push_back(base + (byRun ? run : static_cast<int>(i)));
      if (who < 0)
        varOfOriginal[static_cast<size_t>(-1 - who)] = static_cast<int>(i);
      else
        varOfNode[static_cast<size_t>(who)] = static_cast<int>(i);
    }
    for (size_t k = 0; k < c.nodes.size(); k++)
      if (c.nodes[k].var >= 0)
        varOfNode[k] = varOfOriginal[static_cast<size_t>(c.nodes[k].var)];
    // One constraint per gate, in the order the gates were made
    for (size_t k = 0; k < c.nodes.size(); k++) {
      const Node& d = c.nodes[k];
      if (d.var >= 0)
        continue;
      Qbf::Constraint g;
      g.op = d.op;
      if (d.nary) {
        g.form = Qbf::CLAUSE_RESULT;
        for (size_t i = 0; i < d.kids.size(); i++)
          (d.negated[i] ? g.y : g.x).push_back(varOfNode[static_cast<size_t>(d.kids[i])]);
      } else {
        g.form = Qbf::REL;
        g.x = {varOfNode[static_cast<size_t>(d.kids[0])], varOfNode[static_cast<size_t>(d.kids[1])]};
      }
      g.n = 0;
      g.z = varOfNode[k];
      for (size_t i = 0; i < c.roots.size(); i++)
        if ((c.roots[i] == static_cast<int>(k)) && (c.how[i] != UNIT)) {
          g.z = -1;
          g.n = c.value[i];
          if ((c.how[i] == CONSTANT) && d.nary)
            g.form = Qbf::CLAUSE;
        }
      f.cons.push_back(g);
    }
    for (size_t i = 0; i < c.roots.size(); i++)
      if (c.how[i] == UNIT) {
        int z = varOfNode[static_cast<size_t>(c.roots[i])];
        f.cons.push_back((c.value[i] == 1) ? Qbf::Constraint{Qbf::CLAUSE, Gecode::BOT_OR, {z}, {}, 1}
                                           : Qbf::Constraint{Qbf::CLAUSE, Gecode::BOT_OR, {}, {z}, 1});
      }
    return c;
  }

}

#endif
