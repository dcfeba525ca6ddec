#ifndef TAVELIN_QBOOL_LITERAL_HH
#define TAVELIN_QBOOL_LITERAL_HH

#include <type_traits>

#include <gecode/int.hh>

/*
 * A quantified literal is a Boolean view together with the quantifier and
 * the rank of its variable. Quantifier 1 is universal, 0 existential; a
 * smaller rank is outer. The helpers below are the rules that every
 * quantified Boolean propagator shares.
 */

namespace Gecode { namespace Int { namespace Bool {

  /// Quantifier of a result literal handed on as an operand
  const int resultQuantifier = 0;
  /**
   * \brief Rank of a result literal handed on as an operand
   *
   * No rank is larger, so no universal literal counts as ranked after a
   * result, whose place in the prefix is not known: the result follows.
   */
  const int resultRank = 2147483647;

  /// Whether quantifier \a q is universal; every value but 1 acts as existential
  bool isUniversal(int q);
  /// Whether quantifier \a q counts as existential; only 0 does
  bool isExistential(int q);

  /**
   * \brief Whether one of two literals is universal and ranked strictly
   * after the other
   *
   * Ranks compare signed, so equal ranks never count.
   */
  bool universalInner(int q0, int r0, int q1, int r1);

  /**
   * \brief Rank rule of a true binary disjunction of two open literals
   *
   * The caller has ruled out that both are universal. Returns the literal
   * (0 or 1) that must become 1, as the other is universal and ranked after
   * it, or -1 when the disjunction has to wait.
   */
  int rankRuleForces(int q0, int r0, int q1, int r1);

  /**
   * \brief Apply the rank rule of a true binary disjunction of two open
   * literals \a x0 and \a x1
   *
   * Sets the literal that rankRuleForces names to 1. Returns ME_BOOL_NONE
   * when the disjunction has to wait, else the event of that assignment.
   */
  template<class VX, class VY>
  ModEvent applyRankRule(Space& home, VX x0, int q0, int r0,
                         VY x1, int q1, int r1);

  /// Whether views \a x and \a y refer to the same variable
  template<class VX, class VY>
  bool sameVariable(const VX& x, const VY& y);

  /**
   * \brief Test literals \a x and \a y
   *
   * BT_SAME for identical literals (same variable, same view kind),
   * BT_COMP for complementary ones, BT_NONE for different variables.
   * Compares the variable implementations, as a BoolView never equals a
   * NegBoolView.
   */
  template<class VX, class VY>
  BoolTest literalTest(const VX& x, const VY& y);

  /**
   * \brief Require literal \a x of quantifier \a q to be \a v
   *
   * An assigned literal is a value like any other, universal or not. An
   * open universal literal is never fixed by a quantified propagator: the
   * requirement fails instead.
   */
  template<class View>
  ModEvent require(Space& home, View x, int q, int v);

  /// State of a literal as the status tables of the propagators read it
  enum LiteralState {
    LS_ZERO = 0, ///< The literal is 0
    LS_ONE  = 1, ///< The literal is 1
    LS_OPEN = 2  ///< The literal is not assigned
  };

  /// State of literal \a x
  template<class View>
  LiteralState literalState(const View& x);
  /// Row of a binary status table
  constexpr int tableRow(LiteralState s0, LiteralState s1);
  /// Row of a ternary status table
  constexpr int tableRow(LiteralState s0, LiteralState s1, LiteralState s2);


  forceinline bool
  isUniversal(int q) {
    return q == 1;
  }

  forceinline bool
  isExistential(int q) {
    return q == 0;
  }

  forceinline bool
  universalInner(int q0, int r0, int q1, int r1) {
    return (isUniversal(q0) && (r0 > r1)) || (isUniversal(q1) && (r1 > r0));
  }

  forceinline int
  rankRuleForces(int q0, int r0, int q1, int r1) {
    if (isUniversal(q0) && (r0 > r1))
      return 1;
    if (isUniversal(q1) && (r1 > r0))
      return 0;
    return -1;
  }

  template<class VX, class VY>
  forceinline ModEvent
  applyRankRule(Space& home, VX x0, int q0, int r0, VY x1, int q1, int r1) {
    switch (rankRuleForces(q0, r0, q1, r1)) {
    case 0: return x0.one_none(home);
    case 1: return x1.one_none(home);
    default: return ME_BOOL_NONE;
    }
  }

  template<class VX, class VY>
  forceinline bool
  sameVariable(const VX& x, const VY& y) {
    return x.varimp() == y.varimp();
  }

  template<class VX, class VY>
  forceinline BoolTest
  literalTest(const VX& x, const VY& y) {
    if (!sameVariable(x, y))
      return BT_NONE;
    return std::is_same<VX,VY>::value ? BT_SAME : BT_COMP;
  }

  template<class View>
  forceinline ModEvent
  require(Space& home, View x, int q, int v) {
    if (x.assigned())
      return (x.val() == v) ? ME_BOOL_NONE : ME_BOOL_FAILED;
    if (isUniversal(q))
      return ME_BOOL_FAILED;
    return (v == 0) ? x.zero_none(home) : x.one_none(home);
  }

  template<class View>
  forceinline LiteralState
  literalState(const View& x) {
    return x.zero() ? LS_ZERO : (x.one() ? LS_ONE : LS_OPEN);
  }

  constexpr int
  tableRow(LiteralState s0, LiteralState s1) {
    return 3 * s0 + s1;
  }

  constexpr int
  tableRow(LiteralState s0, LiteralState s1, LiteralState s2) {
    return 9 * s0 + 3 * s1 + s2;
  }

}}}

#endif
