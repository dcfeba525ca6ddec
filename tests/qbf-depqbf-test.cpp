/*
 * The quantified search against an external QBF solver: random formulas
 * written as QDIMACS and solved by depqbf, where it is installed.
 */

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "support/qbf-formula.hh"
#include "support/qbf-model.hh"
#include "support/qbf-qdimacs.hh"

namespace {

  const char* const depqbf = "/usr/bin/depqbf";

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
      ASSERT_NE(a, Qdimacs::OTHER) << text << output;
      bool solved = QbfModel::solve(f, (seed % 2) == 1, 8, strategy);
      truths += solved ? 1 : 0;
      if ((solved != (a == Qdimacs::TRUE)) && (++reported <= 10))
        ADD_FAILURE() << "seed " << (1000000 + seed) << ": qdfs says "
                      << (solved ? "true" : "false") << ", depqbf "
                      << ((a == Qdimacs::TRUE) ? "true" : "false") << "\n"
                      << Qbf::toString(f) << text;
    }
    EXPECT_EQ(reported, 0U);
    EXPECT_GT(truths, 0U);
    EXPECT_LT(truths, n);
  }

}
