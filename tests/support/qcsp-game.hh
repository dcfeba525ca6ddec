#ifndef TAVELIN_TESTS_QCSP_GAME_HH
#define TAVELIN_TESTS_QCSP_GAME_HH

/*
 * A QCSP written as a plain two-player game, for judging the solver from
 * outside: a minimax evaluator that decides it, and a checker that plays
 * a printed winning strategy against every move of the universal player.
 */

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/strategy-tree.hh"

namespace QcspGame {

  /// Variables chosen in prefix order, each from its own range
  struct Game {
    std::vector<int> lo;
    std::vector<int> hi;
    std::vector<bool> universal;
    /**
     * Outcome once x[0] ... x[k-1] are chosen: 1 the existential player
     * has won, -1 lost, 0 still open. Must decide when k is size().
     */
    std::function<int(const std::vector<int>& x, size_t k)> outcome;

    size_t size(void) const { return lo.size(); }
    void add(int l, int h, bool u) {
      lo.push_back(l); hi.push_back(h); universal.push_back(u);
    }
  };

  namespace Detail {
    inline bool
    minimax(const Game& g, std::vector<int>& x, size_t k) {
      int o = g.outcome(x, k);
      if (o != 0)
        return o > 0;
      if (k == g.size())
        throw std::logic_error("game outcome open after the last variable");
      for (int v = g.lo[k]; v <= g.hi[k]; v++) {
        x[k] = v;
        bool w = minimax(g, x, k + 1);
        if (w != g.universal[k])
          return w;
      }
      return g.universal[k];
    }
  }

  /// Whether the existential player wins \a g
  inline bool
  existentialWins(const Game& g) {
    std::vector<int> x(g.size(), 0);
    return Detail::minimax(g, x, 0);
  }

  /**
   * \brief Plays a strategy tree against the game
   *
   * A variable the tree names must be the next one of the prefix; a
   * variable it skips was fixed by propagation or left free, so some value
   * of it (existential) or every value (universal) must win from there on
   * with the same subtree. An existential node has one child, the bounds
   * that propagation left of its variable: every value within them must
   * win. The children of a universal node must cover its whole range,
   * and every value of them must win.
   */
  class Checker {
    const Game& g;
    std::vector<int> x;
    std::string loss;

    std::string path(size_t k) const {
      std::string p;
      for (size_t i = 0; i < k; i++)
        p += (i ? ", v_" : "v_") + std::to_string(i) + "=" + std::to_string(x[i]);
      return p.empty() ? "no move" : p;
    }
    [[noreturn]] void malformed(size_t k, const std::string& why) const {
      throw std::runtime_error("strategy does not fit the game after " + path(k) +
                               ": " + why);
    }
    bool wins(size_t k, const StrategyText::Variable* node) {
      int o = g.outcome(x, k);
      if (o != 0) {
        if (o < 0)
          loss = "the existential player loses after " + path(k);
        return o > 0;
      }
      if (k == g.size())
        throw std::logic_error("game outcome open after the last variable");
      if ((node != nullptr) &&
          ((node->var < static_cast<int>(k)) || (node->var >= static_cast<int>(g.size()))))
        malformed(k, "v_" + std::to_string(node->var) + " out of prefix order");
      if ((node == nullptr) || (node->var != static_cast<int>(k))) {
        for (int v = g.lo[k]; v <= g.hi[k]; v++) {
          x[k] = v;
          bool w = wins(k + 1, node);
          if (w != g.universal[k])
            return w;
        }
        return g.universal[k];
      }
      if (!g.universal[k] && (node->values.size() != 1))
        malformed(k, "existential v_" + std::to_string(k) + " has " +
                  std::to_string(node->values.size()) + " children");
      for (const StrategyText::Value& c : node->values)
        if ((c.min > c.max) || (c.min < g.lo[k]) || (c.max > g.hi[k]))
          malformed(k, "value outside the range of v_" + std::to_string(k));
      if (g.universal[k])
        for (int v = g.lo[k]; v <= g.hi[k]; v++) {
          bool covered = false;
          for (const StrategyText::Value& c : node->values)
            covered = covered || ((c.min <= v) && (v <= c.max));
          if (!covered) {
            x[k] = v;
            loss = "no answer to " + path(k + 1);
            return false;
          }
        }
      for (const StrategyText::Value& c : node->values)
        for (int v = c.min; v <= c.max; v++) {
          x[k] = v;
          if (!wins(k + 1, c.next.get()))
            return false;
        }
      return true;
    }
  public:
    explicit Checker(const Game& g0) : g(g0), x(g0.size(), 0) {}
    /// Empty when \a root wins the game, else the first loss found
    std::string check(const StrategyText::Variable* root) {
      loss.clear();
      if (wins(0, root))
        return "";
      return loss.empty() ? "the strategy loses" : loss;
    }
  };

  /// Empty when the strategy text \a text wins \a g, else why not
  inline std::string
  checkStrategy(const Game& g, const std::string& text) {
    try {
      std::unique_ptr<StrategyText::Variable> root = StrategyText::parse(text);
      return Checker(g).check(root.get());
    } catch (const std::runtime_error& e) {
      return e.what();
    }
  }

}

#endif
