#ifndef TAVELIN_TESTS_NIM_GAME_HH
#define TAVELIN_TESTS_NIM_GAME_HH

/*
 * Fibonacci nim as a game to replay strategies against, and Zeckendorf's
 * rule for its answer: the first player wins exactly when the number of
 * matches is no Fibonacci number.
 */

#include "qcsp-game.hh"

namespace NimGame {

  inline bool
  fibonacci(int n) {
    int a = 1, b = 2;
    while (a < n) {
      int c = a + b;
      a = b;
      b = c;
    }
    return a == n;
  }

  /// Number of moves the model plays: odd, so the last one is existential
  inline int
  moves(int N) {
    return ((N % 2) != 0) ? N : N + 1;
  }

  /**
   * Fibonacci nim on \a N matches as a game of moves 1 to N-1: the first
   * move that is illegal (more than twice the move before, or more matches
   * than are left) loses for whoever made it; if every move is legal, the
   * existential player took the last match.
   */
  inline QcspGame::Game
  nimGame(int N) {
    QcspGame::Game g;
    int n = moves(N);
    for (int i = 0; i < n; i++)
      g.add(1, N - 1, (i % 2) == 1);
    g.outcome = [N, n](const std::vector<int>& x, size_t k) {
      int taken = (k > 0) ? x[0] : 0;
      for (size_t i = 1; i < k; i++) {
        taken += x[i];
        if ((x[i] > 2 * x[i - 1]) || (taken > N))
          return ((i % 2) == 1) ? 1 : -1;
      }
      return (k == static_cast<size_t>(n)) ? 1 : 0;
    };
    return g;
  }

}

#endif
