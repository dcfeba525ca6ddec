#ifndef TAVELIN_TESTS_QBF_STRATEGY_HH
#define TAVELIN_TESTS_QBF_STRATEGY_HH

/*
 * Replays a printed winning strategy against a formula of
 * qbf-formula.hh: every play that the strategy allows must satisfy all
 * clauses, whatever the universal player does.
 */

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/qbf-formula.hh"
#include "support/strategy-tree.hh"

namespace QbfStrategy {

  /**
   * \brief Plays a strategy tree against a formula
   *
   * The walk sets x0, x1, ... in prefix order (the order the model
   * branches in) and reads the tree so:
   * - A clause is checked as soon as its last variable is set.
   * - A node naming a later variable than x[k]: propagation assigned
   *   x[k] before that choice. Existential: some value of it must win
   *   with the same node. Universal: a misfit, since a universal
   *   variable is never assigned without a choice.
   * - A node naming x[k]: universal, its children split {0,1} between
   *   them and each is played; existential, it has one child, and every
   *   value of that child must win.
   * - A leaf is a solved node: with x[0..k-1] set and x[k] taking the
   *   leaf's values, some single choice for all open existential
   *   variables must win against every choice of all open universal
   *   ones. An empty tree is a leaf above x0.
   */
  class Checker {
    const Qbf::Formula& f;
    std::vector<Qbf::Clause> cnf;
    /// done[k]: the clauses whose last variable is x[k]
    std::vector<std::vector<const Qbf::Clause*>> done;
    std::vector<int> x;
    std::string loss;

    std::string path(int k) const {
      std::string p;
      for (int i = 0; i < k; i++)
        p += (i ? ", x" : "x") + std::to_string(i) + "=" +
          std::to_string(x[static_cast<size_t>(i)]);
      return p.empty() ? "no move" : p;
    }
    [[noreturn]] void misfit(int k, const std::string& why) const {
      throw std::runtime_error("strategy does not fit the formula after " +
                               path(k) + ": " + why);
    }
    bool lose(const std::string& why) {
      if (loss.empty())
        loss = why;
      return false;
    }
    bool universal(int k) const { return f.universal[static_cast<size_t>(k)]; }
    /// Open existential variables after x[0..k-1], then the universal ones
    bool leaf(int k, const std::vector<int>& vals) {
      std::vector<int> order;
      if (vals.size() == 1)
        x[static_cast<size_t>(k)] = vals[0];
      for (bool u : {false, true})
        for (int i = (vals.size() == 1) ? k + 1 : k; i < f.size(); i++)
          if (universal(i) == u)
            order.push_back(i);
      std::vector<int> y(x);
      if (Qbf::Minimax(cnf, f.universal, order, y).wins())
        return true;
      return lose("the node solved after " + path(k) +
                  " does not win with the variables after it open");
    }
    bool play(int k, int v, const StrategyText::Variable* node) {
      x[static_cast<size_t>(k)] = v;
      for (const Qbf::Clause* c : done[static_cast<size_t>(k)])
        if (!Qbf::satisfied(*c, x))
          return lose("a clause fails after " + path(k + 1));
      return wins(k + 1, node);
    }
    bool follow(int k, const std::vector<int>& vals, const StrategyText::Variable* next) {
      if (next == nullptr)
        return leaf(k, vals);
      if (vals.size() != 1)
        misfit(k, "a subtree below both values of x" + std::to_string(k));
      return play(k, vals[0], next);
    }
    bool wins(int k, const StrategyText::Variable* node) {
      if (k == f.size())
        misfit(k, "v_" + std::to_string(node->var) + " beyond the prefix");
      if (node->var < k)
        misfit(k, "v_" + std::to_string(node->var) + " out of prefix order");
      if (node->var > k) {
        if (universal(k))
          misfit(k, "universal x" + std::to_string(k) + " skipped");
        std::string before = loss;
        for (int v = 0; v < 2; v++)
          if (play(k, v, node)) {
            loss = before;
            return true;
          }
        return false;
      }
      std::vector<std::vector<int>> held;
      for (const StrategyText::Value& c : node->values) {
        if ((c.min < 0) || (c.max > 1) || (c.min > c.max))
          misfit(k, "child outside {0,1} on x" + std::to_string(k));
        held.emplace_back();
        for (int v = c.min; v <= c.max; v++)
          held.back().push_back(v);
      }
      if (universal(k)) {
        for (int v = 0; v < 2; v++) {
          int n = 0;
          for (const std::vector<int>& h : held)
            for (int w : h)
              n += (w == v) ? 1 : 0;
          if (n > 1)
            misfit(k, "children of universal x" + std::to_string(k) + " overlap");
          if (n == 0) {
            x[static_cast<size_t>(k)] = v;
            return lose("no answer to " + path(k + 1));
          }
        }
        for (size_t j = 0; j < held.size(); j++)
          if (!follow(k, held[j], node->values[j].next.get()))
            return false;
        return true;
      }
      if (held.size() != 1)
        misfit(k, "existential x" + std::to_string(k) + " has " +
               std::to_string(held.size()) + " children");
      if (held[0].size() == 1)
        return follow(k, held[0], node->values[0].next.get());
      for (int v : held[0])
        if (!follow(k, {v}, node->values[0].next.get()))
          return false;
      return true;
    }
  public:
    explicit Checker(const Qbf::Formula& f0)
      : f(f0), cnf(f0.clauses()), done(static_cast<size_t>(f0.size())),
        x(static_cast<size_t>(f0.size()), 0) {
      for (const Qbf::Clause& c : cnf) {
        int last = -1;
        for (const Qbf::Literal& l : c)
          last = std::max(last, l.var);
        // An empty clause is found by the leaf or never reached
        if (last >= 0)
          done[static_cast<size_t>(last)].push_back(&c);
      }
    }
    /// Empty when the strategy below \a root wins, else the first loss found
    std::string check(const StrategyText::Variable* root) {
      loss.clear();
      bool w = (root == nullptr) ? leaf(0, {0, 1}) : wins(0, root);
      if (w)
        return "";
      return loss.empty() ? "the strategy loses" : loss;
    }
  };

  /// Empty when the strategy text \a text wins \a f, else what is wrong
  inline std::string
  check(const Qbf::Formula& f, const std::string& text) {
    try {
      std::unique_ptr<StrategyText::Variable> root = StrategyText::parse(text);
      return Checker(f).check(root.get());
    } catch (const std::runtime_error& e) {
      return e.what();
    }
  }

}

#endif
