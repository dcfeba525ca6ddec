/*
 * Quantified Boolean constraints end to end: thousands of small random
 * QBFs in prenex CNF, posted with qclause and qrel and decided by the
 * quantified search, against a plain minimax evaluator. Each winning
 * strategy the search prints is replayed against the formula.
 *
 * Formula i is made from seed i. QBF_SEED=<i> runs that one formula
 * alone and prints it with its strategy.
 */

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "support/qbf-formula.hh"
#include "support/qbf-model.hh"
#include "support/qbf-strategy.hh"
#include "support/qbf-wide.hh"


namespace {

  /// How formula \a seed is searched: values tried first, clone distance
  struct Setup {
    bool maxFirst;
    unsigned int c_d;
  };

  Setup
  setup(unsigned int seed) {
    static const unsigned int d[] = {1, 2, 8};
    return Setup{(seed % 2) == 1, d[(seed / 2) % 3]};
  }

  /// Compare search and minimax on formula \a seed; true when they agree
  bool
  agree(unsigned int seed, unsigned int& truths, unsigned int& reported, bool verbose) {
    Qbf::Formula f = Qbf::randomFormula(seed);
    Setup s = setup(seed);
    bool truth = Qbf::wins(f);
    std::string strategy, what;
    bool solved = QbfModel::solve(f, s.maxFirst, s.c_d, strategy);
    if (solved != truth)
      what = std::string("qdfs says ") + (solved ? "true" : "false") +
        ", minimax " + (truth ? "true" : "false");
    else if (truth)
      what = QbfStrategy::check(f, strategy);
    truths += truth ? 1 : 0;
    if (!verbose && what.empty())
      return true;
    std::string text = "seed " + std::to_string(seed) + " (" +
      (s.maxFirst ? "INT_VAL_MAX" : "INT_VAL_MIN") + ", c_d " + std::to_string(s.c_d) +
      "), " + (truth ? "true" : "false") + ":\n" + Qbf::toString(f) +
      (solved ? "strategy:\n" + strategy : std::string());
    if (verbose)
      std::cout << text;
    if (!what.empty() && (++reported <= 10))
      ADD_FAILURE() << text << what;
    return what.empty();
  }

  TEST(QbfDifferential, StrategyCheckerRejectsLosingStrategies) {
    // forall x0 exists x1: (x0 or x1) and (not x0 or not x1)
    Qbf::Formula f{{true, false}, {0, 1},
                   {{Qbf::CLAUSE, Gecode::BOT_OR, {0, 1}, {}, 1},
                    {Qbf::CLAUSE, Gecode::BOT_OR, {}, {0, 1}, 1}}};
    struct Case { const char* what; const char* text; bool wins; };
    for (const Case& c : {
        Case{"x1 answers not x0", "v_0(2)\n0\n|---v_1(1)\n|   1\n1\n|---v_1(1)\n|   0\n\n", true},
        Case{"x1 copies x0", "v_0(2)\n0\n|---v_1(1)\n|   0\n1\n|---v_1(1)\n|   1\n\n", false},
        Case{"x0 = 1 unanswered", "v_0(1)\n0\n|---v_1(1)\n|   1\n\n", false},
        Case{"x0 skipped", "v_1(1)\n1\n\n", false},
        Case{"solved at the root", "\n", false},
      }) {
      SCOPED_TRACE(c.what);
      EXPECT_EQ(QbfStrategy::check(f, c.text).empty(), c.wins) << QbfStrategy::check(f, c.text);
    }
  }

  TEST(QbfDifferential, QdfsAgreesWithMinimax) {
    unsigned int truths = 0, reported = 0;
    if (const char* only = std::getenv("QBF_SEED")) {
      EXPECT_TRUE(agree(static_cast<unsigned int>(std::strtoul(only, nullptr, 10)),
                        truths, reported, true));
      return;
    }
    const unsigned int n = 8000;
    unsigned int bad = 0;
    for (unsigned int seed = 0; seed < n; seed++)
      bad += agree(seed, truths, reported, false) ? 0 : 1;
    EXPECT_EQ(bad, 0U);
    // Both answers must come out, or the generator has degenerated
    EXPECT_GT(truths, n / 5);
    EXPECT_LT(truths, n - n / 5);
    std::cout << "qbf differential: " << n << " formulas, " << truths << " true, "
              << (n - truths) << " false" << std::endl;
  }

  /// Answer, strategy text and node count of one search
  struct Run {
    bool truth;
    std::string strategy;
    unsigned long int nodes;
  };

  /**
   * \brief Empty when every cell of the grid agrees with minimax
   *
   * Every cell must give the answer, a winning strategy, and the text
   * and node count of the first cell: the library's propagators go on
   * in a clone, and in the space it was copied from, as that space would
   * have without the clone, and a rebuilt node is the node of the way
   * down.
   */
  std::string
  gridDisagreement(const Qbf::Formula& f, QbfModel::Way w, bool truth) {
    static const unsigned int cds[] = {0, 1, 2, 3, 8, 100};
    static const unsigned int ads[] = {0, 1, 2, 100};
    Run first{false, "", 0};
    for (unsigned int cd : cds)
      for (unsigned int ad : ads) {
        w.c_d = cd;
        w.a_d = ad;
        Run r;
        r.truth = QbfModel::solve(f, w, r.strategy, &r.nodes);
        std::string cell = "c_d " + std::to_string(cd) + " a_d " + std::to_string(ad) + ": ";
        if (r.truth != truth)
          return cell + (r.truth ? "true" : "false");
        std::string loss = truth ? QbfStrategy::check(f, r.strategy) : "";
        if (!loss.empty())
          return cell + "strategy\n" + r.strategy + loss;
        if ((cd == cds[0]) && (ad == ads[0]))
          first = r;
        else if ((r.strategy != first.strategy) || (r.nodes != first.nodes))
          return cell + std::to_string(r.nodes) + " nodes, strategy\n" + r.strategy +
            "differs from c_d 0 a_d 0, " + std::to_string(first.nodes) +
            " nodes, strategy\n" + first.strategy;
      }
    return "";
  }

  /// Formula \a f with its variables branched as \a maxFirst says, created in \a order
  QbfModel::Way
  way(bool maxFirst, const std::vector<int>& order = {}) {
    QbfModel::Way w;
    w.maxFirst = maxFirst;
    w.order = order;
    return w;
  }

  /*
   * Whether a false literal is still listed must not decide when a long
   * disjunction hands over to the binary one and its rank rule.
   */
  TEST(QbfDifferential, LongClausesSearchTheSameUnderEveryDistance) {
    // forall a forall b exists e forall u, a b e u as indices 0 to 3
    auto abeu = [](std::vector<int> x, std::vector<int> y) {
      return Qbf::Formula{{true, true, false, true}, {0, 1, 2, 3},
                          {{Qbf::CLAUSE, Gecode::BOT_OR, x, y, 1}}};
    };
    struct Case { const char* what; Qbf::Formula f; std::vector<int> order; };
    const std::vector<Case> cases{
      {"(a or b or e or u), created e, a, b, u", abeu({0, 1, 2, 3}, {}), {2, 0, 1, 3}},
      {"(a or b or e or u), created u, b, a, e", abeu({0, 1, 2, 3}, {}), {3, 1, 0, 2}},
      {"(a or not b or e or not u), created e, a, b, u", abeu({0, 2}, {1, 3}), {2, 0, 1, 3}},
      {"(not a or not b or e or u), created e, a, b, u", abeu({2, 3}, {0, 1}), {2, 0, 1, 3}},
    };
    for (const Case& c : cases)
      for (bool maxFirst : {false, true}) {
        SCOPED_TRACE(std::string(c.what) + (maxFirst ? ", INT_VAL_MAX" : ", INT_VAL_MIN"));
        EXPECT_EQ(gridDisagreement(c.f, way(maxFirst, c.order), Qbf::wins(c.f)), "");
      }
  }

  /*
   * Alternating quantifiers, short and long clauses put rank-rule and
   * watch events between the commits that a rebuilt node replays; the
   * variables created last first put the clauses' literals in another
   * order.
   */
  TEST(QbfDifferential, AlternatingPrefixesUnderEveryDistance) {
    const unsigned int n = 10000;
    unsigned int truths = 0, reported = 0, bad = 0;
    for (unsigned int seed = 0; seed < n; seed++) {
      Qbf::Formula f = QbfWide::alternatingFormula(seed, (seed % 4) >= 2);
      bool truth = Qbf::wins(f);
      truths += truth ? 1 : 0;
      QbfModel::Way w = way((seed % 2) == 1);
      w.lastFirst = ((seed / 4) % 2) == 1;
      std::string what = gridDisagreement(f, w, truth);
      if (what.empty())
        continue;
      bad++;
      if (++reported <= 10)
        ADD_FAILURE() << "alternating seed " << seed << (w.maxFirst ? " (INT_VAL_MAX" : " (INT_VAL_MIN")
                      << (w.lastFirst ? ", created last first), " : "), ")
                      << (truth ? "true" : "false") << ":\n" << Qbf::toString(f) << what;
    }
    EXPECT_EQ(bad, 0U);
    EXPECT_GT(truths, n / 10);
    EXPECT_LT(truths, n - n / 10);
    std::cout << "qbf alternating prefixes: " << n << " formulas, " << truths << " true" << std::endl;
  }

}
