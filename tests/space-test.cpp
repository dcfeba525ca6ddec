/*
 * Checks how branch calls on a quantified space become branchers, table entries and recorder
 * registrations, and what clones take over from their source. A test builds a Model, branches
 * through its quantified part and compares the table with the expected runs of equal quantifiers.
 * Where printing or recording matters, descend then follows alternative 0 to the bottom, while
 * print functions append to the file-wide list printed and a Spy keeps the choices noted. That
 * list outlives a test, so it is cleared before a descent whose records are compared.
 */
#include <tavelin/qspace.hh>
#include <tavelin/space/bool-branch.hh>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

using namespace Gecode;

namespace Gecode {
  // Found by argument-dependent lookup from the comparisons of tables
  inline bool
  operator ==(const BrancherInfo& a, const BrancherInfo& b) {
    return (a.quantifier == b.quantifier) && (a.offset == b.offset) && (a.size == b.size);
  }
  // Lets GoogleTest show a table entry readably when a comparison fails: the entry {1, 3, 2}
  // appears as (1,3,2).
  inline std::ostream&
  operator <<(std::ostream& os, const BrancherInfo& b) {
    return os << "(" << b.quantifier << "," << b.offset << "," << b.size << ")";
  }
}

namespace {

  /// Integer and Boolean variables; copies share the information unless told not to
  class Model : public Space, public QSpaceInfo {
  public:
    IntVarArray x;
    BoolVarArray b;
    // Read from the source during copying, so it must be set on the source before cloned() is
    // called. The copy inherits the setting for its own clones.
    bool shareOnCopy = true;
    Model(int n, int lo, int hi, int nb = 0)
      : x(*this, n, lo, hi), b(*this, nb, 0, 1) {}
    // The flag of the source decides whether the new quantified part refers to the same shared
    // object or gets its own. Both arrays must be updated here, or the clone would keep referring
    // to variables of the source.
    Model(Model& s)
      : Space(s), QSpaceInfo(*this, s.shareOnCopy, s), shareOnCopy(s.shareOnCopy) {
      x.update(*this, s.x);
      b.update(*this, s.b);
    }
    Space* copy(void) { return new Model(*this); }
    // Gecode clones only a stable space that is not failed, so status() runs propagation first.
    // Its result is dropped, which makes it a precondition that propagation does not fail the
    // model.
    Model* cloned(void) {
      (void) status();
      return static_cast<Model*>(clone());
    }
    // Gives the plain address of the shared object, so that two models can be tested for sharing
    // by comparing pointers.
    const QSpaceSharedInfoO* shared(void) const { return sharedInfo.operator->(); }
    const std::vector<BrancherInfo>& table(void) const { return sharedInfo->brancherTable; }
  };

  /// Registered alternatives of a recorder, read through its protected state
  class AlternativesOf : public Strategy {
  public:
    // A protected member may not be read through a plain Strategy reference, even from a derived
    // class. Naming it through AlternativesOf is allowed, and the resulting pointer to member
    // belongs to Strategy, so it can be applied to a recorder of another class without a cast.
    static const std::vector<int>& of(const Strategy& s) {
      return s.*(&AlternativesOf::alternatives);
    }
  };

  /// Recorder that keeps the choices noted and counts its destructions
  class Spy : public Strategy {
  public:
    // Counts over all spies and is not reset by itself, so a test that reads it sets it to zero
    // first.
    static int destroyed;
    std::vector<std::vector<int>> choices;
    Spy(void) {}
    Spy(const Spy& s) : Strategy(s), choices(s.choices) {}
    ~Spy(void) { destroyed++; }
    Strategy* clone(void) const { return new Spy(*this); }
    void strategyNoteChoice(int var, int min, int max) {
      choices.push_back({var, min, max});
    }
    /// Install a spy as the recorder of \a m
    static Spy& into(Model& m) {
      // The shared object owns its recorder through a raw pointer, so the old one must be deleted
      // before it is replaced. Alternatives registered with the old recorder are lost; the spy
      // does not need them, as each note arrives with its index and bounds. Models that share the
      // object get the spy too.
      delete m.sharedInfo->strategy;
      Spy* s = new Spy();
      m.sharedInfo->strategy = s;
      return *s;
    }
  };
  int Spy::destroyed = 0;

  IntVarArgs
  pick(const IntVarArray& x, const std::vector<int>& is) {
    // Keeps the order and the duplicates of the indices: {0, 1, 1} gives x[0], x[1], x[1]. The
    // prefix cases rely on both.
    IntVarArgs r;
    for (int i : is)
      r << x[i];
    return r;
  }

  /// Which print function was called, and with what
  struct Printed {
    std::string who;
    unsigned int brancher;
    unsigned int alternative;
    // Address of the variable implementation, which identifies a variable whichever handle refers
    // to it. The untyped pointer serves integer and Boolean variables alike. The output operator
    // leaves it out, so two records that differ only here print the same.
    const void* var;
    // Index within the array of the brancher itself, unlike the index noted by the recorder, which
    // counts through the whole prefix.
    int position;
    int value;
    bool operator ==(const Printed& p) const {
      return (who == p.who) && (brancher == p.brancher) && (alternative == p.alternative) &&
        (var == p.var) && (position == p.position) && (value == p.value);
    }
  };
  std::ostream& operator <<(std::ostream& os, const Printed& p) {
    return os << p.who << " b" << p.brancher << " a" << p.alternative
              << " i" << p.position << " n" << p.value;
  }
  // Print functions are passed as plain function pointers and cannot carry state, so they report
  // through this list.
  std::vector<Printed> printed;

  // The tag yields distinct functions of one signature, so a record tells which of them was
  // called: intPrint<2> records "int2" and writes "p2".
  template<int Tag>
  void
  intPrint(const Space&, const BrancherHandle& bh, unsigned int a, IntVar x,
           int i, const int& n, std::ostream& o) {
    printed.push_back({"int" + std::to_string(Tag), bh.id(), a, x.varimp(), i, n});
    o << "p" << Tag;
  }

  // Writes nothing to the stream, so a Boolean choice shows up in the records but not in the text
  // that descend returns.
  void
  boolPrint(const Space&, const BrancherHandle& bh, unsigned int a, BoolVar x,
            int i, const int& n, std::ostream&) {
    printed.push_back({"bool", bh.id(), a, x.varimp(), i, n});
  }

  /**
   * Take alternative 0 of every choice down to a solved or failed node,
   * printing each one as the search does. Returns what the prints wrote.
   */
  std::string
  descend(Space& s) {
    std::ostringstream os;
    // status() must come before choice(): it propagates to a fixpoint and finds the brancher that
    // is next. The loop ends as soon as the space is solved or failed.
    while (s.status() == SS_BRANCH) {
      const Choice* ch = s.choice();
      // Committing before printing matters, as the hooks read the bounds that the commit leaves.
      // Splitting 0..3 is thus reported as 0..1; in the other order it would be 0..3.
      s.commit(*ch, 0);
      s.print(*ch, 0, os);
      // The caller owns the choice that choice() returns.
      delete ch;
    }
    return os.str();
  }

  TEST(QSpaceInfo, DefaultState) {
    Model m(0, 0, 1);
    EXPECT_EQ(m.strategyFlags, 5U);
    EXPECT_FALSE(m.strategyRecording);
    EXPECT_EQ(m.watchedPropagatorCount, 0);
    // Sizes are never negative, so a zero sum means that each array is empty.
    EXPECT_EQ(m.universalIntVars.size() + m.universalIntShadows.size() +
              m.universalBoolVars.size() + m.universalBoolShadows.size(), 0);
    EXPECT_EQ(m.branchedIntVars.size() + m.branchedBoolVars.size(), 0);
    ASSERT_NE(m.shared()->strategy, nullptr);
    // The dereferenced pointer yields the dynamic class, so a recorder of a derived class would
    // not pass.
    EXPECT_EQ(typeid(*m.shared()->strategy), typeid(Strategy));
    EXPECT_TRUE(m.table().empty());
    EXPECT_TRUE(m.shared()->varPositions.empty());
  }

  TEST(QSpaceInfo, RecordBrancherContinuesTheLastEntry) {
    Model m(5, 0, 1);
    // The handles are made by hand, as no brancher is posted. Identifiers 1 and 2 fill entries 0
    // and 1, and the second offset is 0 + 3 = 3. An existential variable registers one
    // alternative, a universal one its domain size, here 2.
    m.sharedInfo->recordBrancher(m, BrancherHandle(1), QT_EXISTENTIAL, pick(m.x, {0, 1, 2}));
    m.sharedInfo->recordBrancher(m, BrancherHandle(2), QT_UNIVERSAL, pick(m.x, {3, 4}));
    EXPECT_EQ(m.table(), (std::vector<BrancherInfo>{{0, 0, 3}, {1, 3, 2}}));
    EXPECT_EQ(AlternativesOf::of(*m.shared()->strategy), (std::vector<int>{1, 1, 1, 2, 2}));
  }

  TEST(QSpaceInfo, PlainBrancherInBetweenLeavesAZeroEntry) {
    Model m(4, 0, 1);
    std::vector<BrancherHandle> h1 = m.branch(m, pick(m.x, {0, 1, 2}), INT_VAR_NONE(), INT_VAL_MIN());
    // Takes identifier 2 without telling the shared object. When identifier 3 is recorded, entry 1
    // is filled with zeros so that an identifier minus one still finds its entry. The next offset
    // is 3, continuing from the last quantified brancher and not from the zero entry.
    Gecode::branch(m, m.x[3], INT_VAL_MIN());
    IntVar y(m, 0, 1);
    std::vector<BrancherHandle> h3 = m.branch(m, y, INT_VAR_NONE(), INT_VAL_MIN());
    ASSERT_EQ(h1.size(), 1U);
    ASSERT_EQ(h3.size(), 1U);
    EXPECT_EQ(h1[0].id(), 1U);
    EXPECT_EQ(h3[0].id(), 3U);
    EXPECT_EQ(m.table(), (std::vector<BrancherInfo>{{0, 0, 3}, {0, 0, 0}, {0, 3, 1}}));
  }

  TEST(QSpaceInfo, AlternativesOfRegisteredVariables) {
    Model m(1, 0, 9);
    // Three values over a span of five: the registered count must be 3, the size of the domain.
    // The ten values of the existential m.x[0] count as 1, and the universal that is already fixed
    // also counts as 1. The Boolean run starts at offset 2, as both kinds of variable share one
    // numbering.
    IntVar holes(m, IntSet(IntArgs({1, 3, 5})));
    BoolVar open(m, 0, 1), fixed(m, 1, 1);
    m.declareUniversal(m, holes);
    m.declareUniversal(m, open);
    m.declareUniversal(m, fixed);
    m.branch(m, IntVarArgs({m.x[0], holes}), INT_VAR_NONE(), INT_VAL_MIN());
    m.branch(m, BoolVarArgs({open, fixed}), INT_VAR_NONE(), INT_VAL_MIN());
    EXPECT_EQ(AlternativesOf::of(*m.shared()->strategy), (std::vector<int>{1, 3, 2, 1}));
    EXPECT_EQ(m.table(), (std::vector<BrancherInfo>{{0, 0, 1}, {1, 1, 1}, {1, 2, 2}}));
  }

  TEST(QSpaceInfo, WithoutRecorderBranchersAreStillRecorded) {
    Model m(2, 0, 1);
    // Drops the recorder, so the branch call below must register nothing and still fill the table,
    // offsets included.
    EXPECT_EQ(m.sharedInfo->setUpStrategy(0), 0U);
    m.declareUniversal(m, m.x[1]);
    m.branch(m, IntVarArgs(m.x), INT_VAR_NONE(), INT_VAL_MIN());
    EXPECT_EQ(m.shared()->strategy, nullptr);
    EXPECT_EQ(m.table(), (std::vector<BrancherInfo>{{0, 0, 1}, {1, 1, 1}}));
  }

  struct PrefixCase {
    const char* name;
    /// Quantifier of each model variable
    std::string quantifiers;
    /// The variables passed to branch, by index
    std::vector<int> order;
    // The expected table, with one entry per maximal run of equal quantifiers in branching order.
    // In Reordered, the order 2, 0, 1 over EUE reads E, E, U, which gives {0, 0, 2} and {1, 2, 1}.
    std::vector<BrancherInfo> runs;
  };

  void PrintTo(const PrefixCase& t, std::ostream* os) { *os << t.name; }

  class Prefix : public ::testing::TestWithParam<PrefixCase> {};

  TEST_P(Prefix, OneBrancherPerRun) {
    const PrefixCase& t = GetParam();
    Model m(static_cast<int>(t.quantifiers.size()), 0, 3);
    // Branch on the variable itself or on its shadow
    std::vector<const void*> branched(t.quantifiers.size());
    for (size_t i = 0; i < t.quantifiers.size(); i++) {
      if (t.quantifiers[i] == 'U') {
        m.declareUniversal(m, m.x[static_cast<int>(i)]);
        // The newest shadow is the last one, so its address is taken right after the declaration.
        branched[i] = m.universalIntShadows[m.universalIntShadows.size()-1].varimp();
      } else {
        branched[i] = m.x[static_cast<int>(i)].varimp();
      }
    }
    // Watches come with the universal declarations; branching must leave their number unchanged.
    int watches = m.watchedPropagatorCount;
    std::vector<BrancherHandle> h =
      m.branch(m, pick(m.x, t.order), INT_VAR_NONE(), INT_VAL_MAX(), nullptr, &intPrint<0>);
    EXPECT_EQ(m.table(), t.runs);
    ASSERT_EQ(h.size(), t.runs.size());
    // Gecode numbers the branchers of a fresh space from 1, so the run at index k has identifier k
    // + 1.
    for (size_t k = 0; k < h.size(); k++)
      EXPECT_EQ(h[k].id(), k + 1);
    EXPECT_EQ(BrancherGroup::all.size(m), t.runs.size());
    EXPECT_EQ(m.watchedPropagatorCount, watches);

    // Every choice is on the run's variable, reaches the recorder with
    // its global index and the bounds after the commit
    Spy& spy = Spy::into(m);
    // Set by hand, since no search engine runs here and the hooks note nothing while it is off.
    m.strategyRecording = true;
    printed.clear();
    descend(m);
    std::vector<Printed> expected;
    std::vector<std::vector<int>> notes;
    std::vector<bool> seen(t.quantifiers.size(), false);
    // Here k counts through the whole order, while i restarts with each run. A variable that
    // occurs again is already assigned and gives no choice, but k still moves on. UniversalTwice
    // therefore expects two choices from three positions: the second run reports m.x[1] at
    // position 0 and skips position 1.
    int k = 0;
    for (size_t r = 0; r < t.runs.size(); r++)
      for (int i = 0; i < t.runs[r].size; i++, k++) {
        int v = t.order[static_cast<size_t>(k)];
        if (seen[static_cast<size_t>(v)])
          continue;
        seen[static_cast<size_t>(v)] = true;
        // The print function gets the position within the run, the recorder the offset plus that
        // position. For the last variable of Reordered these are 0 and 2 + 0 = 2. The value is 3
        // because INT_VAL_MAX takes the maximum of 0..3 first, which also makes both noted bounds
        // 3.
        expected.push_back({"int0", h[r].id(), 0, branched[static_cast<size_t>(v)], i, 3});
        notes.push_back({t.runs[r].offset + i, 3, 3});
      }
    EXPECT_EQ(printed, expected);
    EXPECT_EQ(spy.choices, notes);
  }

  // The case name becomes part of the test name, so it must be unique and made of letters, digits
  // or underscores.
  INSTANTIATE_TEST_SUITE_P(Cases, Prefix, ::testing::Values(
    PrefixCase{"Mixed", "EEUUE", {0, 1, 2, 3, 4}, {{0, 0, 2}, {1, 2, 2}, {0, 4, 1}}},
    PrefixCase{"Alternating", "EUEU", {0, 1, 2, 3},
               {{0, 0, 1}, {1, 1, 1}, {0, 2, 1}, {1, 3, 1}}},
    PrefixCase{"UniversalFirst", "UUE", {0, 1, 2}, {{1, 0, 2}, {0, 2, 1}}},
    PrefixCase{"Reordered", "EUE", {2, 0, 1}, {{0, 0, 2}, {1, 2, 1}}},
    PrefixCase{"UniversalTwice", "EU", {0, 1, 1}, {{0, 0, 1}, {1, 1, 2}}},
    PrefixCase{"Empty", "EU", {}, {}}),
    [](const ::testing::TestParamInfo<PrefixCase>& i) { return i.param.name; });

  TEST(QSpaceInfo, FailedHomePostsNothing) {
    Model m(3, 0, 1, 1);
    // Posted while the space is still sound, so the table has an entry and the later comparison
    // would notice a removal as well as an addition.
    m.branch(m, m.x[0], INT_VAR_NONE(), INT_VAL_MIN());
    std::vector<BrancherInfo> before = m.table();
    m.fail();
    EXPECT_TRUE(m.branch(m, IntVarArgs({m.x[1], m.x[2]}), INT_VAR_NONE(), INT_VAL_MIN(),
                         nullptr, &intPrint<9>).empty());
    EXPECT_TRUE(m.branch(m, BoolVarArgs(m.b), INT_VAR_NONE(), INT_VAL_MIN()).empty());
    EXPECT_EQ(m.table(), before);
  }

  TEST(QSpaceInfo, PrintFunctionSlots) {
    // The slots are process-wide: this test fills both before it looks
    Model m(3, 0, 1, 1);
    // Integer branchings share one slot, and the last function given wins: the choice on m.x[0] is
    // reported by intPrint<2>, although its brancher was posted with intPrint<1>.
    m.branch(m, m.x[0], INT_VAR_NONE(), INT_VAL_MIN(), nullptr, &intPrint<1>);
    m.branch(m, m.x[1], INT_VAR_NONE(), INT_VAL_MIN(), nullptr, &intPrint<2>);
    m.branch(m, m.x[2], INT_VAR_NONE(), INT_VAL_MIN());
    // Without variables no brancher is posted and the slot keeps intPrint<2>. The Boolean brancher
    // below therefore gets identifier 4, not 5.
    m.branch(m, IntVarArgs(), INT_VAR_NONE(), INT_VAL_MIN(), nullptr, &intPrint<3>);
    m.branch(m, m.b[0], INT_VAR_NONE(), INT_VAL_MAX(), nullptr, &boolPrint);
    Model failed(1, 0, 1);
    failed.fail();
    // A branch call on a failed space must not touch the slot either; otherwise the records below
    // would say "int4".
    failed.branch(failed, failed.x[0], INT_VAR_NONE(), INT_VAL_MIN(), nullptr, &intPrint<4>);
    printed.clear();
    // Only user functions write to the stream; the third brancher has none
    EXPECT_EQ(descend(m), "p2p2");
    EXPECT_EQ(printed, (std::vector<Printed>{
      {"int2", 1, 0, m.x[0].varimp(), 0, 0},
      {"int2", 2, 0, m.x[1].varimp(), 0, 0},
      {"bool", 4, 0, m.b[0].varimp(), 0, 1}}));
  }

  TEST(QSpaceInfo, HooksNoteOnlyWhileRecording) {
    // Halving 0..3 twice per variable: the bounds right after each commit
    const std::vector<std::vector<int>> bounds{{1, 0, 1}, {1, 0, 0}, {2, 0, 1}, {2, 0, 0}};
    for (bool recording : {false, true})
      for (bool withPrint : {false, true}) {
        Model m(3, 0, 3);
        // This variable gets global index 0, so the second brancher starts at offset 1. Its
        // positions 0 and 1 are noted as 1 and 2.
        m.branch(m, m.x[0], INT_VAR_NONE(), INT_VAL_MIN());
        m.branch(m, IntVarArgs({m.x[1], m.x[2]}), INT_VAR_NONE(), INT_VAL_SPLIT_MIN(),
                 nullptr, withPrint ? &intPrint<5> : nullptr);
        // Fixes the variable of the first brancher, which then makes no choice. Four choices
        // remain, two for each of the other variables: 0..3 becomes 0..1 and then 0..0.
        rel(m, m.x[0], IRT_EQ, 0);
        Spy& spy = Spy::into(m);
        m.strategyRecording = recording;
        printed.clear();
        descend(m);
        EXPECT_EQ(spy.choices, recording ? bounds : std::vector<std::vector<int>>());
        // Printing does not depend on recording: the user function is called four times in both
        // modes.
        EXPECT_EQ(printed.size(), withPrint ? 4U : 0U);
      }
  }

  struct BoolValCase {
    const char* name;
    IntValBranch vals;
    int first;
  };

  // Every selection is reduced to which value comes first. On the domain 0..1 the median, the
  // lower half and the lowest range all start with 0, and their counterparts for the maximum with
  // 1.
  TEST(QSpaceInfo, BooleanBranchingMapsValueSelections) {
    const std::vector<BoolValCase> cases{
      {"MIN", INT_VAL_MIN(), 0}, {"MED", INT_VAL_MED(), 0},
      {"SPLIT_MIN", INT_VAL_SPLIT_MIN(), 0}, {"RANGE_MIN", INT_VAL_RANGE_MIN(), 0},
      {"VALUES_MIN", INT_VALUES_MIN(), 0},
      {"MAX", INT_VAL_MAX(), 1}, {"SPLIT_MAX", INT_VAL_SPLIT_MAX(), 1},
      {"RANGE_MAX", INT_VAL_RANGE_MAX(), 1}, {"VALUES_MAX", INT_VALUES_MAX(), 1}};
    for (const BoolValCase& t : cases) {
      SCOPED_TRACE(t.name);
      Model m(0, 0, 1, 2);
      EXPECT_EQ(m.branch(m, BoolVarArgs(m.b), INT_VAR_NONE(), t.vals).size(), 1U);
      ASSERT_EQ(m.status(), SS_BRANCH);
      const Choice* ch = m.choice();
      m.commit(*ch, 0);
      delete ch;
      // The commit alone assigns the variable, so no status() call is needed before its value is
      // read. It is m.b[0], as INT_VAR_NONE takes the first open variable.
      EXPECT_TRUE(m.b[0].assigned());
      EXPECT_EQ(m.b[0].val(), t.first);
    }
  }

  struct BoolVarCase {
    IntVarBranch vars;
    BoolVarBranch::Select select;
    // Expected decay factor, 1.0 for selections given without one.
    double decay;
  };

  TEST(QSpaceInfo, BooleanBranchingMapsVariableSelections) {
    typedef BoolVarBranch B;
    const std::vector<BoolVarCase> cases{
      // Open Boolean variables tie on domain criteria
      {INT_VAR_NONE(), B::SEL_NONE, 1.0}, {INT_VAR_MIN_MIN(), B::SEL_NONE, 1.0},
      {INT_VAR_MAX_MAX(), B::SEL_NONE, 1.0}, {INT_VAR_SIZE_MIN(), B::SEL_NONE, 1.0},
      {INT_VAR_REGRET_MIN_MAX(), B::SEL_NONE, 1.0},
      {INT_VAR_RND(Rnd(7)), B::SEL_RND, 1.0},
      {INT_VAR_DEGREE_MIN(), B::SEL_DEGREE_MIN, 1.0},
      {INT_VAR_DEGREE_SIZE_MAX(), B::SEL_DEGREE_MAX, 1.0},
      {INT_VAR_AFC_MIN(0.5), B::SEL_AFC_MIN, 0.5},
      {INT_VAR_AFC_SIZE_MAX(0.25), B::SEL_AFC_MAX, 0.25},
      {INT_VAR_ACTION_SIZE_MIN(0.5), B::SEL_ACTION_MIN, 0.5},
      {INT_VAR_ACTION_MAX(0.25), B::SEL_ACTION_MAX, 0.25},
      {INT_VAR_CHB_MIN(), B::SEL_CHB_MIN, 1.0},
      {INT_VAR_CHB_SIZE_MAX(), B::SEL_CHB_MAX, 1.0}};
    // Size variants map to the same selection as those without size, because two open Boolean
    // variables both have size 2 and dividing by it changes no order.
    for (const BoolVarCase& t : cases) {
      SCOPED_TRACE(static_cast<int>(t.vars.select()));
      BoolVarBranch b = toBoolVarBranch(t.vars);
      EXPECT_EQ(b.select(), t.select);
      EXPECT_EQ(b.decay(), t.decay);
      // Gecode 6.2 never frees the generator of a random variable selection
      if (t.select == B::SEL_RND)
        continue;
      Model m(0, 0, 1, 3);
      // Gives the variables a propagator, so that degree and failure counts have something to
      // measure. Whatever values the generator picks, propagation settles the rest without
      // failing: m.b[2] = 0, for example, forces the other two to 0.
      rel(m, m.b[0], BOT_OR, m.b[1], m.b[2]);
      EXPECT_EQ(m.branch(m, BoolVarArgs(m.b), t.vars, INT_VAL_RND(Rnd(3))).size(), 1U);
      descend(m);
      EXPECT_EQ(m.status(), SS_SOLVED);
    }
  }

  TEST(QSpaceInfo, UnmappableBooleanBranchingThrows) {
    // Both functions take an IntVar, which a Boolean variable cannot supply, so they have no
    // Boolean counterpart.
    IntBranchMerit merit = [](const Space&, IntVar, int) { return 1.0; };
    IntBranchVal value = [](const Space&, IntVar x, int) { return x.min(); };
    Model m(0, 0, 1, 2);
    BoolVarArgs b(m.b);
    EXPECT_THROW(m.branch(m, b, INT_VAR_MERIT_MIN(merit), INT_VAL_MIN()),
                 Int::UnknownBranching);
    EXPECT_THROW(m.branch(m, b, INT_VAR_MERIT_MAX(merit), INT_VAL_MIN()),
                 Int::UnknownBranching);
    EXPECT_THROW(m.branch(m, b, INT_VAR_NONE(), INT_VAL(value)), Int::UnknownBranching);
    // The selection that cannot be mapped comes second, so checking the first criterion of a
    // tie-break is not enough.
    EXPECT_THROW(m.branch(m, m.b[0], tiebreak(INT_VAR_NONE(), INT_VAR_MERIT_MIN(merit)),
                          INT_VAL_MIN()), Int::UnknownBranching);
    // The exception must come before anything is posted or recorded, leaving no half-made brancher
    // behind.
    EXPECT_EQ(BrancherGroup::all.size(m), 0U);
    EXPECT_TRUE(m.table().empty());
  }

  TEST(QSpaceInfo, TieBreakOverloads) {
    Model m(3, 0, 2, 3);
    m.declareUniversal(m, m.x[1]);
    TieBreak<IntVarBranch> t = tiebreak(INT_VAR_SIZE_MIN(), INT_VAR_DEGREE_MAX(),
                                        INT_VAR_AFC_MIN(), INT_VAR_NONE());
    // Two handles, as the change of quantifier between the variables still splits the call when a
    // tie-break is given.
    EXPECT_EQ(m.branch(m, IntVarArgs({m.x[0], m.x[1]}), t, INT_VAL_MIN()).size(), 2U);
    EXPECT_EQ(m.branch(m, m.x[2], t, INT_VAL_MIN()).size(), 1U);
    EXPECT_EQ(m.branch(m, BoolVarArgs({m.b[0], m.b[1]}), t, INT_VAL_MAX()).size(), 1U);
    EXPECT_EQ(m.branch(m, m.b[2], t, INT_VAL_MIN()).size(), 1U);
    EXPECT_EQ(m.table(), (std::vector<BrancherInfo>{
      {0, 0, 1}, {1, 1, 1}, {0, 2, 1}, {0, 3, 2}, {0, 5, 1}}));
    descend(m);
    ASSERT_EQ(m.status(), SS_SOLVED);
    // The universal is branched through its shadow, so this also checks that the value reaches the
    // declared variable.
    EXPECT_EQ(m.x[1].val(), 0);
    // The first two Boolean variables take their maximum and the last its minimum: 1 + 1 + 0 = 2.
    EXPECT_EQ(m.b[0].val() + m.b[1].val() + m.b[2].val(), 2);
  }

  TEST(QSpaceInfo, ExpandKeepsBranchedVariables) {
    Model m(5, 0, 1);
    m.strategyFlags |= SF_EXPAND;
    m.branch(m, pick(m.x, {0, 1, 2}), INT_VAR_NONE(), INT_VAL_MIN());
    m.branch(m, pick(m.x, {3, 4}), INT_VAR_NONE(), INT_VAL_MIN());
    ASSERT_EQ(m.branchedIntVars.size(), 5);
    for (int i = 0; i < 5; i++)
      EXPECT_EQ(m.branchedIntVars[i].varimp(), m.x[i].varimp());
    EXPECT_EQ(m.shared()->varPositions, (std::vector<std::pair<int,int>>{
      {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}));
    std::unique_ptr<Model> c(m.cloned());
    ASSERT_EQ(c->branchedIntVars.size(), 5);
    // Compared with the variable of the clone, not of the source: the kept variables must be
    // updated along with the space.
    EXPECT_EQ(c->branchedIntVars[3].varimp(), c->x[3].varimp());
    // Without SF_EXPAND the copy carries no branched variables
    m.strategyFlags &= ~SF_EXPAND;
    // The source still holds its five branched variables; the flag it has at the time of copying
    // decides whether they go along.
    std::unique_ptr<Model> d(m.cloned());
    EXPECT_EQ(d->branchedIntVars.size(), 0);
  }

  struct SetUpCase {
    const char* name;
    unsigned int flags;
    /// Registered alternatives of the prefix
    std::vector<int> alternatives;
    unsigned int result;
    /// Class of the recorder set up: the one it started with, or a block form
    enum { Same, Blocks, ExpandBlocks } recorder;
  };

  TEST(QSpaceInfo, SetUpStrategy) {
    // A tree with a branch per alternative has 1 * 2 * 1 = 2 leaves for the first list, but 65536
    // * 65534 = 4,294,836,224 for the second.
    const std::vector<int> fits{1, 2, 1}, overflows{65536, 65534};
    const std::vector<SetUpCase> cases{
      {"Off", 0, fits, 0, SetUpCase::Same}, {"Default", 5, fits, 5, SetUpCase::Same},
      {"RecordOnly", 1, fits, 1, SetUpCase::Same},
      {"Dynamic", 3, fits, 3, SetUpCase::Same},
      {"ExpandFits", 13, fits, 13, SetUpCase::Same},
      // The class of the fallback follows the flags
      {"DefaultTooLarge", 5, overflows, 7, SetUpCase::Blocks},
      {"ExpandTooLarge", 13, overflows, 15, SetUpCase::ExpandBlocks},
      {"RecordOnlyTooLarge", 1, overflows, 0, SetUpCase::Same}};
    for (const SetUpCase& t : cases) {
      SCOPED_TRACE(t.name);
      Model m(0, 0, 1);
      // Registers the counts directly, which spares the test variables with domains of that size.
      for (size_t i = 0; i < t.alternatives.size(); i++)
        m.sharedInfo->strategy->strategyRegisterVariable(static_cast<int>(i), t.alternatives[i]);
      // Serves only as an address to compare, as setting up may delete the object behind it. For a
      // replaced recorder even that would prove nothing, since the new object may reuse the
      // address; the class is checked instead.
      const Strategy* before = m.shared()->strategy;
      EXPECT_EQ(m.sharedInfo->setUpStrategy(t.flags), t.result);
      const Strategy* after = m.shared()->strategy;
      switch (t.recorder) {
      case SetUpCase::Same:
        // A result of 0 means that the recorder is gone, so null is expected although the case
        // says Same. This covers Off and RecordOnlyTooLarge.
        EXPECT_EQ(after, t.result != 0 ? before : nullptr);
        break;
      case SetUpCase::Blocks:
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(typeid(*after), typeid(DynamicStrategy));
        break;
      case SetUpCase::ExpandBlocks:
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(typeid(*after), typeid(DynamicExpandStrategy));
        break;
      }
      // A shared object without a recorder never records again
      if (t.result == 0) {
        EXPECT_EQ(m.sharedInfo->setUpStrategy(5), 0U);
      }
    }
  }

  TEST(QSpaceInfo, ClonesShareTheObject) {
    Spy::destroyed = 0;
    std::unique_ptr<Model> m(new Model(2, 0, 1));
    Spy::into(*m);
    std::unique_ptr<Model> c1(m->cloned());
    // A clone of a clone, which must still refer to the object of the first model.
    std::unique_ptr<Model> c2(c1->cloned());
    EXPECT_EQ(c1->shared(), m->shared());
    EXPECT_EQ(c2->shared(), m->shared());
    // The source goes first, so the shared object must not depend on the model that created it.
    // The recorder is destroyed once, with the last holder.
    m.reset();
    c1.reset();
    EXPECT_EQ(Spy::destroyed, 0);
    EXPECT_NE(c2->shared()->strategy, nullptr);
    c2.reset();
    EXPECT_EQ(Spy::destroyed, 1);
  }

  TEST(QSpaceInfo, UnsharedCopyIsDeep) {
    Model m(3, 0, 1);
    m.declareUniversal(m, m.x[1]);
    m.branch(m, IntVarArgs(m.x), INT_VAR_NONE(), INT_VAL_MIN());
    // Done before cloning, so the copied recorder is ready to record and the copy needs no setup
    // of its own.
    ASSERT_TRUE(m.sharedInfo->setUpStrategy(5) == 5U);
    m.strategyRecording = true;
    m.shareOnCopy = false;
    std::unique_ptr<Model> c(m.cloned());
    EXPECT_NE(c->shared(), m.shared());
    EXPECT_EQ(c->table(), m.table());
    EXPECT_EQ(c->shared()->varPositions, m.shared()->varPositions);
    ASSERT_NE(c->shared()->strategy, nullptr);
    EXPECT_NE(c->shared()->strategy, m.shared()->strategy);
    // The recorder is copied with its dynamic class and its registered alternatives.
    EXPECT_EQ(typeid(*c->shared()->strategy), typeid(Strategy));
    EXPECT_EQ(AlternativesOf::of(*c->shared()->strategy),
              AlternativesOf::of(*m.shared()->strategy));
    // Recording into the copy leaves the source's recorder alone
    descend(*c);
    c->sharedInfo->strategy->strategyNoteSolution(*c);
    std::ostringstream copied, source;
    c->printStrategy(copied);
    m.printStrategy(source);
    // The descent tries only value 0 of the universal m.x[1], hence one value is listed for v_1.
    // The source has a recorder that noted nothing and prints just a line break.
    EXPECT_EQ(copied.str(), "v_0(1)\n0\n|---v_1(1)\n|   0\n|   |---v_2(1)\n|   |   0\n\n");
    EXPECT_EQ(source.str(), "\n");
    // A source without a recorder gives a copy without one
    m.sharedInfo->setUpStrategy(0);
    std::unique_ptr<Model> d(m.cloned());
    EXPECT_NE(d->shared(), m.shared());
    EXPECT_EQ(d->shared()->strategy, nullptr);
    EXPECT_EQ(d->table(), m.table());
  }

  TEST(QSpaceInfo, CopiesCarryStateButNoUniversals) {
    for (bool share : {true, false}) {
      Model m(2, 0, 1, 1);
      m.declareUniversal(m, m.x[0]);
      m.declareUniversal(m, m.b[0]);
      m.strategyRecording = true;
      m.strategyFlags = 3;
      m.shareOnCopy = share;
      // One watch for each of the two declarations. The clone takes over this count but not the
      // arrays of universals.
      ASSERT_EQ(m.watchedPropagatorCount, 2);
      std::unique_ptr<Model> c(m.cloned());
      EXPECT_EQ(c->universalIntVars.size() + c->universalIntShadows.size() +
                c->universalBoolVars.size() + c->universalBoolShadows.size(), 0);
      EXPECT_TRUE(c->strategyRecording);
      EXPECT_EQ(c->strategyFlags, 3U);
      EXPECT_EQ(c->watchedPropagatorCount, 2);
      EXPECT_EQ(m.universalIntVars.size(), 1);
      // Branching there would take the universals for existential ones
      EXPECT_THROW(c->branch(*c, IntVarArgs(c->x), INT_VAR_NONE(), INT_VAL_MIN()),
                   UniversalBeforeClone);
      EXPECT_THROW(c->branch(*c, BoolVarArgs(c->b), INT_VAR_NONE(), INT_VAL_MIN()),
                   UniversalBeforeClone);
      // The source still knows its universals, so it may branch after the refusals on its clone.
      m.branch(m, IntVarArgs(m.x), INT_VAR_NONE(), INT_VAL_MIN());
    }
    // Without universal declarations a clone may state the prefix
    Model plain(2, 0, 1, 1);
    std::unique_ptr<Model> c(plain.cloned());
    c->branch(*c, IntVarArgs(c->x), INT_VAR_NONE(), INT_VAL_MIN());
    EXPECT_EQ(c->table().size(), 1U);
  }

  TEST(QSpaceInfo, PrintStrategy) {
    Model m(1, 0, 1);
    m.branch(m, m.x[0], INT_VAR_NONE(), INT_VAL_MIN());
    // Setting up comes after the branch call, when the alternatives are registered, and before the
    // descent that records into the tree.
    ASSERT_EQ(m.sharedInfo->setUpStrategy(5), 5U);
    m.strategyRecording = true;
    descend(m);
    m.sharedInfo->strategy->strategyNoteSolution(m);
    std::ostringstream with;
    m.printStrategy(with);
    EXPECT_EQ(with.str(), "v_0(1)\n0\n\n");
    // Without a recorder nothing at all is written, not even the line break that an empty strategy
    // gives.
    m.sharedInfo->setUpStrategy(0);
    std::ostringstream without;
    m.printStrategy(without);
    EXPECT_EQ(without.str(), "");
  }

  TEST(QuantArgs, Elements) {
    QuantArgs q(3, 1U, 0U, 1U);
    ASSERT_EQ(q.size(), 3);
    EXPECT_EQ(q[0], 1U);
    EXPECT_EQ(q[1], 0U);
    EXPECT_EQ(q[2], 1U);
    // Size 0 takes none of the values that follow it.
    EXPECT_EQ(QuantArgs(0, 0U).size(), 0);
    // Beyond the sixteen inline elements
    QuantArgs l(17, 0U, 1U, 1U, 0U, 1U, 0U, 0U, 0U, 1U, 1U, 1U, 0U, 1U, 0U, 1U, 1U, 1U);
    const unsigned int e[17] = {0, 1, 1, 0, 1, 0, 0, 0, 1, 1, 1, 0, 1, 0, 1, 1, 1};
    ASSERT_EQ(l.size(), 17);
    for (int i = 0; i < 17; i++)
      EXPECT_EQ(l[i], e[i]) << i;
    QuantArgs copy(l);
    // The last element lies outside the inline storage, so this checks that a copy takes the
    // elements kept elsewhere too.
    EXPECT_EQ(copy[16], 1U);
  }

}
