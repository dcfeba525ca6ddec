/*
 * The block and expand recorders against the one-array recorder, on the
 * same searches: a tree recorded in blocks prints exactly as the whole
 * tree in one array, the two expand recorders print the same text, and
 * each strategy printed is replayed against its instance.
 *
 * The random QCSPs of the differential test have trees of one block.
 * Wide ones, with many universal variables and few constraints, have
 * trees of thousands of nodes over two blocks; ladders have small
 * searches over three blocks or more. In both, propagation fixes
 * variables at blocks' ends, so that paths step over them into the next
 * block. Prefixes beyond 2^31 nodes fall back to blocks; recorders
 * survive a reset of the search and unshared copies. The programs'
 * models are recorded in blocks too, nim-fibo from 16 matches on only so.
 */

#include <gtest/gtest.h>

#include <tavelin/qspace.hh>
#include <tavelin/search.hh>

#include "matrix-game/matrix-game.hh"
#include "nim-fibo/nim-fibo.hh"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include <unistd.h>

#include "support/qcsp-game.hh"
#include "support/nim-game.hh"
#include "support/qcsp-oracle.hh"
#include "support/recorder-expand.hh"
#include "support/strategy-check.hh"
#include "support/strategy-tree.hh"

namespace {

  using QcspOracle::Instance;
  using NimGame::fibonacci;
  using NimGame::nimGame;
  using Gecode::DynamicExpandStrategy;
  using Gecode::DynamicStrategy;
  using Gecode::StaticExpandStrategy;
  using Gecode::Strategy;

  /// The recorder a search runs with
  enum class Form {
    Static, Dynamic, StaticExpand, DynamicExpand,
    /// The space's own recorder, as the model's constructor finds it
    Own,
    /// The space's own recorder, with SF_EXPAND set before branching
    OwnExpand
  };

  bool
  expands(Form f) {
    return (f == Form::StaticExpand) || (f == Form::DynamicExpand) ||
      (f == Form::OwnExpand);
  }

  const char*
  formName(Form f) {
    switch (f) {
    case Form::Static: return "Strategy";
    case Form::Dynamic: return "DynamicStrategy";
    case Form::StaticExpand: return "StaticExpandStrategy";
    case Form::DynamicExpand: return "DynamicExpandStrategy";
    case Form::Own: return "the space's own recorder";
    default: return "the space's own recorder with SF_EXPAND";
    }
  }

  /// A value selection of the tests, and whether each of its choices assigns
  struct ValueSelection {
    const char* name;
    Gecode::IntValBranch (*make)(void);
    bool assigns;
  };

  const ValueSelection valueSelections[] = {
    {"INT_VAL_MIN", [] { return Gecode::INT_VAL_MIN(); }, false},
    {"INT_VALUES_MIN", [] { return Gecode::INT_VALUES_MIN(); }, true},
    {"INT_VAL_MAX", [] { return Gecode::INT_VAL_MAX(); }, false},
    {"INT_VAL_MED", [] { return Gecode::INT_VAL_MED(); }, false},
    {"INT_VAL_RND", [] { return Gecode::INT_VAL_RND(Gecode::Rnd(5U)); }, false},
    {"INT_VAL_SPLIT_MIN", [] { return Gecode::INT_VAL_SPLIT_MIN(); }, false},
    {"INT_VAL_SPLIT_MAX", [] { return Gecode::INT_VAL_SPLIT_MAX(); }, false},
    {"INT_VAL_RANGE_MIN", [] { return Gecode::INT_VAL_RANGE_MIN(); }, false},
    {"INT_VAL_RANGE_MAX", [] { return Gecode::INT_VAL_RANGE_MAX(); }, false},
    {"INT_VALUES_MAX", [] { return Gecode::INT_VALUES_MAX(); }, true}
  };

  /// A variable selection of the tests
  struct VarSelection {
    const char* name;
    Gecode::IntVarBranch (*make)(void);
  };

  const VarSelection varSelections[] = {
    {"INT_VAR_NONE", [] { return Gecode::INT_VAR_NONE(); }},
    {"INT_VAR_RND", [] { return Gecode::INT_VAR_RND(Gecode::Rnd(7U)); }},
    {"INT_VAR_DEGREE_MIN", [] { return Gecode::INT_VAR_DEGREE_MIN(); }},
    {"INT_VAR_DEGREE_MAX", [] { return Gecode::INT_VAR_DEGREE_MAX(); }},
    {"INT_VAR_AFC_MIN", [] { return Gecode::INT_VAR_AFC_MIN(); }},
    {"INT_VAR_AFC_MAX", [] { return Gecode::INT_VAR_AFC_MAX(); }},
    {"INT_VAR_ACTION_MIN", [] { return Gecode::INT_VAR_ACTION_MIN(); }},
    {"INT_VAR_ACTION_MAX", [] { return Gecode::INT_VAR_ACTION_MAX(); }},
    {"INT_VAR_CHB_MIN", [] { return Gecode::INT_VAR_CHB_MIN(); }},
    {"INT_VAR_CHB_MAX", [] { return Gecode::INT_VAR_CHB_MAX(); }},
    {"INT_VAR_MIN_MIN", [] { return Gecode::INT_VAR_MIN_MIN(); }},
    {"INT_VAR_MIN_MAX", [] { return Gecode::INT_VAR_MIN_MAX(); }},
    {"INT_VAR_MAX_MIN", [] { return Gecode::INT_VAR_MAX_MIN(); }},
    {"INT_VAR_MAX_MAX", [] { return Gecode::INT_VAR_MAX_MAX(); }},
    {"INT_VAR_SIZE_MIN", [] { return Gecode::INT_VAR_SIZE_MIN(); }},
    {"INT_VAR_SIZE_MAX", [] { return Gecode::INT_VAR_SIZE_MAX(); }},
    {"INT_VAR_DEGREE_SIZE_MIN", [] { return Gecode::INT_VAR_DEGREE_SIZE_MIN(); }},
    {"INT_VAR_DEGREE_SIZE_MAX", [] { return Gecode::INT_VAR_DEGREE_SIZE_MAX(); }},
    {"INT_VAR_AFC_SIZE_MIN", [] { return Gecode::INT_VAR_AFC_SIZE_MIN(); }},
    {"INT_VAR_AFC_SIZE_MAX", [] { return Gecode::INT_VAR_AFC_SIZE_MAX(); }},
    {"INT_VAR_ACTION_SIZE_MIN", [] { return Gecode::INT_VAR_ACTION_SIZE_MIN(); }},
    {"INT_VAR_ACTION_SIZE_MAX", [] { return Gecode::INT_VAR_ACTION_SIZE_MAX(); }},
    {"INT_VAR_CHB_SIZE_MIN", [] { return Gecode::INT_VAR_CHB_SIZE_MIN(); }},
    {"INT_VAR_CHB_SIZE_MAX", [] { return Gecode::INT_VAR_CHB_SIZE_MAX(); }},
    {"INT_VAR_REGRET_MIN_MIN", [] { return Gecode::INT_VAR_REGRET_MIN_MIN(); }},
    {"INT_VAR_REGRET_MIN_MAX", [] { return Gecode::INT_VAR_REGRET_MIN_MAX(); }},
    {"INT_VAR_REGRET_MAX_MIN", [] { return Gecode::INT_VAR_REGRET_MAX_MIN(); }},
    {"INT_VAR_REGRET_MAX_MAX", [] { return Gecode::INT_VAR_REGRET_MAX_MAX(); }}
  };

  /// How a model branches
  struct Shape {
    /// Value selection, from valueSelections (0 INT_VAL_MIN, 1 INT_VALUES_MIN)
    int values;
    /**
     * Every variable of the values 0 and 1 Boolean (channelled to an
     * integer one when a constraint holds it): one brancher per variable
     * under INT_VAR_NONE, else one branch call per run of one kind
     */
    bool mixed;
    /// Variable selection over each block, from varSelections (0 INT_VAR_NONE)
    int vars = 0;
  };

  /// Whether every choice of \a s assigns its variable
  bool
  assigns(const Shape& s) {
    return valueSelections[s.values].assigns;
  }

  std::string
  describe(const Shape& s) {
    return std::string(varSelections[s.vars].name) + ", " + valueSelections[s.values].name +
      (s.mixed ? ((s.vars == 0) ? ", Boolean variables, one brancher per variable"
                  : ", Boolean variables, one branch call per run of one kind") : "");
  }

  /// Let \a q record with \a f, before it branches
  void
  install(Gecode::QSpaceInfo& q, Form f) {
    Strategy* r = nullptr;
    switch (f) {
    case Form::Static: r = new Strategy(); break;
    case Form::Dynamic: r = new DynamicStrategy(); break;
    case Form::StaticExpand: r = new StaticExpandStrategy(); break;
    case Form::DynamicExpand: r = new DynamicExpandStrategy(); break;
    default: break;
    }
    if (r != nullptr) {
      delete q.sharedInfo->strategy;
      q.sharedInfo->strategy = r;
    }
    if (expands(f))
      q.strategyFlags |= Gecode::SF_EXPAND;
  }

  /// The instance as a model, recording with \a f
  class Model : public Gecode::Space, public Gecode::QSpaceInfo {
  public:
    Gecode::IntVarArray x;
    /// Whether clones share the information (else each gets its own recorder)
    bool shareOnCopy = true;
    Model(const Instance& in, const Shape& s, Form f)
      : x(*this, static_cast<int>(in.size())) {
      std::vector<bool> held(in.size(), false);
      for (const QcspOracle::Constraint& k : in.cons)
        for (int v : k.var)
          held[static_cast<size_t>(v)] = true;
      std::vector<Gecode::BoolVar> b(in.size());
      for (size_t i = 0; i < in.size(); i++) {
        int k = static_cast<int>(i);
        x[k] = Gecode::IntVar(*this, Gecode::IntSet(Gecode::IntArgs(in.dom[i])));
        if (s.mixed && (in.dom[i] == std::vector<int>{0, 1})) {
          b[i] = Gecode::BoolVar(*this, 0, 1);
          if (held[i])
            Gecode::channel(*this, b[i], x[k]);
        }
      }
      for (size_t i = 0; i < in.size(); i++)
        if (in.universal[i]) {
          if (b[i].varimp() != nullptr)
            declareUniversal(*this, b[i]);
          else
            declareUniversal(*this, x[static_cast<int>(i)]);
        }
      for (const QcspOracle::Constraint& k : in.cons) {
        Gecode::IntVarArgs y;
        for (int v : k.var)
          y << x[v];
        if (k.difference && (k.c == 0))
          Gecode::rel(*this, y[0], k.rel, y[1], k.ipl);
        else
          Gecode::linear(*this, Gecode::IntArgs(k.coef), y, k.rel, k.c, k.ipl);
      }
      install(*this, f);
      Gecode::IntValBranch vals = valueSelections[s.values].make();
      Gecode::IntVarBranch vars = varSelections[s.vars].make();
      if (!s.mixed) {
        branch(*this, Gecode::IntVarArgs(x), vars, vals);
        return;
      }
      if (s.vars == 0) {
        for (size_t i = 0; i < in.size(); i++)
          if (b[i].varimp() != nullptr)
            branch(*this, b[i], vars, vals);
          else
            branch(*this, x[static_cast<int>(i)], vars, vals);
        return;
      }
      // Blocks of one kind and one quantifier, so that the heuristic chooses in them
      for (size_t i = 0; i < in.size(); ) {
        bool boolean = (b[i].varimp() != nullptr);
        Gecode::BoolVarArgs bs;
        Gecode::IntVarArgs xs;
        for (; (i < in.size()) && ((b[i].varimp() != nullptr) == boolean); i++)
          if (boolean)
            bs << b[i];
          else
            xs << x[static_cast<int>(i)];
        if (boolean)
          branch(*this, bs, vars, vals);
        else
          branch(*this, xs, vars, vals);
      }
    }
    Model(Model& s)
      : Gecode::Space(s), Gecode::QSpaceInfo(*this, s.shareOnCopy, s),
        shareOnCopy(s.shareOnCopy) {
      x.update(*this, s.x);
    }
    Gecode::Space* copy(void) override {
      return new Model(*this);
    }
  };

  std::string
  text(const Gecode::QSpaceInfo& m) {
    std::ostringstream os;
    m.printStrategy(os);
    return os.str();
  }

  /// Reads the block state of a recorder in blocks
  class Blocks : public DynamicStrategy {
  public:
    /// Block slots taken at the peak, the first block not counted
    static long slots(const DynamicStrategy& s) {
      return static_cast<long>((s.*(&Blocks::blockTable)).size());
    }
    /// Tree size of the first block's range
    static long firstTree(const DynamicStrategy& s) {
      return s.*(&Blocks::treeSize);
    }
    /// Node count of the first block
    static long firstBlock(const DynamicStrategy& s) {
      return s.*(&Blocks::blockSize);
    }
  };

  /// What one search left
  struct Outcome {
    bool truth = false;
    std::string text;
    /// Flags of the solved space
    unsigned int flags = 0;
    /// Class of the recorder after the search, or none
    const std::type_info* type = nullptr;
    /// Block state of a recorder in blocks (-1: none)
    long slots = -1;
    long firstTree = -1;
    long firstBlock = -1;
    /// What the search wrote to the standard error stream
    std::string said;
    bool is(const std::type_info& t) const {
      return (type != nullptr) && (*type == t);
    }
  };

  Outcome
  outcome(const Gecode::Space* solved) {
    Outcome r;
    if (solved == nullptr)
      return r;
    const Gecode::QSpaceInfo& m = dynamic_cast<const Gecode::QSpaceInfo&>(*solved);
    r.truth = true;
    r.text = text(m);
    r.flags = m.strategyFlags;
    const Strategy* s = m.sharedInfo->strategy;
    if (s == nullptr)
      return r;
    r.type = &typeid(*s);
    if (const DynamicStrategy* d = dynamic_cast<const DynamicStrategy*>(s)) {
      r.slots = Blocks::slots(*d);
      r.firstTree = Blocks::firstTree(*d);
      r.firstBlock = Blocks::firstBlock(*d);
    }
    return r;
  }

  /// Holds what is written to std::cerr while it lives
  class Listen {
    std::ostringstream heard;
    std::streambuf* saved;
  public:
    Listen(void) : saved(std::cerr.rdbuf(heard.rdbuf())) {}
    ~Listen(void) { std::cerr.rdbuf(saved); }
    std::string said(void) const { return heard.str(); }
  };

  /// What a recorder says once when it drops its tree
  const std::string dropped = "Strategy notes out of order, the strategy is dropped.\n";

  /// Search the model \a m, which the engine takes over
  Outcome
  solve(Gecode::Space* m) {
    Gecode::Search::Options o;
    o.clone = false;
    Listen l;
    std::unique_ptr<Gecode::Search::Engine> e(Gecode::Search::qdfs(m, o));
    std::unique_ptr<Gecode::Space> solved(e->next());
    Outcome r = outcome(solved.get());
    r.said = l.said();
    return r;
  }

  Outcome
  solve(const Instance& in, const Shape& s, Form f) {
    return solve(new Model(in, s, f));
  }

  /// First line where \a a and \a b differ, for a readable failure
  std::string
  firstDifference(const std::string& a, const std::string& b) {
    std::istringstream sa(a), sb(b);
    std::string la, lb;
    for (int line = 1; ; line++) {
      bool ha = static_cast<bool>(std::getline(sa, la));
      bool hb = static_cast<bool>(std::getline(sb, lb));
      if (!ha && !hb)
        return "no line";
      if (!ha || !hb || (la != lb))
        return "line " + std::to_string(line) + ": \"" + (ha ? la : "<end>") +
          "\" against \"" + (hb ? lb : "<end>") + "\"";
    }
  }

  /// Block ranges after the recurrences of the block form, from the alternatives alone
  class Layout {
    std::vector<long long> alt;
    long long nodes(int from, int to, long long base) const {
      long long s = base;
      for (int i = to; i >= from; i--) {
        s = alt[static_cast<size_t>(i)] * (s + 1) + 1;
        if (s > INT_MAX)
          return static_cast<long long>(INT_MAX) + 1;
      }
      return s;
    }
  public:
    /// Last index of the first block's range (-1: a lone link pair)
    int firstEnd;
    long long firstTree;
    long long firstBlock;
    /// Nodes of the whole static tree, INT_MAX + 1 for any more
    long long whole;
    explicit Layout(const Instance& in) {
      for (size_t i = 0; i < in.size(); i++)
        alt.push_back(in.universal[i] ? static_cast<long long>(in.dom[i].size()) : 1);
      int n = static_cast<int>(alt.size());
      whole = nodes(0, n - 1, 0);
      firstEnd = n - 1;
      firstTree = firstBlock = whole;
      if (whole <= DynamicStrategy::maxBlockNodes)
        return;
      for (int k = n - 2; k >= 1; k--)
        if (nodes(0, k - 1, 2) <= DynamicStrategy::maxBlockNodes) {
          firstEnd = k - 1;
          firstTree = nodes(0, k - 1, 0);
          firstBlock = nodes(0, k - 1, 2);
          return;
        }
      firstEnd = -1;
      firstTree = 0;
      firstBlock = 2;
    }
    /// Last index of the range of a block opened for \a v (-1: none fits)
    int end(int v) const {
      int last = static_cast<int>(alt.size()) - 1;
      if (nodes(v, last, 0) <= DynamicStrategy::maxBlockNodes)
        return last;
      for (int w = last - 2; w >= v; w--)
        if (nodes(v, w, 2) <= DynamicStrategy::maxBlockNodes)
          return w;
      return -1;
    }
    /// Blocks on a path that passes every variable (0: a level fits none)
    int chain(void) const {
      int n = 1;
      for (int e = firstEnd; e < static_cast<int>(alt.size()) - 1; n++)
        if ((e = end(e + 1)) < 0)
          return 0;
      return n;
    }
  };

  /// Block boundaries that the paths of a choice tree cross
  struct Crossings {
    unsigned long int all = 0;
    /// Crossings where the path skipped the last variable of the block's range
    unsigned long int skipping = 0;
  };

  void
  cross(const Layout& l, const StrategyText::Variable* n, int above, int end,
        Crossings& c) {
    if (n->var > end) {
      c.all++;
      if (above < end)
        c.skipping++;
      end = l.end(n->var);
    }
    for (const StrategyText::Value& v : n->values)
      if (v.next)
        cross(l, v.next.get(), n->var, end, c);
  }

  /// Totals over a family of instances
  struct Tally {
    unsigned int instances = 0;
    unsigned int truths = 0;
    /// True instances whose DynamicStrategy opened blocks beyond the first
    unsigned int dynamicInBlocks = 0;
    /// The same for DynamicExpandStrategy
    unsigned int expandInBlocks = 0;
    Crossings crossed;
    unsigned long int openUniversals = 0;
    unsigned long int existentialRanges = 0;
    /// True instances whose Strategy, and whose StaticExpandStrategy, dropped the tree
    unsigned int choiceDrops = 0;
    unsigned int expandDrops = 0;
    /// True instances whose DynamicExpandStrategy kept a tree beyond its first block
    unsigned int expandKeptInBlocks = 0;
    unsigned int reported = 0;
  };

  /**
   * Search \a in with each of the four recorders and compare; true when
   * all agree. \a truth is the instance's value by minimax. The static
   * text is replayed by strategy-check.hh when \a replayStatic is set,
   * the expand text always. Under a variable heuristic a recorder may
   * drop its tree: then it has said so once and prints an empty line;
   * otherwise it says nothing.
   */
  bool
  agree(const std::string& label, const Instance& in, const Shape& s,
        bool truth, Tally& t, bool replayStatic = true) {
    const Form forms[] = {Form::Static, Form::Dynamic, Form::StaticExpand,
                          Form::DynamicExpand};
    const std::type_info* classes[] = {&typeid(Strategy), &typeid(DynamicStrategy),
                                       &typeid(StaticExpandStrategy),
                                       &typeid(DynamicExpandStrategy)};
    std::vector<Outcome> runs;
    std::string what;
    for (int i = 0; i < 4; i++) {
      runs.push_back(solve(in, s, forms[i]));
      const Outcome& r = runs.back();
      // Flags as set: the recorder installed must not have fallen back
      unsigned int flags = expands(forms[i]) ? 13U : 5U;
      if (!what.empty())
        continue;
      if (r.truth != truth)
        what = std::string("qdfs with ") + formName(forms[i]) + " says " +
          (r.truth ? "true" : "false") + ", minimax " + (truth ? "true" : "false");
      else if (r.truth && (!r.is(*classes[i]) || (r.flags != flags)))
        what = std::string(formName(forms[i])) + " left " +
          (r.type ? r.type->name() : "no recorder") + " under the flags " +
          std::to_string(r.flags);
      else if (!r.said.empty() && ((r.said != dropped) || (s.vars == 0)))
        what = std::string(formName(forms[i])) + " said \"" + r.said + "\"";
      else if (!r.said.empty() && r.truth && (r.text != "\n"))
        what = std::string(formName(forms[i])) + " dropped its tree, yet printed\n" + r.text;
    }
    const Outcome& st = runs[0];
    const Outcome& dy = runs[1];
    const Outcome& se = runs[2];
    const Outcome& de = runs[3];
    Layout layout(in);
    std::unique_ptr<StrategyText::Variable> tree;
    if (what.empty() && truth) {
      if (dy.text != st.text)
        what = "DynamicStrategy and Strategy differ at " + firstDifference(dy.text, st.text);
      else if (de.text != se.text)
        what = "DynamicExpandStrategy and StaticExpandStrategy differ at " +
          firstDifference(de.text, se.text);
      else if ((dy.firstTree != layout.firstTree) || (dy.firstBlock != layout.firstBlock) ||
               (de.firstTree != layout.firstTree) || (de.firstBlock != layout.firstBlock))
        what = "a first block of " + std::to_string(dy.firstTree) + " / " +
          std::to_string(dy.firstBlock) + " nodes, not " + std::to_string(layout.firstTree) +
          " / " + std::to_string(layout.firstBlock);
    }
    if (what.empty() && truth && st.said.empty()) {
      StrategyCheck::Report rep;
      if (replayStatic)
        rep = StrategyCheck::check(in, st.text, assigns(s));
      if (!rep.loss.empty())
        what = "Strategy: " + rep.loss;
      else
        tree = StrategyText::parse(st.text);
    }
    if (what.empty() && truth && se.said.empty()) {
      ExpandCheck::Report rep = ExpandCheck::check(in, se.text);
      if (!rep.loss.empty())
        what = "StaticExpandStrategy: " + rep.loss;
      t.openUniversals += rep.openUniversals;
      t.existentialRanges += rep.existentialRanges;
    }
    if (truth) {
      t.choiceDrops += st.said.empty() ? 0 : 1;
      t.expandDrops += se.said.empty() ? 0 : 1;
      t.expandKeptInBlocks += (de.said.empty() && (de.slots > 0)) ? 1 : 0;
    }
    t.instances++;
    if (tree) {
      t.truths++;
      t.dynamicInBlocks += (dy.slots > 0) ? 1 : 0;
      t.expandInBlocks += (de.slots > 0) ? 1 : 0;
      cross(layout, tree.get(), -1, layout.firstEnd, t.crossed);
    }
    if (what.empty())
      return true;
    // Enough cases to diagnose from, without flooding the log
    if (++t.reported <= 10) {
      std::string texts;
      if (st.text.size() + se.text.size() < 4000)
        texts = "strategy:\n" + st.text + "expand strategy:\n" + se.text;
      ADD_FAILURE() << label << " (" << describe(s) << "):\n"
                    << QcspOracle::toString(in) << texts << what;
    }
    return false;
  }

  /// A domain of \a size values out of -3..4, increasing
  std::vector<int>
  randomDomain(QcspOracle::Random& r, int size) {
    std::vector<int> d;
    while (static_cast<int>(d.size()) < size) {
      int v = r.in(-3, 4);
      if (std::find(d.begin(), d.end(), v) == d.end())
        d.push_back(v);
    }
    std::sort(d.begin(), d.end());
    return d;
  }

  /// A constraint over \a vars that holds at a random point of the domains
  QcspOracle::Constraint
  randomConstraint(QcspOracle::Random& r, const Instance& in, const std::vector<int>& vars) {
    static const Gecode::IntRelType rels[] = {
      Gecode::IRT_EQ, Gecode::IRT_NQ, Gecode::IRT_LE,
      Gecode::IRT_LQ, Gecode::IRT_GR, Gecode::IRT_GQ
    };
    QcspOracle::Constraint k;
    k.var = vars;
    k.difference = (vars.size() == 2) && (r(2) == 0);
    long long l = 0;
    for (size_t i = 0; i < vars.size(); i++) {
      int a = k.difference ? ((i == 0) ? 1 : -1) : (r(2) ? r.in(1, 2) : -r.in(1, 2));
      k.coef.push_back(a);
      const std::vector<int>& d = in.dom[static_cast<size_t>(vars[i])];
      l += static_cast<long long>(a) * d[static_cast<size_t>(r(static_cast<int>(d.size())))];
    }
    k.rel = rels[r(6)];
    switch (k.rel) {
    case Gecode::IRT_EQ: k.c = static_cast<int>(l); break;
    case Gecode::IRT_NQ: k.c = static_cast<int>(l) + r.in(-1, 1); break;
    case Gecode::IRT_LE: k.c = static_cast<int>(l) + r.in(1, 3); break;
    case Gecode::IRT_LQ: k.c = static_cast<int>(l) + r.in(0, 2); break;
    case Gecode::IRT_GR: k.c = static_cast<int>(l) - r.in(1, 3); break;
    default: k.c = static_cast<int>(l) - r.in(0, 2); break;
    }
    k.ipl = r(2) ? Gecode::IPL_DOM : Gecode::IPL_DEF;
    return k;
  }

  /**
   * A wide instance: 10 to 16 variables, about half of them universal
   * with 2 to 4 values, existential ones with 1 to 4 values, and 2 to 4
   * constraints over two or three variables. The first one ties the last
   * existential variable to the universal one before it, so that the
   * search mostly goes down to there; each other one ends with an
   * existential variable. The whole static tree has 4096 to 60000 nodes.
   *
   * With \a pinned, the variable at the end of the first block's range is
   * existential and equal to an earlier variable plus a constant:
   * propagation fixes it, and the paths step over it into the next block.
   * Redrawn while false, but for one in eight.
   */
  Instance
  wideInstance(uint64_t seed, bool pinned) {
    QcspOracle::Random r(seed);
    while (true) {
      Instance in;
      int n = r.in(10, 16);
      for (int i = 0; i < n; i++) {
        bool u = (r(2) == 0);
        in.universal.push_back(u);
        in.dom.push_back(randomDomain(r, u ? r.in(2, 4) : r.in(1, 4)));
      }
      Layout l(in);
      int w = l.firstEnd;
      // Each variable made existential there can only move the range's end on
      for (int tries = 0; pinned && (w > 0) && in.universal[static_cast<size_t>(w)] &&
             (tries < 4); tries++) {
        in.universal[static_cast<size_t>(w)] = false;
        l = Layout(in);
        w = l.firstEnd;
      }
      if ((l.whole < 4096) || (l.whole > 60000) ||
          (pinned && ((w < 1) || in.universal[static_cast<size_t>(w)])))
        continue;
      if (pinned) {
        int j = r(w);
        QcspOracle::Constraint k;
        k.var = {w, j};
        k.coef = {1, -1};
        k.rel = Gecode::IRT_EQ;
        k.c = r.in(-1, 1);
        k.ipl = r(2) ? Gecode::IPL_DOM : Gecode::IPL_DEF;
        k.difference = true;
        in.dom[static_cast<size_t>(w)].clear();
        for (int v : in.dom[static_cast<size_t>(j)])
          in.dom[static_cast<size_t>(w)].push_back(v + k.c);
        in.cons.push_back(k);
      }
      /*
       * The last existential variable, mostly different from the universal
       * one just before it: the search goes down to there on every path.
       */
      int late = n - 1;
      while ((late > 0) && in.universal[static_cast<size_t>(late)])
        late--;
      int u = late - 1;
      while ((u >= 0) && !in.universal[static_cast<size_t>(u)])
        u--;
      if (u < 0)
        continue;
      QcspOracle::Constraint k = randomConstraint(r, in, {late, u});
      if (r(4) != 0) {
        k.coef = {1, -1};
        k.rel = Gecode::IRT_NQ;
        k.difference = true;
      }
      in.cons.push_back(k);
      // The latest variable of each other constraint is existential: it can answer
      int m = r.in(1, 3);
      for (int c = 0; c < m; c++) {
        std::vector<int> vars;
        // No more variables than there are up to the last existential one
        int arity = std::min(r.in(2, 3), late + 1);
        while (static_cast<int>(vars.size()) < arity) {
          int v = r(late + 1);
          if (std::find(vars.begin(), vars.end(), v) == vars.end())
            vars.push_back(v);
        }
        int top = *std::max_element(vars.begin(), vars.end());
        if (in.universal[static_cast<size_t>(top)])
          continue;
        in.cons.push_back(randomConstraint(r, in, vars));
      }
      if (QcspOracle::Oracle(in).wins() || (r(8) == 0))
        return in;
    }
  }

  /**
   * A ladder: 6 to 11 rungs, each a universal variable u with 2 to 4
   * values from 0 to 4, then an existential flag z of 0 and 1, tied by
   *   z >= z', u - 4 z <= 0, z - z' - u <= 0
   * to the flag z' of the rung before (none for the first). The flags are
   * never chosen: propagation sets each one to whether some rung so far
   * is above 0, so every path steps over them. Once a rung is above 0,
   * every flag after it is 1, every constraint is decided and the node
   * is solved; only the path of zeros goes down the whole prefix. The
   * static tree spans three blocks or more, yet the search stays small,
   * and each later solution follows the path of the first one across
   * block boundaries. Some rungs are followed by a free existential
   * variable, which moves the blocks' ends. No rung takes just 0 and 1:
   * as a Boolean variable it would keep its channel alive until it is
   * set, and so the nodes after a rung above 0 open.
   */
  Instance
  ladderInstance(uint64_t seed) {
    QcspOracle::Random r(seed);
    while (true) {
      Instance in;
      auto constraint = [&in, &r](std::vector<int> coef, std::vector<int> var,
                                  Gecode::IntRelType rel) {
        QcspOracle::Constraint k;
        k.coef = coef;
        k.var = var;
        k.rel = rel;
        k.c = 0;
        k.ipl = r(2) ? Gecode::IPL_DOM : Gecode::IPL_DEF;
        k.difference = (var.size() == 2) && (coef[0] == 1) && (coef[1] == -1);
        in.cons.push_back(k);
      };
      int rungs = r.in(6, 11);
      int flag = -1;
      for (int i = 0; i < rungs; i++) {
        int u = static_cast<int>(in.size());
        std::vector<int> d{0};
        for (int v : randomDomain(r, r.in(2, 4)))
          if ((v > 0) && (d.size() < 4))
            d.push_back(v);
        if ((d.size() < 2) || (d == std::vector<int>{0, 1}))
          d.push_back(r.in(2, 4));
        in.dom.push_back(d);
        in.universal.push_back(true);
        in.dom.push_back({0, 1});
        in.universal.push_back(false);
        int z = u + 1;
        constraint({1, -4}, {u, z}, Gecode::IRT_LQ);
        if (flag >= 0) {
          constraint({1, -1}, {z, flag}, Gecode::IRT_GQ);
          constraint({1, -1, -1}, {z, flag, u}, Gecode::IRT_LQ);
        } else {
          constraint({1, -1}, {z, u}, Gecode::IRT_LQ);
        }
        flag = z;
        if (r(3) == 0) {
          in.dom.push_back(randomDomain(r, r.in(1, 3)));
          in.universal.push_back(false);
        }
      }
      Layout l(in);
      if ((l.chain() >= 3) && (l.whole <= 1000000))
        return in;
    }
  }

  /// \a in followed by 16 universal variables of four values that no constraint holds
  Instance
  withTail(Instance in) {
    for (int i = 0; i < 16; i++) {
      in.dom.push_back({0, 1, 2, 3});
      in.universal.push_back(true);
    }
    return in;
  }

  /// INT_VAL_MIN (false) or INT_VALUES_MIN (true)
  class Recorders : public ::testing::TestWithParam<bool> {};

  TEST_P(Recorders, AgreeOnRandomInstances) {
    Tally t;
    unsigned int bad = 0;
    for (unsigned int seed = 0; seed < 3000; seed++) {
      Instance in = QcspOracle::randomInstance(seed);
      bool truth = QcspOracle::Oracle(in).wins();
      bad += agree("seed " + std::to_string(seed), in, Shape{GetParam(), (seed % 2) == 1},
                   truth, t) ? 0 : 1;
    }
    EXPECT_EQ(bad, 0U);
    EXPECT_GT(t.truths, t.instances / 4);
    // The shapes that only expand texts have must come up
    EXPECT_GT(t.openUniversals, 0U);
    EXPECT_GT(t.existentialRanges, 0U);
    std::cout << "random: " << t.instances << " instances, " << t.truths << " true; "
              << t.openUniversals << " open universal ranges and "
              << t.existentialRanges << " existential ranges in expand texts" << std::endl;
  }

  TEST_P(Recorders, AgreeOnWideInstancesInBlocks) {
    Tally t;
    unsigned int bad = 0;
    for (unsigned int seed = 0; seed < 40; seed++) {
      Instance in = wideInstance(seed, (seed % 3) == 0);
      bool truth = QcspOracle::Oracle(in).wins();
      bad += agree("wide seed " + std::to_string(seed), in, Shape{GetParam(), (seed % 2) == 1},
                   truth, t) ? 0 : 1;
    }
    EXPECT_EQ(bad, 0U);
    EXPECT_GT(t.truths, t.instances / 2);
    // Every expand path passes all variables, so beyond the first block
    EXPECT_EQ(t.expandInBlocks, t.truths);
    EXPECT_GT(t.dynamicInBlocks, t.truths / 2);
    EXPECT_GT(t.crossed.skipping, 0U);
    std::cout << "wide: " << t.instances << " instances, " << t.truths << " true, "
              << t.dynamicInBlocks << " of them recorded in several blocks; "
              << t.crossed.all << " block boundaries crossed, " << t.crossed.skipping
              << " of them past a variable fixed by propagation" << std::endl;
  }

  TEST_P(Recorders, AgreeOnLaddersAcrossBlocks) {
    Tally t;
    unsigned int bad = 0;
    for (unsigned int seed = 0; seed < 40; seed++) {
      Instance in = ladderInstance(seed);
      // Replaying a node solved at a rung takes every value of the rungs after it
      bad += agree("ladder seed " + std::to_string(seed), in, Shape{GetParam(), (seed % 2) == 1},
                   true, t, false) ? 0 : 1;
    }
    EXPECT_EQ(bad, 0U);
    EXPECT_EQ(t.dynamicInBlocks, t.instances);
    EXPECT_EQ(t.expandInBlocks, t.instances);
    EXPECT_GT(t.crossed.skipping, 0U);
  }

  INSTANTIATE_TEST_SUITE_P(Branching, Recorders, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& i) {
      return std::string(i.param ? "IntValuesMin" : "IntValMin");
    });

  /// A model written by hand over the variables of an instance, which judges its texts
  class Written : public Gecode::Space, public Gecode::QSpaceInfo {
  public:
    Gecode::IntVarArray x;
    Written(const Instance& in, void (*post)(Written&), Form f)
      : x(*this, static_cast<int>(in.size())) {
      for (size_t i = 0; i < in.size(); i++)
        x[static_cast<int>(i)] = Gecode::IntVar(*this, Gecode::IntSet(Gecode::IntArgs(in.dom[i])));
      install(*this, f);
      for (size_t i = 0; i < in.size(); i++)
        if (in.universal[i])
          declareUniversal(*this, x[static_cast<int>(i)]);
      post(*this);
    }
    Written(Written& s) : Gecode::Space(s), Gecode::QSpaceInfo(*this, s) {
      x.update(*this, s.x);
    }
    Gecode::Space* copy(void) override {
      return new Written(*this);
    }
  };

  /// x[a] - x[b] rel c, as the checkers read it; under x[g] = gc when \a g is set
  QcspOracle::Constraint
  difference(int a, int b, Gecode::IntRelType rel, int c, int g = -1, int gc = 0) {
    QcspOracle::Constraint k;
    k.coef = {1, -1};
    k.var = {a, b};
    k.rel = rel;
    k.c = c;
    k.ipl = Gecode::IPL_DEF;
    k.difference = true;
    if (g >= 0) {
      k.difference = false;
      k.guard = 2;
      k.var.push_back(g);
      k.coef.push_back(0);
      k.guardRel = Gecode::IRT_EQ;
      k.guardC = gc;
    }
    return k;
  }

  struct WrittenCase {
    const char* name;
    Instance in;
    void (*post)(Written&);
    /// Whether a recorder may drop its tree
    bool mayDrop;
  };

  void PrintTo(const WrittenCase& t, std::ostream* os) { *os << t.name; }

  class WrittenModels : public ::testing::TestWithParam<WrittenCase> {};

  /*
   * Each recorder's text wins the game, or the recorder has dropped its
   * tree, said so once and prints an empty line.
   */
  TEST_P(WrittenModels, PrintOnlyWinningTexts) {
    const WrittenCase& t = GetParam();
    ASSERT_TRUE(QcspOracle::Oracle(t.in).wins());
    for (Form f : {Form::Static, Form::Dynamic, Form::StaticExpand, Form::DynamicExpand}) {
      SCOPED_TRACE(formName(f));
      Outcome r = solve(new Written(t.in, t.post, f));
      ASSERT_TRUE(r.truth);
      if (t.mayDrop && (r.said == dropped)) {
        EXPECT_EQ(r.text, "\n");
        continue;
      }
      EXPECT_EQ(r.said, "");
      EXPECT_EQ(expands(f) ? ExpandCheck::check(t.in, r.text).loss
                : StrategyCheck::check(t.in, r.text, false).loss, "") << r.text;
    }
  }

  INSTANTIATE_TEST_SUITE_P(Cases, WrittenModels, ::testing::Values(
    /*
     * The search splits x2 and x3 by turns: the solutions come back to
     * values of x2 after others that follow them in the tree.
     */
    WrittenCase{"BlockSplitByTurns",
                Instance{{{0, 4, 5}, {4, 6}, {-3, -1, 0, 2}, {5, 6, 7}, {-3, -2, 2}},
                         {false, false, true, true, false},
                         {difference(3, 2, Gecode::IRT_NQ, 0), difference(3, 4, Gecode::IRT_NQ, 0),
                          difference(2, 4, Gecode::IRT_NQ, 0)}},
                [](Written& m) {
                  Gecode::distinct(m, Gecode::IntVarArgs({m.x[3], m.x[2], m.x[4]}));
                  m.branch(m, Gecode::IntVarArgs({m.x[0], m.x[1], m.x[2], m.x[3]}),
                           Gecode::INT_VAR_SIZE_MAX(), Gecode::INT_VAL_RANGE_MAX());
                  m.branch(m, m.x[4], Gecode::INT_VAR_NONE(), Gecode::INT_VAL_MIN());
                }, true},
    /*
     * Forbidden: u = 1, w = 0, z = 1. Under w = 0, u = 1 and then u != 1
     * give the children 1 and [0,2] of u (this one solved with u left
     * open at 0 and 2); w = 1 is solved with u open at all of 0..2, in the
     * same bounds. Following the child [0,2] there would leave w = 1
     * unanswered after u = 1, which the first child takes.
     */
    WrittenCase{"OpenUniversalInTheBoundsOfTwoChildren",
                Instance{{{0, 1, 2}, {0, 1}, {0, 1}}, {true, true, false},
                         {difference(1, 2, Gecode::IRT_GQ, 0, 0, 1)}},
                [](Written& m) {
                  Gecode::count(m, m.x, Gecode::IntArgs({1, 0, 1}), Gecode::IRT_LQ, 2);
                  m.branch(m, Gecode::IntVarArgs({m.x[0], m.x[1]}),
                           Gecode::INT_VAR_SIZE_MIN(), Gecode::INT_VAL_MED());
                  m.branch(m, m.x[2], Gecode::INT_VAR_NONE(), Gecode::INT_VAL_MAX());
                }, true},
    // u = 1, then u != 1 solved open: the children 1 and [0,2] overlap, rightly
    WrittenCase{"ChildAfterMedianHoldsItsBounds",
                Instance{{{0, 1, 2}, {0, 1}}, {true, false},
                         {difference(1, 1, Gecode::IRT_LQ, 0, 0, 1)}},
                [](Written& m) {
                  Gecode::count(m, m.x, Gecode::IntArgs({1, 1}), Gecode::IRT_LQ, 1);
                  m.branch(m, m.x, Gecode::INT_VAR_NONE(), Gecode::INT_VAL_MED());
                }, false}),
    [](const ::testing::TestParamInfo<WrittenCase>& i) { return i.param.name; });

  const int varSelectionCount = static_cast<int>(sizeof(varSelections) / sizeof(varSelections[0]));
  const int valueSelectionCount =
    static_cast<int>(sizeof(valueSelections) / sizeof(valueSelections[0]));

  /// Instance \a k's shape: every value selection, integer or Boolean blocks, every variable selection
  Shape
  heuristicShape(unsigned int k) {
    unsigned int vals = static_cast<unsigned int>(valueSelectionCount);
    return Shape{static_cast<int>(k % vals), ((k / vals) % 2) == 1,
                 static_cast<int>((k / (2 * vals)) % static_cast<unsigned int>(varSelectionCount))};
  }

  /*
   * A variable heuristic over a block branches the block's variables in
   * another order than their indices, even interleaved. Each text that a
   * recorder prints must win; one that cannot record the search drops its
   * tree and says so (and under INT_VAR_NONE none may drop).
   */
  TEST(RecordersUnderHeuristics, PrintOnlyWinningTexts) {
    Tally t;
    unsigned int bad = 0, truths = 0;
    for (unsigned int k = 0; k < 5600; k++) {
      unsigned int seed = 200000 + k;
      Instance in = QcspOracle::randomInstance(seed);
      bool truth = QcspOracle::Oracle(in).wins();
      Shape s = heuristicShape(k);
      truths += truth ? 1 : 0;
      bad += agree("seed " + std::to_string(seed), in, s, truth, t) ? 0 : 1;
    }
    EXPECT_EQ(bad, 0U);
    // Heuristics must both keep texts to check and meet searches that cannot be recorded
    EXPECT_GT(t.truths, truths / 2);
    EXPECT_GT(t.choiceDrops, 0U);
    EXPECT_GT(t.expandDrops, 0U);
    std::cout << "heuristics: " << t.instances << " instances, " << truths << " true; trees dropped by "
              << t.choiceDrops << " choice and " << t.expandDrops << " expand recorders" << std::endl;
  }

  /*
   * Wide instances under heuristics: trees over two blocks, whose
   * subtrees the block forms keep and discard as solutions come.
   */
  TEST(RecordersUnderHeuristics, WideInstancesInBlocks) {
    Tally t;
    unsigned int bad = 0;
    for (unsigned int seed = 0; seed < 60; seed++) {
      Instance in = wideInstance(1000 + seed, (seed % 3) == 0);
      bool truth = QcspOracle::Oracle(in).wins();
      Shape s{static_cast<int>(seed % valueSelectionCount), ((seed / 2) % 2) == 1,
              1 + static_cast<int>(seed % (varSelectionCount - 1))};
      bad += agree("wide seed " + std::to_string(1000 + seed), in, s, truth, t) ? 0 : 1;
    }
    EXPECT_EQ(bad, 0U);
    EXPECT_GT(t.expandKeptInBlocks, 0U);
    EXPECT_GT(t.dynamicInBlocks, 0U);
    std::cout << "wide under heuristics: " << t.instances << " instances; "
              << t.expandKeptInBlocks << " expand trees kept in blocks, "
              << t.dynamicInBlocks << " choice trees; trees dropped by " << t.choiceDrops
              << " choice and " << t.expandDrops << " expand recorders" << std::endl;
  }

  /*
   * A prefix whose static tree exceeds 2^31 nodes: the space's own
   * recorder, and a static expand recorder, fall back to blocks. The
   * tail that makes it so is never branched on, so without SF_EXPAND the
   * text is the static one of the instance without the tail.
   */
  TEST(RecorderFallback, PrefixBeyondThirtyTwoBitsGoesToBlocks) {
    unsigned int checked = 0;
    for (unsigned int seed = 0; checked < 20; seed++) {
      Instance in = QcspOracle::randomInstance(seed);
      Shape s{(seed % 2) == 1, (seed % 4) >= 2};
      Outcome plain = solve(in, s, Form::Static);
      if (!plain.truth)
        continue;
      checked++;
      Instance wide = withTail(in);
      SCOPED_TRACE("seed " + std::to_string(seed) + ":\n" + QcspOracle::toString(in));
      ASSERT_GT(Layout(wide).whole, INT_MAX);
      Outcome own = solve(wide, s, Form::Own);
      Outcome ownExpand = solve(wide, s, Form::OwnExpand);
      Outcome staticExpand = solve(wide, s, Form::StaticExpand);
      Outcome blocks = solve(wide, s, Form::DynamicExpand);
      ASSERT_TRUE(own.truth && ownExpand.truth && staticExpand.truth && blocks.truth);
      EXPECT_EQ(own.flags, 7U);
      EXPECT_TRUE(own.is(typeid(DynamicStrategy)));
      EXPECT_EQ(own.text, plain.text);
      for (const Outcome* o : {&ownExpand, &staticExpand}) {
        EXPECT_EQ(o->flags, 15U);
        EXPECT_TRUE(o->is(typeid(DynamicExpandStrategy)));
        EXPECT_EQ(o->text, blocks.text);
      }
      EXPECT_EQ(blocks.flags, 13U);
      EXPECT_GT(blocks.slots, 0);
      EXPECT_EQ(ExpandCheck::check(wide, blocks.text).loss, "");
    }
  }

  /// Stops the search once, at its \a k-th node
  class StopOnce : public Gecode::Search::Stop {
    unsigned long int k;
    bool done = false;
  public:
    explicit StopOnce(unsigned long int k0) : k(k0) {}
    bool stop(const Gecode::Search::Statistics& s, const Gecode::Search::Options&) override {
      if (done || (s.node < k))
        return false;
      done = true;
      return true;
    }
  };

  /*
   * A search stopped half-way and reset to its root, as a restart does,
   * records the tree afresh: blocks on the path of the stopped search are
   * released, the first block is reused.
   */
  TEST(RecorderReset, ResetSearchRecordsTheSameTree) {
    unsigned int reset = 0;
    for (unsigned int seed = 0; seed < 20; seed++) {
      Instance in = wideInstance(seed, (seed % 3) == 0);
      Shape shape{(seed % 2) == 1, false};
      for (Form f : {Form::Static, Form::Dynamic, Form::StaticExpand, Form::DynamicExpand}) {
        SCOPED_TRACE("wide seed " + std::to_string(seed) + ", " + formName(f));
        Gecode::Search::Options o;
        o.clone = false;
        std::unique_ptr<Gecode::Search::Engine> plain(Gecode::Search::qdfs(new Model(in, shape, f), o));
        std::unique_ptr<Gecode::Space> solved(plain->next());
        if (!solved)
          continue;
        std::string recorded = text(dynamic_cast<Model&>(*solved));
        std::unique_ptr<Model> root(new Model(in, shape, f));
        ASSERT_NE(root->status(), Gecode::SS_FAILED);
        StopOnce stop(plain->statistics().node / 2);
        o.clone = true;
        o.stop = &stop;
        std::unique_ptr<Gecode::Search::Engine> e(Gecode::Search::qdfs(root.get(), o));
        std::unique_ptr<Gecode::Space> early(e->next());
        ASSERT_EQ(early, nullptr);
        ASSERT_TRUE(e->stopped());
        e->reset(root->clone());
        std::unique_ptr<Gecode::Space> again(e->next());
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(text(dynamic_cast<Model&>(*again)), recorded)
          << firstDifference(text(dynamic_cast<Model&>(*again)), recorded);
        reset++;
      }
    }
    EXPECT_GT(reset, 0U);
  }

  /*
   * A solved space copied without sharing after the search has opened
   * blocks: each copy owns its recorder and every block of it, so that
   * resetting or destroying one leaves the others printing the same. A
   * root copied so before the search takes the registration along.
   */
  TEST(RecorderCopy, UnsharedCopyOwnsItsBlocks) {
    Instance in;
    unsigned int seed = 0;
    while (true) {
      in = wideInstance(seed++, true);
      if (solve(in, Shape{true, false}, Form::Dynamic).slots > 0)
        break;
    }
    for (Form f : {Form::Static, Form::Dynamic, Form::StaticExpand, Form::DynamicExpand}) {
      SCOPED_TRACE(formName(f));
      Gecode::Search::Options o;
      o.clone = false;
      std::unique_ptr<Gecode::Search::Engine>
        e(Gecode::Search::qdfs(new Model(in, Shape{true, false}, f), o));
      std::unique_ptr<Model> solved(dynamic_cast<Model*>(e->next()));
      ASSERT_NE(solved, nullptr);
      std::string recorded = text(*solved);
      if ((f == Form::Dynamic) || (f == Form::DynamicExpand)) {
        const DynamicStrategy& d = dynamic_cast<const DynamicStrategy&>(*solved->sharedInfo->strategy);
        EXPECT_GT(Blocks::slots(d), 0);
      }
      solved->shareOnCopy = false;
      std::unique_ptr<Model> reset(static_cast<Model*>(solved->clone()));
      std::unique_ptr<Model> kept(static_cast<Model*>(solved->clone()));
      ASSERT_NE(reset->sharedInfo->strategy, solved->sharedInfo->strategy);
      EXPECT_EQ(typeid(*reset->sharedInfo->strategy), typeid(*solved->sharedInfo->strategy));
      EXPECT_EQ(text(*reset), recorded);
      // A reset of the copy releases blocks of its own only
      reset->sharedInfo->strategy->strategyReset();
      EXPECT_EQ(text(*reset), "\n");
      EXPECT_EQ(text(*solved), recorded);
      reset.reset();
      EXPECT_EQ(text(*solved), recorded);
      // The last copy outlives the source and the engine
      solved.reset();
      e.reset();
      EXPECT_EQ(text(*kept), recorded);
      // A copy of the root, made before any storage, records alike
      std::unique_ptr<Model> root(new Model(in, Shape{true, false}, f));
      root->shareOnCopy = false;
      ASSERT_NE(root->status(), Gecode::SS_FAILED);
      Model* copy = static_cast<Model*>(root->clone());
      // The search's own clones share the copy's information again
      copy->shareOnCopy = true;
      EXPECT_EQ(solve(copy).text, recorded);
      EXPECT_EQ(text(*root), "\n");
    }
  }

  /// Keeps the programs' talk off the test's output
  class Quiet {
    std::ostringstream sink;
    std::streambuf* saved;
  public:
    Quiet(void) : saved(std::cout.rdbuf(sink.rdbuf())) {}
    ~Quiet(void) { std::cout.rdbuf(saved); }
  };

  /// Search a program's model \a m, recorded in blocks with \a inBlocks
  template<class M>
  Outcome
  solveProgram(M* m, bool inBlocks) {
    if (inBlocks) {
      // The registration moves over, as in the fallback
      Strategy* s = m->sharedInfo->strategy;
      m->sharedInfo->strategy = new DynamicStrategy(*s);
      delete s;
    }
    return solve(m);
  }

  /// A random board of side 2^d, drawn from \a seed, in a file; 6 to 8 cells in 10 are wins
  std::string
  boardFile(int d, unsigned int seed) {
    QcspOracle::Random r(seed);
    int m = 1 << d;
    int ones = r.in(6, 8);
    // Runs of the test in other build directories may overlap
    std::string name = ::testing::TempDir() + "recorder-board-" +
      std::to_string(::getpid()) + "-" + std::to_string(d) + "-" + std::to_string(seed) + ".txt";
    std::ofstream out(name);
    for (int i = 0; i < m * m; i++)
      out << ((r(10) < ones) ? 1 : 0) << ((i % m == m - 1) ? "\n" : " ");
    return name;
  }

  TEST(ProgramModels, MatrixGameDynamicPrintsAsStatic) {
    unsigned int truths = 0;
    for (int d = 2; d <= 6; d++)
      for (unsigned int seed = 0; seed < 6; seed++) {
        SCOPED_TRACE("depth " + std::to_string(d) + ", board " + std::to_string(seed));
        std::string file = boardFile(d, seed);
        MatrixGameOptions opt("QCSP Matrix-Game", d, false);
        opt._file.value(file.c_str());
        opt.readBoard();
        Outcome st, dy;
        {
          Quiet q;
          st = solveProgram(new QCSPMatrixGame(opt), false);
          dy = solveProgram(new QCSPMatrixGame(opt), true);
        }
        std::remove(file.c_str());
        ASSERT_EQ(dy.truth, st.truth);
        if (!st.truth)
          continue;
        truths++;
        EXPECT_TRUE(st.is(typeid(Strategy)));
        EXPECT_TRUE(dy.is(typeid(DynamicStrategy)));
        EXPECT_EQ(dy.text, st.text) << firstDifference(dy.text, st.text);
      }
    EXPECT_GT(truths, 0U);
  }

  TEST(ProgramModels, NimFiboDynamicPrintsAsStatic) {
    for (int N = 5; N <= 15; N++) {
      SCOPED_TRACE("N = " + std::to_string(N));
      NimFiboOptions opt("QCSP Nim-Fibo", N);
      Outcome st, dy;
      {
        Quiet q;
        st = solveProgram(new QCSPNimFibo(opt), false);
        dy = solveProgram(new QCSPNimFibo(opt), true);
      }
      ASSERT_EQ(st.truth, !fibonacci(N));
      ASSERT_EQ(dy.truth, st.truth);
      if (!st.truth)
        continue;
      EXPECT_TRUE(st.is(typeid(Strategy)));
      EXPECT_TRUE(dy.is(typeid(DynamicStrategy)));
      EXPECT_EQ(dy.text, st.text) << firstDifference(dy.text, st.text);
      // The static tree outgrows one block from 8 matches on (8 itself is lost)
      EXPECT_EQ(dy.slots > 0, N > 8);
      EXPECT_EQ(QcspGame::checkStrategy(nimGame(N), st.text), "");
    }
  }

  // From 16 matches on no static tree can be had: the default flags fall back
  TEST(ProgramModels, NimFiboBeyondTheStaticTreeFallsBack) {
    for (int N = 16; N <= 20; N++) {
      SCOPED_TRACE("N = " + std::to_string(N));
      NimFiboOptions opt("QCSP Nim-Fibo", N);
      Outcome own, dy;
      {
        Quiet q;
        own = solveProgram(new QCSPNimFibo(opt), false);
        dy = solveProgram(new QCSPNimFibo(opt), true);
      }
      ASSERT_TRUE(own.truth);
      ASSERT_TRUE(dy.truth);
      EXPECT_EQ(own.flags, 7U);
      EXPECT_TRUE(own.is(typeid(DynamicStrategy)));
      EXPECT_GT(own.slots, 0);
      EXPECT_EQ(dy.flags, 5U);
      EXPECT_EQ(own.text, dy.text) << firstDifference(own.text, dy.text);
      EXPECT_EQ(QcspGame::checkStrategy(nimGame(N), own.text), "");
    }
  }

}
