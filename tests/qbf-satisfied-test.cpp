/*
 * A node whose remaining constraints all hold is solved, whatever the
 * order in which the variables were created: a clause satisfied by a
 * literal it does not watch must not keep the search enumerating the
 * universal moves below.
 */

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/qbf-formula.hh"
#include "support/qbf-model.hh"
#include "support/qbf-strategy.hh"

namespace {

  using Qbf::Formula;
  using QbfModel::Way;

  /// A prefix of \a universal, ranked by position, and one clause over all variables
  Formula
  oneClause(const std::vector<bool>& universal, const std::vector<int>& negated) {
    Formula f;
    f.universal = universal;
    std::vector<int> plain;
    for (int i = 0; i < static_cast<int>(universal.size()); i++) {
      f.rank.push_back(i);
      bool n = false;
      for (int v : negated)
        n = n || (v == i);
      if (!n)
        plain.push_back(i);
    }
    f.cons.push_back({Qbf::CLAUSE, Gecode::BOT_OR, plain, negated, 1});
    return f;
  }

  TEST(QbfSatisfied, ASatisfiedClauseEndsTheSearch) {
    for (int k = 1; k <= 20; k++) {
      // A u1..uK E e : (u1 or ... or uK or e), and E e A u1..uK : (e or u1 or ... or uK)
      std::vector<bool> last(static_cast<size_t>(k), true), first(last);
      last.push_back(false);
      first.insert(first.begin(), false);
      std::vector<Formula> fs{oneClause(last, {}), oneClause(first, {}),
                              oneClause(last, {0, k}), oneClause(first, {1})};
      for (size_t j = 0; j < fs.size(); j++)
        for (int lastFirst = 0; lastFirst < 2; lastFirst++)
          for (int maxFirst = 0; maxFirst < 2; maxFirst++)
            for (unsigned int cd : {1U, 8U}) {
              Way s;
              s.lastFirst = (lastFirst == 1);
              s.maxFirst = (maxFirst == 1);
              s.c_d = cd;
              SCOPED_TRACE("K " + std::to_string(k) + ", formula " + std::to_string(j) +
                           ", " + s.text());
              std::string strategy;
              unsigned long int nodes = 0;
              ASSERT_TRUE(QbfModel::solve(fs[j], s, strategy, &nodes));
              EXPECT_LE(nodes, static_cast<unsigned long int>(4 * k + 4));
              EXPECT_EQ(QbfStrategy::check(fs[j], strategy), "") << strategy;
            }
    }
  }

}
