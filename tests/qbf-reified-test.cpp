/*
 * Quantified Boolean constraints with results: a result follows its
 * operands, and a fixed result makes the relation (1) or its negation
 * (0) hold. The answer must not depend on the order of the posts, on a
 * clone taken between them, on the clone distance, nor on how a formula
 * is written (OR or AND through negation, n-ary or binary gates).
 *
 * Every formula is decided by the quantified search under several
 * runs and by plain minimax over its prefix; circuits are also decided
 * over their original variables alone, and a sample by depqbf.
 * QBF_SEED=<i> runs circuit i alone and prints it.
 */

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "support/qbf-circuit.hh"
#include "support/qbf-formula.hh"
#include "support/qbf-model.hh"
#include "support/qbf-qdimacs.hh"
#include "support/qbf-strategy.hh"

namespace {

  using Qbf::CLAUSE;
  using Qbf::CLAUSE_RESULT;
  using Qbf::Constraint;
  using Qbf::Formula;
  using Qbf::REL;
  using QbfModel::Way;
  using namespace Gecode;

  /**
   * Empty when the search agrees with \a truth under \a s and its
   * strategy wins.
   */
  std::string
  verdict(const Formula& f, bool truth, const Way& s) {
    // Filled by the search and checked only for a true formula, since a false one leaves the
    // existential player no winning strategy to judge.
    std::string strategy;
    bool solved = QbfModel::solve(f, s, strategy);
    if (solved != truth)
      return s.text() + ": qdfs says " + (solved ? "true" : "false") + "\n";
    if (truth) {
      std::string why = QbfStrategy::check(f, strategy);
      if (!why.empty())
        return s.text() + ": " + why + "\nstrategy:\n" + strategy;
    }
    return "";
  }

  /// Every set-up: value order, post order, a clone after each post or none, c_d and a_d
  std::vector<Way>
  everySetup(const Formula& f) {
    std::vector<Way> r;
    // The cast of the size matters: compared with an unsigned number, -1 would turn into a huge
    // value and the loop over k would end at once. A formula of m constraints gets 2 * 2 * (m + 1)
    // * 3 * 2 = 24 (m + 1) runs, so two constraints give 72.
    for (int mf = 0; mf < 2; mf++)
      for (int rev = 0; rev < 2; rev++)
        for (int k = -1; k < static_cast<int>(f.cons.size()); k++)
          for (unsigned int cd : {1U, 2U, 8U})
            for (unsigned int ad : {1U, 2U}) {
              Way s;
              s.maxFirst = (mf == 1);
              s.reversed = (rev == 1);
              s.cloneAfter = k;
              s.c_d = cd;
              s.a_d = ad;
              r.push_back(s);
            }
    return r;
  }

  TEST(QbfReified, FormulasWithResults) {
    // The largest int. The case that uses it gives both variables this same rank, and it is true
    // only if r is still chosen after u.
    const int top = 2147483647;
    struct Case {
      const char* what;
      Formula f;
      bool truth;
    };
    // A constraint reads: form, operation, plain literals, negated literals, fixed result and,
    // where there is one, the index of the result variable. So {CLAUSE, BOT_OR, {2}, {0}, 1} is
    // (x2 or -x0) = 1, while {REL, BOT_OR, {0, 1}, {}, 0, 2} is x2 = (x0 or x1), where the 0 fixes
    // nothing. The first list of a formula marks its universal variables, the second holds their
    // ranks.
    const std::vector<Case> cases{
      {"E x0 A x1 : (x0 eqv x1) = 0",
       {{false, true}, {0, 1}, {{REL, BOT_EQV, {0, 1}, {}, 0}}}, false},
      {"E x0 A x1 : (x0 xor x1) = 0",
       {{false, true}, {0, 1}, {{REL, BOT_XOR, {0, 1}, {}, 0}}}, false},
      {"E x0 A x1 : (x0 xor x1) = 1",
       {{false, true}, {0, 1}, {{REL, BOT_XOR, {0, 1}, {}, 1}}}, false},
      {"A x0 A x1 : (x0 xor x1) = 0",
       {{true, true}, {0, 1}, {{REL, BOT_XOR, {0, 1}, {}, 0}}}, false},
      {"A x0 E x1 : (x0 xor x1) = 0",
       {{true, false}, {0, 1}, {{REL, BOT_XOR, {0, 1}, {}, 0}}}, true},
      {"A x0 A x1 E r : r = (x0 or x1), (r or -x0)",
       {{true, true, false}, {0, 1, 2},
        {{REL, BOT_OR, {0, 1}, {}, 0, 2}, {CLAUSE, BOT_OR, {2}, {0}, 1}}}, true},
      {"A x0 A x1 E r : r = (x0 and x1), (-r or x0)",
       {{true, true, false}, {0, 1, 2},
        {{REL, BOT_AND, {0, 1}, {}, 0, 2}, {CLAUSE, BOT_OR, {0}, {2}, 1}}}, true},
      {"A x0 A x1 E r : r = (x0 and x1), (r or -x0)",
       {{true, true, false}, {0, 1, 2},
        {{REL, BOT_AND, {0, 1}, {}, 0, 2}, {CLAUSE, BOT_OR, {2}, {0}, 1}}}, false},
      {"E x0 A x1 E r : r = (x0 eqv x1), -r",
       {{false, true, false}, {0, 1, 2},
        {{REL, BOT_EQV, {0, 1}, {}, 0, 2}, {CLAUSE, BOT_OR, {}, {2}, 1}}}, false},
      {"A x0 E x1 E r : x1, r = (x1 eqv x0), (r or -x0)",
       {{true, false, false}, {0, 1, 2},
        {{CLAUSE, BOT_OR, {1}, {}, 1}, {REL, BOT_EQV, {1, 0}, {}, 0, 2},
         {CLAUSE, BOT_OR, {2}, {0}, 1}}}, true},
      {"A x0 E x1 E x2 E r : r = or(x0, x1, x2), (-r or x0)",
       {{true, false, false, false}, {0, 1, 2, 3},
        {{CLAUSE_RESULT, BOT_OR, {0, 1, 2}, {}, 0, 3}, {CLAUSE, BOT_OR, {0}, {3}, 1}}}, true},
      {"the same with binary gates: r1 = (x0 or x1), r = (r1 or x2)",
       {{true, false, false, false, false}, {0, 1, 2, 3, 4},
        {{REL, BOT_OR, {0, 1}, {}, 0, 3}, {REL, BOT_OR, {3, 2}, {}, 0, 4},
         {CLAUSE, BOT_OR, {0}, {4}, 1}}}, true},
      {"the same as a conjunction through negation: -r = and(-x0, -x1, -x2)",
       {{true, false, false, false}, {0, 1, 2, 3},
        {{CLAUSE_RESULT, BOT_AND, {}, {0, 1, 2}, 0, 3}, {CLAUSE, BOT_OR, {3, 0}, {}, 1}}}, true},
      {"A u E a E b E z : z = or(u, a, b), (u or -z)",
       {{true, false, false, false}, {0, 1, 2, 3},
        {{CLAUSE_RESULT, BOT_OR, {0, 1, 2}, {}, 0, 3}, {CLAUSE, BOT_OR, {0}, {3}, 1}}}, true},
      {"A x0 E x1 E r : r = (x1 eqv x0), -x1, -r",
       {{true, false, false}, {0, 1, 2},
        {{REL, BOT_EQV, {1, 0}, {}, 0, 2}, {CLAUSE, BOT_OR, {}, {1}, 1},
         {CLAUSE, BOT_OR, {}, {2}, 1}}}, false},
      {"E r A u E e : r = (u or e), r",
       {{false, true, false}, {0, 1, 2},
        {{REL, BOT_OR, {1, 2}, {}, 0, 0}, {CLAUSE, BOT_OR, {0}, {}, 1}}}, true},
      {"E r A u0 A u1 : r = (u0 or u1)",
       {{false, true, true}, {0, 1, 2}, {{REL, BOT_OR, {1, 2}, {}, 0, 0}}}, false},
      {"A u0 A u1 E r : r = (u0 or u1)",
       {{true, true, false}, {0, 1, 2}, {{REL, BOT_OR, {0, 1}, {}, 0, 2}}}, true},
      {"E r A u E e : r = (u eqv e), r",
       {{false, true, false}, {0, 1, 2},
        {{REL, BOT_EQV, {1, 2}, {}, 0, 0}, {CLAUSE, BOT_OR, {0}, {}, 1}}}, true},
      {"E r A u E e : r = (u xor e), -r, and e before u false",
       {{false, false, true}, {0, 1, 2},
        {{REL, BOT_XOR, {2, 1}, {}, 0, 0}, {CLAUSE, BOT_OR, {}, {0}, 1}}}, false},
      {"A u at the largest rank E r : r = or(u), (-r or u), (r or -u)",
       {{true, false}, {top, top},
        {{CLAUSE_RESULT, BOT_OR, {0}, {}, 0, 1}, {CLAUSE, BOT_OR, {0}, {1}, 1},
         {CLAUSE, BOT_OR, {1}, {0}, 1}}}, true},
      {"A u0 A u1 : (u0 or u1) = 0, as a clause",
       {{true, true}, {0, 1}, {{CLAUSE, BOT_OR, {0, 1}, {}, 0}}}, false},
      {"A u0 E e : and(u0, -e) = 0 with a fixed result variable",
       {{true, false}, {0, 1}, {{CLAUSE_RESULT, BOT_AND, {0}, {1}, 0}}}, true},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      // Minimax has to confirm the truth in the table first, because verdict measures the search
      // against it and a wrong entry would be blamed on the search. The assertion leaves the whole
      // test, so later cases do not run after it fails.
      ASSERT_EQ(Qbf::wins(c.f), c.truth) << "minimax";
      unsigned int bad = 0;
      for (const Way& s : everySetup(c.f)) {
        std::string why = verdict(c.f, c.truth, s);
        // The short circuit raises bad on failing runs alone, and it restarts with each case, so a
        // case prints at most three failures.
        if (!why.empty() && (++bad <= 3))
          ADD_FAILURE() << why;
      }
    }
  }

  // Eight quantifier patterns, two rankings and six ordered pairs give 96 prefixes. Each meets 42
  // gates with three extras, which makes 12096 formulas, and two runs of each bring count to
  // 24192.
  TEST(QbfReified, FixedResultsOverUniversalsInEveryRankOrder) {
    // Two operands among three variables, every quantifier and place, a
    // third variable tied in by a clause or not
    static const BoolOpType ops[] = {BOT_AND, BOT_OR, BOT_IMP, BOT_EQV, BOT_XOR};
    unsigned int bad = 0, count = 0;
    for (int qs = 0; qs < 8; qs++)
      for (int byRun = 0; byRun < 2; byRun++)
        for (int a = 0; a < 3; a++)
          for (int b = 0; b < 3; b++) {
            if (a == b)
              continue;
            // The indices 0, 1 and 2 add up to 3, so this is the variable that is no operand: a =
            // 0 and b = 2 leave c = 1. It relies on a and b being different.
            int c = 3 - a - b;
            Formula base;
            // Counts the changes of quantifier so far and so numbers the blocks of the prefix.
            // With qs = 4 only variable 2 is universal: the ranks are 0, 0, 1 by run and 0, 1, 2
            // by place. With qs = 0 all three share rank 0 by run.
            int run = 0;
            for (int i = 0; i < 3; i++) {
              base.universal.push_back(((qs >> i) & 1) == 1);
              if ((i > 0) && (base.universal[static_cast<size_t>(i)] !=
                              base.universal[static_cast<size_t>(i - 1)]))
                run++;
              base.rank.push_back((byRun == 1) ? run : i);
            }
            std::vector<Constraint> gates;
            for (BoolOpType op : ops)
              for (int n = 0; n < 2; n++) {
                gates.push_back({REL, op, {a, b}, {}, n});
                // Gecode clauses take only conjunction and disjunction, so the other three
                // operations are tried as relations alone.
                if ((op != BOT_AND) && (op != BOT_OR))
                  continue;
                // Bit 0 of signs negates a and bit 1 negates b: signs = 1 gives x = {b} and y =
                // {a}, and signs = 3 leaves x empty.
                for (int signs = 0; signs < 4; signs++) {
                  Constraint k{CLAUSE, op, {}, {}, n};
                  ((signs & 1) ? k.y : k.x).push_back(a);
                  ((signs & 2) ? k.y : k.x).push_back(b);
                  gates.push_back(k);
                  // The vector already holds its own copy of the clause, so k can be reused for
                  // the same literals and value in the form with a result variable.
                  k.form = CLAUSE_RESULT;
                  gates.push_back(k);
                }
              }
            // Nothing, (c or -a), or (-b or -c). Either clause links the third variable to one
            // operand, so that its quantifier and rank matter too.
            const std::vector<std::vector<Constraint>> extras{
              {}, {{CLAUSE, BOT_OR, {c}, {a}, 1}}, {{CLAUSE, BOT_OR, {}, {b, c}, 1}}};
            for (const Constraint& g : gates)
              for (const std::vector<Constraint>& e : extras) {
                Formula f = base;
                f.cons = e;
                // The gate goes last, at index e.size(), which is also the value cloned uses for
                // cloneAfter.
                f.cons.push_back(g);
                bool truth = Qbf::wins(f);
                // The first run keeps the defaults of Way, the second changes four settings at
                // once. A failure of the second alone does not tell which setting matters;
                // everySetup can separate them.
                Way plain, cloned;
                cloned.reversed = true;
                cloned.cloneAfter = static_cast<int>(e.size());
                cloned.maxFirst = true;
                cloned.c_d = 2;
                for (const Way& s : {plain, cloned}) {
                  count++;
                  std::string why = verdict(f, truth, s);
                  if (!why.empty() && (++bad <= 10))
                    ADD_FAILURE() << (truth ? "true" : "false") << ":\n"
                                  << Qbf::toString(f) << why;
                }
              }
          }
    // Ten failures at most are printed, but bad goes on counting, so the full number shows up here
    // beside the number of runs.
    EXPECT_EQ(bad, 0U) << "of " << count;
  }

  /// The runs of circuit \a seed: with and without a clone, under c_d 1 and more
  std::vector<Way>
  setups(unsigned int seed, const Formula& f) {
    // The settings are read off the seed, so a circuit can be run again exactly. Seed 23 with four
    // constraints gives maxFirst 1, 1, 1, 0 and reversed 1, 0, 1, 0 over the four runs, cloneAfter
    // 3 in the second and fourth, c_d 1, 1, 2, 2, and a_d 3 throughout.
    std::vector<Way> r;
    int m = static_cast<int>(f.cons.size());
    for (int k = 0; k < 4; k++) {
      Way s;
      s.maxFirst = ((seed >> k) & 1) == 1;
      s.reversed = ((seed / 3 + static_cast<unsigned int>(k)) % 2) == 1;
      // The divisor m + 1 cannot be 0, even for a formula without constraints, and the remainder
      // covers 0 to m.
      s.cloneAfter = ((k % 2) == 1) ? static_cast<int>((seed / 7) % static_cast<unsigned int>(m + 1)) : -1;
      s.c_d = (k < 2) ? 1 : (((seed / 5) % 2 == 0) ? 2 : 8);
      s.a_d = 1 + (seed / 11) % 3;
      r.push_back(s);
    }
    return r;
  }

  /// Compare search and minimax on circuit \a seed; true when they agree
  bool
  agree(unsigned int seed, unsigned int& truths, unsigned int& reported, bool verbose) {
    QbfCircuit::Circuit c = QbfCircuit::randomCircuit(seed);
    const Formula& f = c.formula;
    bool truth = Qbf::wins(f);
    std::string what;
    // A result placed before its operands has to be chosen blind, which changes the game: E r A u0
    // A u1 : r = (u0 or u1) is false, but it is true with r last. The encoding then need not match
    // the original formula, so only ordered circuits are compared with it.
    if (c.ordered && (truth != c.wins()))
      what = "the encoding and the original formula differ\n";
    // The messages of all four runs are gathered, so one report shows which settings fail.
    for (const Way& s : setups(seed, f))
      what += verdict(f, truth, s);
    truths += truth ? 1 : 0;
    std::string text = "circuit " + std::to_string(seed) + ", " + (truth ? "true" : "false") +
      (c.ordered ? "" : ", results placed before operands") + ":\n" + Qbf::toString(f);
    if (verbose)
      std::cout << text << what;
    // A bad circuit counts once in reported, however many of its runs fail.
    if (!what.empty() && (++reported <= 10))
      ADD_FAILURE() << text << what;
    return what.empty();
  }

  TEST(QbfReified, CircuitsAgreeWithMinimax) {
    unsigned int truths = 0, reported = 0;
    // The early return skips the totals, which mean nothing for a single circuit. Text that is no
    // number makes strtoul return 0 and so runs circuit 0.
    if (const char* only = std::getenv("QBF_SEED")) {
      EXPECT_TRUE(agree(static_cast<unsigned int>(std::strtoul(only, nullptr, 10)),
                        truths, reported, true));
      return;
    }
    const unsigned int n = 6000;
    unsigned int bad = 0;
    for (unsigned int seed = 0; seed < n; seed++)
      bad += agree(seed, truths, reported, false) ? 0 : 1;
    EXPECT_EQ(bad, 0U);
    // With n = 6000 the true circuits must number from 1201 to 4799. Strategies are checked on
    // true formulas only, so a generator of mostly false ones would leave them nearly untested.
    EXPECT_GT(truths, n / 5);
    EXPECT_LT(truths, n - n / 5);
    std::cout << "circuits: " << n << ", " << truths << " true" << std::endl;
  }

  TEST(QbfReified, CircuitsAgreeWithDepqbf) {
    const char* const depqbf = "/usr/bin/depqbf";
    if (access(depqbf, X_OK) != 0)
      GTEST_SKIP() << depqbf << " is not installed (Debian package depqbf): "
                   << "nothing to compare with";
    unsigned int reported = 0;
    // These seeds lie beyond those of the minimax test, so depqbf is not asked about the same
    // seeds again.
    for (unsigned int seed = 500000; seed < 500200; seed++) {
      QbfCircuit::Circuit c = QbfCircuit::randomCircuit(seed);
      std::string text = Qdimacs::write(c.formula), output, strategy;
      Qdimacs::Answer a = Qdimacs::solve(depqbf, text, output);
      // Without this stop, an answer of OTHER would be taken for false by the comparison below.
      ASSERT_NE(a, Qdimacs::OTHER) << text << output;
      Way s;
      // The place of the clone goes round with the seed: four constraints give the values 0 to 4.
      s.cloneAfter = static_cast<int>(seed % (c.formula.cons.size() + 1));
      bool solved = QbfModel::solve(c.formula, s, strategy);
      // Only the answers are compared here; the strategy is filled but not checked. The counter
      // moves on a mismatch alone, as that is tested first.
      if ((solved != (a == Qdimacs::TRUE)) && (++reported <= 10))
        ADD_FAILURE() << "circuit " << seed << ": qdfs says " << (solved ? "true" : "false")
                      << ", depqbf " << ((a == Qdimacs::TRUE) ? "true" : "false") << "\n"
                      << Qbf::toString(c.formula) << text;
    }
    EXPECT_EQ(reported, 0U);
  }

}
