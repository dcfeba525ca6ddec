/*
 * The quantified search against an external QBF solver: random formulas
 * written as QDIMACS and solved by depqbf, where it is installed. Each
 * winning strategy the search prints is replayed against the formula.
 */

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "support/qbf-formula.hh"
#include "support/qbf-model.hh"
#include "support/qbf-qdimacs.hh"
#include "support/qbf-strategy.hh"
#include "support/qbf-wide.hh"

namespace {

  const char* const depqbf = "/usr/bin/depqbf";

  /// Empty when the search found \a f false or its \a strategy wins, else why not
  std::string
  loss(const Qbf::Formula& f, bool solved, const std::string& strategy) {
    // A formula the search calls false has no winning strategy to replay, so the check runs only
    // for a true answer. Whether that answer is right is not tested here: the callers compare it
    // with depqbf first.
    std::string why = solved ? QbfStrategy::check(f, strategy) : "";
    return why.empty() ? why : "strategy\n" + strategy + why;
  }

  TEST(QbfDepqbf, QdfsAgreesWithDepqbf) {
    if (access(depqbf, X_OK) != 0)
      GTEST_SKIP() << depqbf << " is not installed (Debian package depqbf): "
                   << "nothing to compare with";
    unsigned int reported = 0, truths = 0;
    const unsigned int n = 300;
    for (unsigned int seed = 0; seed < n; seed++) {
      // Other formulas than those of the minimax comparison
      Qbf::Formula f = Qbf::randomFormula(1000000 + seed);
      std::string text = Qdimacs::write(f), output, strategy;
      Qdimacs::Answer a = Qdimacs::solve(depqbf, text, output);
      // OTHER has to end the test here: the comparison below looks only for TRUE and would take it
      // for false.
      ASSERT_NE(a, Qdimacs::OTHER) << text << output;
      // Odd seeds try the larger value first, even seeds the smaller one.
      bool solved = QbfModel::solve(f, (seed % 2) == 1, 8, strategy);
      truths += solved ? 1 : 0;
      std::string what = (solved != (a == Qdimacs::TRUE))
        ? std::string("qdfs says ") + (solved ? "true" : "false") + ", depqbf " +
          ((a == Qdimacs::TRUE) ? "true" : "false")
        : loss(f, solved, strategy);
      // The short circuit raises reported for a mismatch only. From the eleventh on nothing more
      // is printed, but the expectation after the loop still shows the total.
      if (!what.empty() && (++reported <= 10))
        ADD_FAILURE() << "seed " << (1000000 + seed) << ": " << what << "\n"
                      << Qbf::toString(f) << text;
    }
    EXPECT_EQ(reported, 0U);
    // Agreement says little when all formulas have the same answer, so each answer must occur at
    // least once.
    EXPECT_GT(truths, 0U);
    EXPECT_LT(truths, n);
  }

  TEST(QbfDepqbf, LargerAlternatingFormulasUnderSeveralDistances) {
    if (access(depqbf, X_OK) != 0)
      GTEST_SKIP() << depqbf << " is not installed (Debian package depqbf): "
                   << "nothing to compare with";
    struct Distances { unsigned int c_d, a_d; };
    const Distances grid[] = {{1, 0}, {3, 1}, {8, 2}, {100, 100}};
    unsigned int reported = 0, truths = 0;
    const unsigned int n = 300;
    for (unsigned int seed = 0; seed < n; seed++) {
      Qbf::Formula f = QbfWide::alternatingFormula(2000000 + seed, true, 28);
      std::string text = Qdimacs::write(f), output, strategy;
      Qdimacs::Answer a = Qdimacs::solve(depqbf, text, output);
      ASSERT_NE(a, Qdimacs::OTHER) << text << output;
      // Truths are counted from depqbf's answer, once per formula and not once per pair of
      // distances, so that they can be measured against n below.
      truths += (a == Qdimacs::TRUE) ? 1 : 0;
      // One answer of depqbf serves all four pairs, so a single formula can add up to four to
      // reported.
      for (const Distances& d : grid) {
        bool solved = QbfModel::solve(f, (seed % 2) == 1, d.c_d, d.a_d, strategy);
        std::string what = (solved != (a == Qdimacs::TRUE))
          ? std::string("qdfs says ") + (solved ? "true" : "false")
          : loss(f, solved, strategy);
        if (!what.empty() && (++reported <= 10))
          ADD_FAILURE() << "alternating seed " << (2000000 + seed) << ", c_d " << d.c_d
                        << " a_d " << d.a_d << ": " << what << "\n" << Qbf::toString(f)
                        << text;
      }
    }
    EXPECT_EQ(reported, 0U);
    // With n = 300, from 31 to 269 formulas must be true.
    EXPECT_GT(truths, n / 10);
    EXPECT_LT(truths, n - n / 10);
  }

}
