#ifndef TAVELIN_TESTS_QBF_WIDE_HH
#define TAVELIN_TESTS_QBF_WIDE_HH

/*
 * Random QBFs in the form of qbf-formula.hh with the shapes that put
 * propagation events between two commits of the search: alternating
 * quantifiers, and clauses from units up to 14 literals with repeated
 * and complementary literals. Every clause is posted as
 * qclause(BOT_OR, x, y, 1).
 */

#include <cstdint>
#include <vector>

#include "support/qbf-formula.hh"

namespace QbfWide {

  /**
   * \brief Formula \a seed with alternating quantifiers
   *
   * Without \a wide: 4 to 6 variables that alternate one by one, 3 to 5
   * clauses of 3 distinct variables, the shape where a rank rule or a
   * watch fires between the commits of the outer levels. With \a wide:
   * 4 to 10 variables in runs of one or two, up to twice as many
   * clauses, among them units and clauses of 5 to 14 literals that
   * repeat or complement literals; \a maxVars raises the 10.
   */
  inline Qbf::Formula
  alternatingFormula(uint64_t seed, bool wide, int maxVars = 10) {
    QcspOracle::Random r(seed);
    Qbf::Formula f;
    int n = wide ? r.in(4, maxVars) : r.in(4, 6);
    bool u = (r(2) == 0);
    bool byRun = (r(2) == 0);
    int run = 0;
    while (f.size() < n) {
      int length = (wide && (r(4) == 0)) ? 2 : 1;
      for (int k = 0; (k < length) && (f.size() < n); k++) {
        f.universal.push_back(u);
        f.rank.push_back(byRun ? run : f.size());
      }
      u = !u;
      run++;
    }
    int m = wide ? r.in(3, 2 * n) : r.in(3, 5);
    while (static_cast<int>(f.cons.size()) < m) {
      int len = !wide ? 3 : ((r(10) == 0) ? 1 : ((r(3) == 0) ? r.in(5, 14) : r.in(2, 3)));
      std::vector<int> vs;
      while (static_cast<int>(vs.size()) < len) {
        int v = r(n);
        bool again = false;
        for (int w : vs)
          again = again || (w == v);
        // Wide clauses repeat a variable now and then: as it is or complemented
        if (!again || (wide && (r(4) == 0)))
          vs.push_back(v);
      }
      std::vector<int> pos, neg;
      bool existential = false;
      for (int v : vs) {
        existential = existential || !f.universal[static_cast<size_t>(v)];
        (r(2) ? pos : neg).push_back(v);
      }
      // Mostly redrawn without an existential literal: it refutes at once
      if (!existential && (r(8) != 0))
        continue;
      f.cons.push_back(Qbf::Constraint{Qbf::CLAUSE, Gecode::BOT_OR, pos, neg, 1});
    }
    return f;
  }

}

#endif
