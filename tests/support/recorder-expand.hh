#ifndef TAVELIN_TESTS_RECORDER_EXPAND_HH
#define TAVELIN_TESTS_RECORDER_EXPAND_HH

/*
 * Replays a strategy written by an expand recorder against an instance
 * of qcsp-oracle.hh.
 *
 * Such a recorder writes, at every solved node, the bounds of every
 * branched variable, so its text has a shape that strategy-check.hh
 * does not take: every path names x[0], x[1], ..., x[n-1] in turn, and
 * a universal variable that the solved node left open is a range child
 * with the rest of the path below it. The walk reads it so:
 * - A constraint is checked as soon as its last variable is set.
 * - Universal x[k]: the children lie inside the domain; each domain
 *   value belongs to the first child whose bounds hold it, every value
 *   to some child, every child gets a value, and each value is played
 *   with its child's subtree.
 * - Existential x[k]: exactly one child. A range is the bounds of what
 *   propagation left, which may have holes (strategy-check.hh, reading
 *   choices, takes every value of a range): some domain value within it
 *   must win with the child's subtree.
 * - A path ends with x[n-1], and only there.
 *
 * What follows x[k] depends on x[0..k-1] only through the variables that
 * share a constraint with x[k..n-1]: the outcomes of a subtree below a
 * range are kept per those values, so a chain of open variables costs
 * the sum of their domain sizes, not the product.
 */

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "support/qcsp-oracle.hh"
#include "support/strategy-tree.hh"

namespace ExpandCheck {

  /// What a check found
  struct Report {
    /// Empty when the strategy wins, else the first loss or misfit found
    std::string loss;
    /// Universal range children with a subtree below them
    unsigned int openUniversals = 0;
    /// Existential range children
    unsigned int existentialRanges = 0;
  };

  class Checker {
    const QcspOracle::Instance& in;
    QcspOracle::Oracle oracle;
    std::vector<int> x;
    /// live[k]: the x[i], i < k, that share a constraint with x[k..n-1]
    std::vector<std::vector<size_t>> live;
    std::map<std::pair<const StrategyText::Variable*, std::vector<int>>, bool> known;
    Report report;

    std::string path(size_t k) const {
      std::string p;
      for (size_t i = 0; i < k; i++)
        p += (i ? ", x" : "x") + std::to_string(i) + "=" + std::to_string(x[i]);
      return p.empty() ? "no move" : p;
    }
    [[noreturn]] void misfit(size_t k, const std::string& why) const {
      throw std::runtime_error("expand strategy does not fit the instance after " +
                               path(k) + ": " + why);
    }
    bool lose(const std::string& why) {
      if (report.loss.empty())
        report.loss = why;
      return false;
    }
    /// Play x[k] = v, then go on with \a next, kept when \a keep
    bool play(size_t k, int v, const StrategyText::Variable* next, bool keep) {
      x[k] = v;
      if (!oracle.settled(x, k))
        return lose("a constraint fails after " + path(k + 1));
      if (k + 1 == in.size()) {
        if (next != nullptr)
          misfit(k + 1, "v_" + std::to_string(next->var) + " beyond the prefix");
        return true;
      }
      if (next == nullptr)
        misfit(k + 1, "the path ends before x" + std::to_string(in.size() - 1));
      return wins(k + 1, next, keep);
    }
    /// Only a subtree below a range is played more than once: \a keep its outcome
    bool wins(size_t k, const StrategyText::Variable* node, bool keep) {
      if (node->var != static_cast<int>(k))
        misfit(k, "v_" + std::to_string(node->var) + " in place of x" + std::to_string(k));
      if (!keep)
        return decide(k, node);
      std::vector<int> key;
      for (size_t i : live[k])
        key.push_back(x[i]);
      auto at = known.find(std::make_pair(node, key));
      if (at != known.end())
        return at->second;
      bool w = decide(k, node);
      known.emplace(std::make_pair(node, key), w);
      return w;
    }
    bool decide(size_t k, const StrategyText::Variable* node) {
      const std::vector<int>& dom = in.dom[k];
      std::vector<std::vector<int>> held;
      for (const StrategyText::Value& c : node->values) {
        held.emplace_back();
        for (int v : dom)
          if ((c.min <= v) && (v <= c.max))
            held.back().push_back(v);
        if ((c.min > c.max) || held.back().empty() ||
            (c.min < dom.front()) || (c.max > dom.back()))
          misfit(k, "child outside the domain of x" + std::to_string(k));
      }
      if (in.universal[k]) {
        std::vector<std::vector<int>> owned =
          StrategyText::firstChildren(dom, node->values);
        for (int v : dom)
          if (std::none_of(owned.begin(), owned.end(), [v](const std::vector<int>& o) {
                return std::count(o.begin(), o.end(), v) > 0;
              })) {
            x[k] = v;
            return lose("no answer to " + path(k + 1));
          }
        for (size_t j = 0; j < owned.size(); j++) {
          const StrategyText::Value& c = node->values[j];
          if (owned[j].empty())
            misfit(k, "child " + std::to_string(j) + " of universal x" +
                   std::to_string(k) + " gets no value");
          if ((c.min != c.max) && (c.next != nullptr))
            report.openUniversals++;
          for (int v : owned[j])
            if (!play(k, v, c.next.get(), owned[j].size() > 1))
              return false;
        }
        return true;
      }
      if (node->values.size() != 1)
        misfit(k, "existential x" + std::to_string(k) + " has " +
               std::to_string(node->values.size()) + " children");
      const StrategyText::Value& c = node->values[0];
      if (c.min != c.max)
        report.existentialRanges++;
      std::string before = report.loss;
      for (int v : held[0])
        if (play(k, v, c.next.get(), held[0].size() > 1)) {
          // The losses of values that the existential player need not take are no loss
          report.loss = before;
          return true;
        }
      return false;
    }
  public:
    explicit Checker(const QcspOracle::Instance& i)
      : in(i), oracle(i), x(i.size(), 0), live(i.size()) {
      for (size_t k = 0; k < in.size(); k++)
        for (size_t i = 0; i < k; i++)
          for (const QcspOracle::Constraint& c : in.cons) {
            bool has = std::find(c.var.begin(), c.var.end(), static_cast<int>(i)) != c.var.end();
            bool later = *std::max_element(c.var.begin(), c.var.end()) >= static_cast<int>(k);
            if (has && later) {
              live[k].push_back(i);
              break;
            }
          }
    }
    Report check(const StrategyText::Variable* root) {
      report = Report();
      known.clear();
      if (root == nullptr)
        misfit(0, "no path recorded");
      if (wins(0, root, false))
        report.loss.clear();
      else if (report.loss.empty())
        report.loss = "the strategy loses";
      return report;
    }
  };

  /// Check the expand strategy text \a text against \a in
  inline Report
  check(const QcspOracle::Instance& in, const std::string& text) {
    try {
      std::unique_ptr<StrategyText::Variable> root = StrategyText::parse(text);
      return Checker(in).check(root.get());
    } catch (const std::runtime_error& e) {
      Report r;
      r.loss = e.what();
      return r;
    }
  }

}

#endif
