#ifndef TAVELIN_PROGRAMS_NIM_FIBO_HH
#define TAVELIN_PROGRAMS_NIM_FIBO_HH

#include "frame.hh"

#include <algorithm>
#include <cstdlib>
#include <iostream>

using namespace Gecode;

/// Options of nim-fibo
class NimFiboOptions : public Options {
public:
  /// Whether the search stops at an illegal move of the universal player
  Driver::BoolOption _cut;
  /// Number of matches
  int parameter;
  /// Options titled \a s, for \a p matches
  NimFiboOptions(const char* s, int p)
    : Options(s),
      _cut("cut", "Use cut in problem model", true),
      parameter(p) {
    add(_cut);
  }
  /// Whether the cut is posted
  bool cut(void) const {
    return _cut.value();
  }
  /// Gecode's help, then the number of matches'
  virtual void help(void) {
    Options::help();
    std::cerr << "\t(unsigned int) default: " << parameter << std::endl
              << "\t\tnumber of initial matches" << std::endl;
  }
};

/// Kill every brancher: the space is solved once propagation holds
inline void
removeAllBranchers(Space& home) {
  BrancherGroup::all.kill(home);
}

/// Stop the search below any node where \a condition holds
inline void
postCut(Space& home, const BoolExpr& condition) {
  BoolVar c(home, 0, 1);
  rel(home, c == condition);
  when(home, c, &removeAllBranchers, IPL_DEF);
}

/**
 * \brief Fibonacci nim
 *
 * Two players take matches in turn: the first one fewer than all of
 * them, every later move at least one and at most twice the move before.
 * Who takes the last match wins. The first player is existential; an
 * illegal move loses, so the first illegal move decides the game.
 */
class QCSPNimFibo : public Script, public QSpaceInfo {
protected:
  /// The moves, in prefix order
  IntVarArray vars;
public:
  /// The game of the options \a opt
  QCSPNimFibo(const NimFiboOptions& opt)
    : Script(opt), QSpaceInfo() {
    std::cout << "Loading problem" << std::endl;
    int N = opt.parameter;
    // An odd number of moves: the last one is the existential player's
    int n = ((N % 2) != 0) ? N : N+1;
    // No overflow below the smallest N: every N up to 1 leaves 1 ... 0
    vars = IntVarArray(*this, n, 1, std::max(N, 1) - 1);
    IntVarArgs sum;
    sum << vars[0];
    BoolVar s(*this, 1, 1);
    // Whether every move so far was small enough
    BoolExpr L(BoolVar(*this, 1, 1));
    // Whether the previous move kept within the matches
    BoolExpr P(BoolVar(*this, 1, 1));
    branch(*this, vars[0], INT_VAR_NONE(), INT_VAL_MIN());
    for (int i=1; i<n; i++) {
      BoolVar si(*this, 0, 1);
      BoolVar b(*this, 0, 1);
      BoolVar c(*this, 0, 1);
      sum << vars[i];
      rel(*this, vars[i], IRT_LQ, expr(*this, 2*vars[i-1]), Reify(b, RM_EQV));
      linear(*this, sum, IRT_LQ, N, Reify(c, RM_EQV));
      if ((i % 2) != 0) {
        declareUniversal(*this, vars[i]);
        rel(*this, s == ((b && c) >> si));
        if (opt.cut())
          postCut(*this, (L && P) && !(b && c));
      } else {
        rel(*this, s == ((b && c) && si));
      }
      branch(*this, vars[i], INT_VAR_NONE(), INT_VAL_MIN());
      L = L && b;
      P = c;
      s = si;
    }
  }
  /// Clone of \a s
  QCSPNimFibo(QCSPNimFibo& s)
    : Script(s), QSpaceInfo(*this, s) {
    vars.update(*this, s.vars);
  }
  /// Copy during cloning
  virtual Space* copy(void) {
    return new QCSPNimFibo(*this);
  }
  /// Print the winning strategy
  virtual void print(std::ostream& os) const {
    printStrategy(os);
  }
};

#endif
