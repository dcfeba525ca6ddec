#ifndef TAVELIN_TESTS_STRATEGY_CHECK_HH
#define TAVELIN_TESTS_STRATEGY_CHECK_HH

/*
 * Replays a printed winning strategy against an instance of
 * qcsp-oracle.hh: every play that the strategy allows must satisfy all
 * constraints, whatever the universal player does.
 */

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/qcsp-oracle.hh"
#include "support/strategy-tree.hh"

namespace StrategyCheck {

  /// What a check found
  struct Report {
    /// Empty when the strategy wins, else the first loss or misfit found
    std::string loss;
    /// Existential ranges met in the tree
    unsigned int ranges = 0;
  };

  /**
   * \brief Plays a strategy tree against an instance
   *
   * The search branches on the variables in prefix order and records each
   * committed choice with the bounds of its variable right after the
   * commit. The walk sets x[0], x[1], ... in turn and reads the tree so:
   * - A constraint is checked as soon as its last variable is set.
   * - A node that names a later variable than x[k]: x[k] was assigned by
   *   propagation before that choice, or a variable heuristic chose a
   *   later variable of its block while x[k] was open. Existential: some
   *   value of it must win with the same node. Universal: every value.
   * - A node that names x[k]:
   *   - universal: its children lie inside the domain; each domain value
   *     belongs to the first child whose bounds hold it, every value to
   *     some child, every child gets a value, and each value is played
   *     with its child. A range child is a leaf (the search solved the
   *     node with the rest left open) or, under a variable heuristic,
   *     has a subtree that every value of it plays.
   *   - existential: exactly one child. A single value must be in the
   *     domain. A range [a,b] that is a leaf is what propagation left of
   *     the variable when the search found the node solved: every domain
   *     value of [a,b] must win. A range with a subtree (a heuristic
   *     chose another variable while this one was open): some value of
   *     it must win with the subtree.
   *   With \a exactValues set (every choice assigns its variable) a range
   *   is a misfit.
   * - A leaf is a solved node: all constraints hold on its whole domain
   *   box, where the universal variables not yet chosen keep their
   *   domains. So once x[0..k-1] are set and x[k] takes the leaf's
   *   values, some single choice for all open existential variables must
   *   win against every choice of all open universal ones: the
   *   existential player moves first for all of them. An empty tree is
   *   a leaf above x[0].
   * - A node beyond the prefix or before x[k] is a misfit.
   */
  class Checker {
    const QcspOracle::Instance& in;
    QcspOracle::Oracle oracle;
    bool exactValues;
    std::vector<int> x;
    Report report;

    std::string path(size_t k) const {
      std::string p;
      for (size_t i = 0; i < k; i++)
        p += (i ? ", x" : "x") + std::to_string(i) + "=" + std::to_string(x[i]);
      return p.empty() ? "no move" : p;
    }
    [[noreturn]] void misfit(size_t k, const std::string& why) const {
      throw std::runtime_error("strategy does not fit the instance after " +
                               path(k) + ": " + why);
    }
    bool lose(const std::string& why) {
      if (report.loss.empty())
        report.loss = why;
      return false;
    }
    /// Whether \a f wins for some value of \a vals
    template<class F>
    bool someWins(const std::vector<int>& vals, F f) {
      // The losses of values that the existential player need not take are no loss
      std::string before = report.loss;
      for (int v : vals)
        if (f(v)) {
          report.loss = before;
          return true;
        }
      return false;
    }
    std::string name(size_t k) const {
      return "x" + std::to_string(k);
    }
    /// Domain values of x[k] in [a,b]
    std::vector<int> within(size_t k, int a, int b) const {
      std::vector<int> vs;
      for (int v : in.dom[k])
        if ((a <= v) && (v <= b))
          vs.push_back(v);
      return vs;
    }
    /**
     * Leaf below x[0..k-1], where x[k] takes \a vals: the instance
     * with x[0..k-1] fixed, then the open existential variables, then the
     * open universal ones, decided by minimax.
     */
    bool leaf(size_t k, const std::vector<int>& vals) {
      QcspOracle::Instance box;
      std::vector<int> at(in.size());
      auto add = [&](size_t i, std::vector<int> d, bool u) {
        at[i] = static_cast<int>(box.size());
        box.dom.push_back(d);
        box.universal.push_back(u);
      };
      for (size_t i = 0; i < k; i++)
        add(i, {x[i]}, false);
      for (bool u : {false, true})
        for (size_t i = k; i < in.size(); i++)
          if (in.universal[i] == u)
            add(i, (i == k) ? vals : in.dom[i], u);
      for (QcspOracle::Constraint c : in.cons) {
        for (int& v : c.var)
          v = at[static_cast<size_t>(v)];
        box.cons.push_back(c);
      }
      if (QcspOracle::Oracle(box).wins())
        return true;
      return lose("the node solved after " + path(k) +
                  " does not win with the variables after it open");
    }
    /// Play x[k] = v, then go on with \a node
    bool play(size_t k, int v, const StrategyText::Variable* node) {
      x[k] = v;
      if (!oracle.settled(x, k))
        return lose("a constraint fails after " + path(k + 1));
      return wins(k + 1, node);
    }
    /// x[k] takes \a vals, then \a next follows (a leaf when none)
    bool follow(size_t k, const std::vector<int>& vals, const StrategyText::Variable* next) {
      if (next == nullptr)
        return leaf(k, vals);
      if (in.universal[k]) {
        for (int v : vals)
          if (!play(k, v, next))
            return false;
        return true;
      }
      return someWins(vals, [&](int v) { return play(k, v, next); });
    }
    bool wins(size_t k, const StrategyText::Variable* node) {
      if (k == in.size())
        misfit(k, "v_" + std::to_string(node->var) + " beyond the prefix");
      int var = static_cast<int>(k);
      if (node->var < var)
        misfit(k, "v_" + std::to_string(node->var) + " out of prefix order");
      if (node->var > var) {
        if (in.universal[k])
          return follow(k, in.dom[k], node);
        return someWins(in.dom[k], [&](int v) { return play(k, v, node); });
      }
      std::vector<std::vector<int>> held;
      for (const StrategyText::Value& c : node->values) {
        held.push_back(within(k, c.min, c.max));
        if ((c.min > c.max) || held.back().empty() ||
            (c.min < in.dom[k].front()) || (c.max > in.dom[k].back()))
          misfit(k, "child outside the domain of " + name(k));
        if (exactValues && (c.min != c.max))
          misfit(k, "range on " + name(k));
      }
      if (in.universal[k]) {
        std::vector<std::vector<int>> owned =
          StrategyText::firstChildren(in.dom[k], node->values);
        for (int v : in.dom[k])
          if (std::none_of(owned.begin(), owned.end(), [v](const std::vector<int>& o) {
                return std::count(o.begin(), o.end(), v) > 0;
              })) {
            x[k] = v;
            return lose("no answer to " + path(k + 1));
          }
        for (size_t j = 0; j < owned.size(); j++) {
          if (owned[j].empty())
            misfit(k, "child " + std::to_string(j) + " of universal " + name(k) +
                   " gets no value");
          if (!follow(k, owned[j], node->values[j].next.get()))
            return false;
        }
        return true;
      }
      if (node->values.size() != 1)
        misfit(k, "existential " + name(k) + " has " +
               std::to_string(node->values.size()) + " children");
      const StrategyText::Variable* next = node->values[0].next.get();
      if ((held[0].size() == 1) || (next != nullptr))
        return follow(k, held[0], next);
      report.ranges++;
      for (int v : held[0])
        if (!follow(k, {v}, nullptr))
          return false;
      return true;
    }
  public:
    Checker(const QcspOracle::Instance& i, bool exact)
      : in(i), oracle(i), exactValues(exact), x(i.size(), 0) {}
    Report check(const StrategyText::Variable* root) {
      report = Report();
      bool w = (root == nullptr) ? leaf(0, in.dom[0]) : wins(0, root);
      if (w)
        report.loss.clear();
      else if (report.loss.empty())
        report.loss = "the strategy loses";
      return report;
    }
  };

  /**
   * Check the strategy text \a text against \a in; with \a exactValues
   * every choice must be a single value.
   */
  inline Report
  check(const QcspOracle::Instance& in, const std::string& text, bool exactValues) {
    try {
      std::unique_ptr<StrategyText::Variable> root = StrategyText::parse(text);
      return Checker(in, exactValues).check(root.get());
    } catch (const std::runtime_error& e) {
      Report r;
      r.loss = e.what();
      return r;
    }
  }

}

#endif
