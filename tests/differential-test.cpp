/*
 * The quantified search against an independent minimax evaluator, on
 * thousands of small random QCSPs, under every recomputation set-up.
 * Each winning strategy it prints is replayed against the instance, and
 * a search interrupted every few nodes must end as the uninterrupted one.
 *
 * Instance i is made from seed i. DIFF_SEED=<i> runs that one instance
 * alone and prints it with its strategy.
 */

#include <gtest/gtest.h>

#include <tavelin/qspace.hh>
#include <tavelin/search.hh>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "support/qcsp-oracle.hh"
#include "support/strategy-check.hh"

namespace {

  using QcspOracle::Instance;

  /// The instance as a model: universal variables declared, then constraints
  class Model : public Gecode::Space, public Gecode::QSpaceInfo {
  public:
    Gecode::IntVarArray x;
    Model(const Instance& in, bool valuePerAlternative)
      : x(*this, static_cast<int>(in.size())) {
      for (size_t i = 0; i < in.size(); i++)
        x[static_cast<int>(i)] = Gecode::IntVar(*this, Gecode::IntSet(Gecode::IntArgs(in.dom[i])));
      for (size_t i = 0; i < in.size(); i++)
        if (in.universal[i])
          declareUniversal(*this, x[static_cast<int>(i)]);
      for (const QcspOracle::Constraint& k : in.cons) {
        Gecode::IntVarArgs y;
        for (int v : k.var)
          y << x[v];
        if (k.difference && (k.c == 0))
          Gecode::rel(*this, y[0], k.rel, y[1], k.ipl);
        else
          Gecode::linear(*this, Gecode::IntArgs(k.coef), y, k.rel, k.c, k.ipl);
      }
      branch(*this, Gecode::IntVarArgs(x), Gecode::INT_VAR_NONE(),
             valuePerAlternative ? Gecode::INT_VALUES_MIN() : Gecode::INT_VAL_MIN());
    }
    Model(Model& s) : Gecode::Space(s), Gecode::QSpaceInfo(*this, s) {
      x.update(*this, s.x);
    }
    Gecode::Space* copy(void) override {
      return new Model(*this);
    }
  };

  /// Stops the search every \a k nodes
  class EveryK : public Gecode::Search::Stop {
    unsigned long int k;
    unsigned long int limit;
  public:
    explicit EveryK(unsigned long int k0) : k(k0), limit(k0) {}
    bool stop(const Gecode::Search::Statistics& s, const Gecode::Search::Options&) override {
      if (s.node < limit)
        return false;
      limit = s.node + k;
      return true;
    }
  };

  /// How one instance is searched
  struct Setup {
    bool valuePerAlternative;
    unsigned int c_d;
    unsigned int a_d;
    unsigned int nogoods;
    /// Nodes between stops of the interrupted run
    unsigned long int every;
  };

  /// Cycle through every combination of the set-up, the stop interval apart
  Setup
  setup(unsigned int seed) {
    static const unsigned int d[] = {1, 2, 8};
    return Setup{((seed / 9) % 2) == 1, d[seed % 3], d[(seed / 3) % 3],
                 ((seed / 18) % 2) ? 128U : 0U, 1 + (seed % 5)};
  }

  std::string
  describe(const Setup& s) {
    std::ostringstream os;
    os << (s.valuePerAlternative ? "INT_VALUES_MIN" : "INT_VAL_MIN")
       << ", c_d " << s.c_d << ", a_d " << s.a_d << ", nogoods_limit " << s.nogoods;
    return os.str();
  }

  /// Outcome of one search
  struct Run {
    bool truth;
    std::string strategy;
    unsigned long int nodes;
    unsigned long int fails;
    /// Calls of next that returned because of the stop object
    unsigned long int stops;
  };

  Run
  search(const Instance& in, const Setup& s, Gecode::Search::Stop* stop) {
    Gecode::Search::Options o;
    o.clone = false;
    o.c_d = s.c_d;
    o.a_d = s.a_d;
    o.nogoods_limit = s.nogoods;
    o.stop = stop;
    std::unique_ptr<Gecode::Search::Engine>
      e(Gecode::Search::qdfs(new Model(in, s.valuePerAlternative), o));
    Run r{false, "", 0, 0, 0};
    std::unique_ptr<Gecode::Space> solved(e->next());
    while (!solved && e->stopped() && (r.stops < 100000)) {
      r.stops++;
      solved.reset(e->next());
    }
    r.truth = (solved != nullptr);
    if (solved) {
      std::ostringstream os;
      dynamic_cast<Model&>(*solved).printStrategy(os);
      r.strategy = os.str();
    }
    r.nodes = e->statistics().node;
    r.fails = e->statistics().fail;
    return r;
  }

  /// Totals over all instances
  struct Tally {
    unsigned int instances = 0;
    unsigned int truths = 0;
    unsigned int ranges = 0;
    unsigned long int stops = 0;
    unsigned int reported = 0;
  };

  /// Compare solver and oracle on instance \a seed; true when they agree
  bool
  agree(unsigned int seed, Tally& t, bool verbose) {
    Instance in = QcspOracle::randomInstance(seed);
    Setup s = setup(seed);
    bool truth = QcspOracle::Oracle(in).wins();
    Run plain = search(in, s, nullptr);
    EveryK every(s.every);
    Run cut = search(in, s, &every);
    std::string what;
    StrategyCheck::Report rep;
    if (plain.truth != truth)
      what = std::string("qdfs says ") + (plain.truth ? "true" : "false") +
        ", minimax " + (truth ? "true" : "false");
    else if (plain.stops != 0)
      what = "the search stopped without a stop object";
    if (what.empty() && plain.truth) {
      rep = StrategyCheck::check(in, plain.strategy, s.valuePerAlternative);
      if (!rep.loss.empty())
        what = "strategy: " + rep.loss;
    }
    if (what.empty() &&
        ((cut.truth != plain.truth) || (cut.strategy != plain.strategy) ||
         (cut.nodes != plain.nodes) || (cut.fails != plain.fails)))
      what = "stopped every " + std::to_string(s.every) + " nodes (" +
        std::to_string(cut.stops) + " stops): " + (cut.truth ? "true" : "false") +
        ", " + std::to_string(cut.nodes) + " nodes, " + std::to_string(cut.fails) +
        " failures, strategy\n" + cut.strategy + "against " +
        std::to_string(plain.nodes) + " nodes, " + std::to_string(plain.fails) +
        " failures";
    t.instances++;
    t.truths += truth ? 1 : 0;
    t.ranges += rep.ranges;
    t.stops += cut.stops;
    if (!verbose && what.empty())
      return true;
    std::string text = "seed " + std::to_string(seed) + " (" + describe(s) + "), " +
      (truth ? "true" : "false") + ":\n" + QcspOracle::toString(in) +
      (plain.truth ? "strategy:\n" + plain.strategy : std::string());
    if (verbose)
      std::cout << text;
    // Enough cases to diagnose from, without flooding the log
    if (!what.empty() && (++t.reported <= 10))
      ADD_FAILURE() << text << what;
    return what.empty();
  }

  TEST(Differential, QdfsAgreesWithMinimax) {
    Tally t;
    if (const char* only = std::getenv("DIFF_SEED")) {
      EXPECT_TRUE(agree(static_cast<unsigned int>(std::strtoul(only, nullptr, 10)), t, true));
      return;
    }
    const unsigned int n = 10000;
    unsigned int bad = 0;
    for (unsigned int seed = 0; seed < n; seed++)
      bad += agree(seed, t, false) ? 0 : 1;
    EXPECT_EQ(bad, 0U);
    // Both answers must come out, or the generator has degenerated
    EXPECT_GT(t.truths, 0U);
    EXPECT_LT(t.truths, t.instances);
    std::cout << "differential: " << t.instances << " instances, " << t.truths
              << " true, " << (t.instances - t.truths) << " false; "
              << t.ranges << " existential ranges in strategies; "
              << t.stops << " stops" << std::endl;
    RecordProperty("instances", static_cast<int>(t.instances));
    RecordProperty("true", static_cast<int>(t.truths));
  }

}
