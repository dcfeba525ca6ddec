/*
 * Runs the quantified equality, disequality, disjunction, equivalence and exclusive-or propagators
 * through tables of literal states. A family wrapper supplies the post, tells which literals are
 * negated and names the propagators it may leave behind. Literals owns a space, assigns literals
 * in it, posts, propagates or clones, and turns the result into an outcome string that the tests
 * compare. Posting tables look at the space straight after the post, status tables post over open
 * literals and assign afterwards, and the clone tests check what a copied propagator keeps or
 * turns into.
 */
#include <tavelin/qbool/eq.hh>
#include <tavelin/qbool/bin-or-true.hh>
#include <tavelin/qbool/or.hh>
#include <tavelin/qbool/eqv.hh>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

using namespace Gecode;
using namespace Gecode::Int::Bool;
using Gecode::Int::BoolView;
using Gecode::Int::NegBoolView;

/*
 * Every case is told on literal values: a state string holds one character
 * per literal ('0', '1', '.' for open), and the driver maps it to variable
 * values through the view kinds of the instance under test. An outcome is
 * "fail", or the literal states followed by the name of every propagator
 * left in the space.
 */

namespace {

  /// A space over Boolean variables
  class S : public Space {
  public:
    BoolVarArray b;
    explicit S(int n) : b(*this, n, 0, 1) {}
    S(S& s) : Space(s) {
      // Points the clone's array at the clone's own variables; without this the copy would go on
      // referring to the variables of the old space.
      b.update(*this, s.b);
    }
    Space* copy(void) { return new S(*this); }
  };

  template<class View>
  View lit(S& s, int v);
  template<>
  BoolView lit<BoolView>(S& s, int v) {
    return BoolView(s.b[v]);
  }
  template<>
  NegBoolView lit<NegBoolView>(S& s, int v) {
    // The view shares its variable with the plain view and reads it flipped, so giving this
    // literal the value 1 sets the variable to 0.
    return NegBoolView(BoolView(s.b[v]));
  }

  template<class View>
  constexpr bool negated(void) {
    return std::is_same<View,NegBoolView>::value;
  }

  template<class P>
  bool is(const Propagator& p) {
    // The cast matches one exact instantiation: an equality over a plain and a negated view is not
    // recognised as an equality over two plain views. Callers must therefore name the views they
    // expect.
    return dynamic_cast<const P*>(&p) != nullptr;
  }

  /// Quantifiers and ranks of the operands x0 and x1
  struct QR {
    // Quantifier 1 is universal; 0 and also 2 act as existential in the cases below. A smaller
    // rank comes earlier, and ranks may be negative. The result of a ternary family has no entry
    // here.
    int q0, r0, q1, r1;
  };

  // Declared without a definition, so using a family that has no specialisation stops at compile
  // time.
  template<template<class,class> class P> struct Name;
  template<> struct Name<QEq> { static const char* get(void) { return "eq"; } };
  template<> struct Name<QXor> { static const char* get(void) { return "xor"; } };
  template<> struct Name<QBinOrTrue> { static const char* get(void) { return "or2"; } };

  /// A binary family \a P over views \a A and \a B
  template<template<class,class> class P, class A, class B>
  struct Binary {
    static const int arity = 2;
    static bool neg(int i) {
      return (i == 0) ? negated<A>() : negated<B>();
    }
    static ExecStatus post(S& s, const int* v, const QR& c) {
      return P<A,B>::post(s, lit<A>(s, v[0]), c.q0, c.r0,
                          lit<B>(s, v[1]), c.q1, c.r1);
    }
    static const char* name(const Propagator& p) {
      // The "?" enters the outcome string and makes the comparison fail, so a propagator of an
      // unexpected type cannot go unnoticed.
      return is<P<A,B> >(p) ? Name<P>::get() : "?";
    }
  };

  /// The disjunction with result over views \a A, \a B and \a C
  template<class A, class B, class C>
  struct Or {
    static const int arity = 3;
    static bool neg(int i) {
      return (i == 0) ? negated<A>() : ((i == 1) ? negated<B>() : negated<C>());
    }
    static ExecStatus post(S& s, const int* v, const QR& c) {
      return QOr<A,B,C>::post(s, lit<A>(s, v[0]), c.q0, c.r0,
                              lit<B>(s, v[1]), c.q1, c.r1, lit<C>(s, v[2]));
    }
    static const char* name(const Propagator& p) {
      // Besides the disjunction itself, simpler propagators may take its place: a true binary
      // disjunction of the operands when the result is 1, or an equality between the result and
      // the remaining operand when the other operand is 0.
      if (is<QOr<A,B,C> >(p)) return "or";
      if (is<QBinOrTrue<A,B> >(p)) return "or2";
      // Which operand an equality holds shows in its behaviour
      if (is<QEq<B,C> >(p) || is<QEq<A,C> >(p)) return "eq";
      return "?";
    }
  };

  template<template<class,class,class> class P> struct Name3;
  template<> struct Name3<QEqv> { static const char* get(void) { return "eqv"; } };
  template<> struct Name3<QXorv> { static const char* get(void) { return "xorv"; } };

  /// Equivalence or exclusive-or with result \a P, over plain views
  template<template<class,class,class> class P>
  struct Eqv {
    static const int arity = 3;
    static bool neg(int) {
      return false;
    }
    static ExecStatus post(S& s, const int* v, const QR& c) {
      return P<BoolView,BoolView,BoolView>::post(s, lit<BoolView>(s, v[0]), c.q0, c.r0,
                                                 lit<BoolView>(s, v[1]), c.q1, c.r1,
                                                 lit<BoolView>(s, v[2]));
    }
    static const char* name(const Propagator& p) {
      if (is<P<BoolView,BoolView,BoolView> >(p)) return Name3<P>::get();
      // A fixed result leaves a plain relation between the operands. Equivalence with result 1
      // gives an equality and with result 0 a disequality; exclusive-or has them the other way
      // round, so both names are needed for both families.
      if (is<QEq<BoolView,BoolView> >(p)) return "eq";
      if (is<QXor<BoolView,BoolView> >(p)) return "xor";
      return "?";
    }
  };

  /// Whether \a s holds a true binary disjunction, the one family that may set a universal literal
  bool holdsBinOrTrue(const Space& s) {
    // All four pairings of views are tried, because the operand views change with the instance and
    // each test matches one exact type. A QOr whose result is already 1 does not count: it must
    // still leave universal operands alone.
    for (Propagators p(s, PropagatorGroup::all); p(); ++p)
      if (is<QBinOrTrue<BoolView,BoolView> >(p.propagator()) ||
          is<QBinOrTrue<BoolView,NegBoolView> >(p.propagator()) ||
          is<QBinOrTrue<NegBoolView,NegBoolView> >(p.propagator()) ||
          is<QBinOrTrue<NegBoolView,BoolView> >(p.propagator()))
        return true;
    return false;
  }

  /**
   * \brief The literals of one family instance in a space of their own
   *
   * Every step checks that no universal operand that the test leaves open
   * gets assigned, save by the propagation of a true binary disjunction.
   */
  template<class F>
  class Literals {
    std::unique_ptr<S> s;
    int v[F::arity];
    QR c;
    // Takes ownership of s0, which is a clone. The variable indices and quantifiers are copied
    // along, so that each literal means the same in the new space.
    Literals(S* s0, const int* v0, const QR& c0) : s(s0), c(c0) {
      std::copy(v0, v0 + F::arity, v);
    }
    bool universal(int i) const {
      // Meant for i = 0 and i = 1 only. The result, index 2, has no quantifier and would be
      // answered with that of x1.
      return isUniversal((i == 0) ? c.q0 : c.q1);
    }
    char state(int i) const {
      const BoolVar& x = s->b[v[i]];
      if (!x.assigned())
        return '.';
      // The comparison flips the value for a negated literal: a variable of value 1 gives '1'
      // under a plain view, but (true != true) and thus '0' under a negated one.
      return ((x.val() == 1) != F::neg(i)) ? '1' : '0';
    }
    /// Whether \a states assigns the variable of literal \a i
    bool assigns(const char* states, int i) const {
      // Compares variables rather than positions. With vars "00" and states "0*", literal 1 counts
      // as assigned too, because literal 0 fixes the variable they share.
      for (int j = 0; j < F::arity; j++)
        if ((v[j] == v[i]) && ((states[j] == '0') || (states[j] == '1')))
          return true;
      return false;
    }
    /// Universal operands open now whose variables \a states leaves alone
    std::vector<int> openUniversals(const char* states) const {
      std::vector<int> u;
      // Stops before index 2 because only the operands are quantified. Null states mean that no
      // further assignment is coming, so each universal operand that is open now is listed.
      for (int i = 0; i < 2; i++)
        if (universal(i) && (state(i) == '.') &&
            ((states == nullptr) || !assigns(states, i)))
          u.push_back(i);
      return u;
    }
    void expectOpen(const std::vector<int>& u) const {
      for (int i : u)
        EXPECT_EQ(state(i), '.') << "universal literal " << i << " assigned";
    }
    /// Assign the literals as \a states gives them ('*' and '.' leave one alone)
    void set(const char* states) {
      // A negated literal gets the opposite value on its variable: state '1' posts variable = 0.
      // Gecode applies an equality with a constant at once, so a contradiction between two
      // literals over one variable shows before any propagation.
      for (int i = 0; i < F::arity; i++)
        if ((states[i] == '0') || (states[i] == '1'))
          rel(*s, s->b[v[i]], IRT_EQ, ((states[i] == '1') != F::neg(i)) ? 1 : 0);
    }
  public:
    Literals(const char* vars, const QR& c0) : c(c0) {
      int n = 0;
      for (int i = 0; i < F::arity; i++) {
        // Each character is the variable index of one literal. "002" puts x0 and x1 on variable 0
        // and the result on variable 2; n becomes 3, and variable 1 exists but is unused.
        v[i] = vars[i] - '0';
        n = std::max(n, v[i] + 1);
      }
      s.reset(new S(n));
    }
    /// Whether two literals over one variable are identical
    bool identical(void) const {
      // Pairs with the result are compared as well, as in vars "011". Without a shared variable
      // the answer is true, which is why cases over distinct variables fill in only the first
      // outcome.
      for (int i = 0; i < F::arity; i++)
        for (int j = i + 1; j < F::arity; j++)
          if ((v[i] == v[j]) && (F::neg(i) != F::neg(j)))
            return false;
      return true;
    }
    /// Assign \a before, then post; the outcome right after the post
    std::string post(const char* before) {
      set(before);
      EXPECT_FALSE(s->failed()) << "inconsistent states " << before;
      // Taken after the starting values are set and before the post, so a universal that starts
      // assigned is treated as a plain value and only what the post itself assigns is caught.
      std::vector<int> u = openUniversals(nullptr);
      // No propagation follows here, so the outcome shows the effect of the post alone. That is
      // how a case can tell a rewrite made while posting from one made later.
      ExecStatus es = F::post(*s, v, c);
      expectOpen(u);
      // The post reports failure through its return value, and the states are read only when it
      // did not fail.
      return (es == ES_FAILED) ? "fail" : describe();
    }
    /// Assign \a after, then propagate
    std::string propagate(const char* after) {
      // Asked before propagation, because the disjunction may have done its work and be gone
      // afterwards, and the assignment it made to a universal literal would then look forbidden.
      bool forcing = holdsBinOrTrue(*s);
      // Leaves out the universals that the step itself assigns, directly or through another
      // literal over the same variable. Those left must still be open after propagation.
      std::vector<int> u = openUniversals(after);
      set(after);
      // Propagates to the fixpoint. On failure the values left behind mean nothing, so neither the
      // universals nor the states are looked at.
      if (s->status() == SS_FAILED)
        return "fail";
      if (!forcing)
        expectOpen(u);
      return describe();
    }
    std::string describe(void) const {
      std::string o;
      for (int i = 0; i < F::arity; i++)
        o += state(i);
      // Each propagator adds a space and its name after the states, so "0.. eq" means x0 is 0, the
      // other two are open and one equality is left. A string without a name says that no
      // propagator remains.
      for (Propagators p(*s, PropagatorGroup::all); p(); ++p)
        o += std::string(" ") + F::name(p.propagator());
      return o;
    }
    Literals clone(void) {
      // Gecode clones only a space that is stable and not failed, so status() has to run first.
      // The clone is independent: later steps on either one do not reach the other.
      EXPECT_NE(s->status(), SS_FAILED);
      return Literals(static_cast<S*>(s->clone()), v, c);
    }
  };

  /// One posting case: the outcome right after the post, or after a later step
  struct Case {
    const char* what;
    const char* vars;
    const char* before;
    QR c;
    // Null takes the outcome straight after the post. A string of dots is different: it assigns
    // nothing but still propagates.
    const char* after;
    /// Outcome, also when literals over one variable are identical
    const char* identical;
    /// Outcome when they are complementary
    const char* complementary;
  };

  template<class F>
  void checkCase(const char* what, const char* vars, const char* before,
                 const QR& c, const char* after, const char* expected) {
    Literals<F> l(vars, c);
    std::string o = l.post(before);
    // A failed post ends the case with "fail"; there is no later step to run on such a space.
    if ((after != nullptr) && (o != "fail"))
      o = l.propagate(after);
    EXPECT_EQ(o, expected) << what << ": vars " << vars << ", states " << before
                           << (after != nullptr ? std::string(" then ") + after : "");
  }

  template<class F>
  void checkCases(const std::vector<Case>& cases) {
    for (const Case& k : cases) {
      // This instance only answers whether shared literals are identical; checkCase builds another
      // one for the actual run.
      Literals<F> l(k.vars, k.c);
      const char* e = l.identical() ? k.identical : k.complementary;
      // Stops when a case gives no outcome for the way its literals relate under this instance,
      // before the null string could be used as an expectation.
      ASSERT_NE(e, nullptr) << k.what;
      checkCase<F>(k.what, k.vars, k.before, k.c, k.after, e);
    }
  }

  /// One row of a status table: its states and the outcome for each configuration
  struct Row {
    const char* states;
    // Holds either a single outcome, valid for every configuration, or exactly one per
    // configuration in the order of the list passed along.
    std::vector<const char*> out;
  };

  /**
   * \brief Check status table \a rows under the quantifiers and ranks \a configs
   *
   * The propagator is posted over open literals, then the row's literals
   * are assigned from outside and the space propagates. A row with one
   * outcome has it for every configuration.
   */
  template<class F>
  void checkTable(const std::vector<Row>& rows, const std::vector<QR>& configs,
                  const char* self) {
    const char* vars = (F::arity == 2) ? "01" : "012";
    const std::string open = std::string(F::arity, '.');
    for (std::size_t k = 0; k < configs.size(); k++) {
      // Posting over open literals must assign nothing and leave the propagator itself. Otherwise
      // the rows would test some rewritten propagator instead of the one named by self.
      ASSERT_EQ(Literals<F>(vars, configs[k]).post(open.c_str()),
                open + " " + self) << "configuration " << k;
      for (const Row& r : rows) {
        const char* e = r.out[(r.out.size() == 1) ? 0 : k];
        // Each row starts from a fresh space, so that no assignment carries over from the row
        // before.
        Literals<F> l(vars, configs[k]);
        (void) l.post(open.c_str());
        EXPECT_EQ(l.propagate(r.states), e)
          << "row " << r.states << ", configuration " << k;
      }
    }
  }

  /// Both existential; x0 universal ranked before x1; x1 universal ranked before x0
  const std::vector<QR> binaryConfigs = {{0, 1, 0, 2}, {1, 1, 0, 2}, {0, 2, 1, 1}};


  /*
   * Quantified equality
   *
   */

  template<class P>
  class QEqTest : public ::testing::Test {};
  typedef ::testing::Types<Binary<QEq,BoolView,BoolView>,
                           Binary<QEq,BoolView,NegBoolView>,
                           Binary<QEq,NegBoolView,NegBoolView>,
                           Binary<QEq,NegBoolView,BoolView> > EqInstances;
  TYPED_TEST_SUITE(QEqTest, EqInstances);

  TYPED_TEST(QEqTest, StatusTable) {
    // An assigned universal passes its value on, but an open one may not receive a value. For "0."
    // that gives "00" when x1 is existential, and failure in the third configuration, where x1 is
    // the universal operand. The two columns of failures mirror each other.
    checkTable<TypeParam>({
      {"00", {"00"}}, {"01", {"fail"}}, {"0.", {"00", "00", "fail"}},
      {"10", {"fail"}}, {"11", {"11"}}, {"1.", {"11", "11", "fail"}},
      {".0", {"00", "fail", "00"}}, {".1", {"11", "fail", "11"}},
    }, binaryConfigs, "eq");
  }

  TYPED_TEST(QEqTest, Posting) {
    // An existential operand can only copy a universal one that is ranked before it or at the same
    // rank: beside x0 of rank 3, a universal x1 of rank 5 fails at once while one of rank 2 waits.
    // Beside resultRank even the rank 2147483647 does not count as after. The signed cases need -1
    // to come before 0.
    checkCases<TypeParam>({
      {"one variable, universal", "00", "..", {1, 1, 1, 1}, nullptr, "..", "fail"},
      {"one variable, assigned", "00", "1*", {0, 1, 0, 1}, nullptr, "11", "fail"},
      {"both universal, assigned alike: values like any other", "01", "11", {1, 1, 1, 2}, nullptr, "11", nullptr},
      {"both universal", "01", "..", {1, 2, 1, 1}, nullptr, "fail", nullptr},
      {"x1 universal, ranked after", "01", "..", {0, 3, 1, 5}, nullptr, "fail", nullptr},
      {"x0 universal, ranked after", "01", "..", {1, 5, 0, 3}, nullptr, "fail", nullptr},
      {"x1 universal, ranked before", "01", "..", {0, 3, 1, 2}, nullptr, ".. eq", nullptr},
      {"equal ranks", "01", "..", {1, 4, 0, 4}, nullptr, ".. eq", nullptr},
      {"an assigned universal is a value", "01", "11", {0, 3, 1, 2}, nullptr, "11", nullptr},
      {"assigned universal gives its value", "01", "0.", {1, 1, 0, 2}, nullptr, "00", nullptr},
      {"x0 sets x1", "01", "1.", {0, 1, 0, 2}, nullptr, "11", nullptr},
      {"contradicting values", "01", "01", {0, 1, 0, 2}, nullptr, "fail", nullptr},
      {"x1 sets x0", "01", ".0", {0, 1, 0, 2}, nullptr, "00", nullptr},
      {"x1 assigned, x0 universal", "01", ".1", {1, 1, 0, 2}, nullptr, "fail", nullptr},
      {"universal at the largest rank beside a result", "01", "..", {1, 2147483647, 0, resultRank}, nullptr, ".. eq", nullptr},
      {"universal at a result's rank", "01", "..", {1, resultRank, 0, resultRank}, nullptr, ".. eq", nullptr},
      {"quantifier 2 is existential", "01", "..", {2, 1, 2, 2}, nullptr, ".. eq", nullptr},
      {"quantifier 2 takes a value", "01", "1.", {0, 1, 2, 0}, nullptr, "11", nullptr},
      {"signed ranks, universal before", "01", "..", {1, -1, 0, 0}, nullptr, ".. eq", nullptr},
      {"signed ranks, universal after", "01", "..", {1, 0, 0, -1}, nullptr, "fail", nullptr},
    });
  }

  TYPED_TEST(QEqTest, CloneKeepsQuantifiers) {
    // Only the kept quantifiers explain the failures in the clones
    Literals<TypeParam> l("01", {1, 1, 0, 2});
    ASSERT_EQ(l.post(".."), ".. eq");
    Literals<TypeParam> k = l.clone();
    EXPECT_EQ(k.describe(), ".. eq");
    // x1 = 1 would have to set x0, which is universal. A clone that had lost the quantifier would
    // give "11" instead.
    EXPECT_EQ(k.propagate(".1"), "fail");
    // The original is untouched by the failure in its clone, and x0, now assigned, passes its
    // value to x1.
    EXPECT_EQ(l.propagate("1."), "11");
    // The mirrored setting, with x1 universal, checks the other quantifier.
    Literals<TypeParam> m("01", {0, 2, 1, 1});
    ASSERT_EQ(m.post(".."), ".. eq");
    EXPECT_EQ(m.clone().propagate("0."), "fail");
  }


  /*
   * Quantified disequality
   *
   */

  typedef Binary<QXor,BoolView,BoolView> Xor;

  TEST(QXorTest, StatusTable) {
    // Works like the equality table with the values opposed: "1." sets x1 to 0, except where x1 is
    // universal, and "00" and "11" always fail.
    checkTable<Xor>({
      {"00", {"fail"}}, {"01", {"01"}}, {"0.", {"01", "01", "fail"}},
      {"10", {"10"}}, {"11", {"fail"}}, {"1.", {"10", "10", "fail"}},
      {".0", {"10", "fail", "10"}}, {".1", {"01", "fail", "01"}},
    }, binaryConfigs, "xor");
  }

  TEST(QXorTest, Posting) {
    // A variable can never differ from itself, so sharing one fails without any value being known.
    // The rank rule is that of equality: a universal x1 of rank 5 fails beside an existential x0
    // of rank 3, and one of rank 2 waits until its value comes from outside.
    checkCases<Xor>({
      {"one variable", "00", "..", {0, 1, 0, 1}, nullptr, "fail", nullptr},
      {"both universal", "01", "..", {1, 1, 1, 2}, nullptr, "fail", nullptr},
      {"x1 universal, ranked after", "01", "..", {0, 3, 1, 5}, nullptr, "fail", nullptr},
      {"x1 universal, ranked before", "01", "..", {0, 3, 1, 2}, nullptr, ".. xor", nullptr},
      {"x1 universal, ranked before, later 1", "01", "..", {0, 3, 1, 2}, ".1", "01", nullptr},
      {"an assigned universal is a value", "01", "10", {0, 3, 1, 2}, nullptr, "10", nullptr},
      {"x0 sets x1", "01", "1.", {0, 1, 0, 2}, nullptr, "10", nullptr},
      {"assigned universal gives its complement", "01", "0.", {1, 1, 0, 2}, nullptr, "01", nullptr},
      {"contradicting values", "01", "11", {0, 1, 0, 2}, nullptr, "fail", nullptr},
      {"x1 sets x0", "01", ".1", {0, 1, 0, 2}, nullptr, "01", nullptr},
    });
  }

  TEST(QXorTest, CloneKeepsQuantifiers) {
    Literals<Xor> l("01", {1, 1, 0, 2});
    ASSERT_EQ(l.post(".."), ".. xor");
    // x1 = 0 demands x0 = 1, and x0 fails as an open universal only if the copy still knows its
    // quantifier.
    EXPECT_EQ(l.clone().propagate(".0"), "fail");
    EXPECT_EQ(l.propagate("1."), "10");
  }


  /*
   * Quantified true binary disjunction
   *
   */

  template<class P>
  class QBinOrTrueTest : public ::testing::Test {};
  typedef ::testing::Types<Binary<QBinOrTrue,BoolView,BoolView>,
                           Binary<QBinOrTrue,BoolView,NegBoolView>,
                           Binary<QBinOrTrue,NegBoolView,NegBoolView>,
                           Binary<QBinOrTrue,NegBoolView,BoolView> > BinOrTrueInstances;
  TYPED_TEST_SUITE(QBinOrTrueTest, BinOrTrueInstances);

  // One outcome per row is enough here, because the quantifiers play no part once the propagator
  // is posted. "1." and ".1" end with no propagator, since one true literal settles the
  // disjunction whatever the other becomes.
  TYPED_TEST(QBinOrTrueTest, StatusTable) {
    // No quantifier test: the open literal becomes 1 also when universal
    checkTable<TypeParam>({
      {"00", {"fail"}}, {"01", {"01"}}, {"0.", {"01"}},
      {"10", {"10"}}, {"11", {"11"}}, {"1.", {"1."}},
      {".0", {"10"}}, {".1", {".1"}},
    }, binaryConfigs, "or2");
  }

  TYPED_TEST(QBinOrTrueTest, Posting) {
    // Unlike propagation, posting does look at quantifiers. If x0 is universal with rank 7 and x1
    // existential with rank 3, x1 has to be chosen before x0 is known and so becomes 1; with x0 at
    // rank 2 or 3 the disjunction waits. Two open universals fail at any rank, as both could be 0.
    // Over one variable, identical literals force it to 1, while complementary ones always hold
    // and leave nothing.
    checkCases<TypeParam>({
      {"one variable", "00", "..", {0, 1, 0, 1}, nullptr, "11", ".."},
      {"one variable, universal", "00", "..", {1, 1, 1, 1}, nullptr, "fail", ".."},
      {"one variable, literal 0 false", "00", "0*", {0, 1, 0, 1}, nullptr, "fail", "01"},
      {"an assigned universal is a value", "01", "01", {0, 1, 1, 2}, nullptr, "01", nullptr},
      {"x0 false sets x1", "01", "0.", {0, 1, 0, 2}, nullptr, "01", nullptr},
      {"both false", "01", "00", {0, 1, 0, 2}, nullptr, "fail", nullptr},
      {"x0 universal and true, x1 false", "01", "10", {1, 1, 0, 2}, nullptr, "10", nullptr},
      {"x1 false sets x0", "01", ".0", {0, 1, 0, 2}, nullptr, "10", nullptr},
      {"x1 false, x0 universal", "01", ".0", {1, 1, 0, 2}, nullptr, "fail", nullptr},
      {"x0 true", "01", "1.", {0, 1, 1, 2}, nullptr, "1.", nullptr},
      {"x1 true", "01", ".1", {1, 1, 0, 2}, nullptr, ".1", nullptr},
      {"both universal", "01", "..", {1, 1, 1, 2}, nullptr, "fail", nullptr},
      {"both universal, equal ranks", "01", "..", {1, 3, 1, 3}, nullptr, "fail", nullptr},
      {"x0 universal, ranked after", "01", "..", {1, 7, 0, 3}, nullptr, ".1", nullptr},
      {"x0 universal, ranked before", "01", "..", {1, 2, 0, 3}, nullptr, ".. or2", nullptr},
      {"x0 universal, equal ranks", "01", "..", {1, 3, 0, 3}, nullptr, ".. or2", nullptr},
      {"x1 universal, ranked after", "01", "..", {0, 3, 1, 7}, nullptr, "1.", nullptr},
      {"x1 universal, ranked before", "01", "..", {0, 3, 1, 2}, nullptr, ".. or2", nullptr},
      {"x1 universal, equal ranks", "01", "..", {0, 3, 1, 3}, nullptr, ".. or2", nullptr},
      {"quantifier 2 is existential", "01", "..", {2, 9, 2, 3}, nullptr, ".. or2", nullptr},
      {"quantifier 2 beside a universal after it", "01", "..", {2, 3, 1, 9}, nullptr, "1.", nullptr},
      {"quantifier 2 beside a universal before it", "01", "..", {2, 9, 1, 3}, nullptr, ".. or2", nullptr},
      {"signed ranks, universal after", "01", "..", {1, 0, 0, -1}, nullptr, ".1", nullptr},
      {"signed ranks, universal before", "01", "..", {1, -1, 0, 0}, nullptr, ".. or2", nullptr},
    });
  }

  TYPED_TEST(QBinOrTrueTest, Clone) {
    Literals<TypeParam> l("01", {1, 1, 0, 2});
    ASSERT_EQ(l.post(".."), ".. or2");
    Literals<TypeParam> k = l.clone();
    EXPECT_EQ(k.describe(), ".. or2");
    // The copied disjunction still works: with x0 = 0 it sets x1 to 1.
    EXPECT_EQ(k.propagate("0."), "01");
  }


  /*
   * Quantified disjunction with result
   *
   */

  template<class P>
  class QOrTest : public ::testing::Test {};
  typedef ::testing::Types<Or<BoolView,BoolView,BoolView>,
                           Or<BoolView,BoolView,NegBoolView>,
                           Or<BoolView,NegBoolView,BoolView>,
                           Or<NegBoolView,NegBoolView,NegBoolView>,
                           Or<NegBoolView,NegBoolView,BoolView>,
                           Or<NegBoolView,BoolView,NegBoolView>,
                           Or<NegBoolView,BoolView,BoolView> > OrInstances;
  TYPED_TEST_SUITE(QOrTest, OrInstances);

  TYPED_TEST(QOrTest, StatusTable) {
    // Existential; x0 universal ranked before, after x1; x1 universal ranked before, after x0
    const std::vector<QR> configs = {{0, 1, 0, 2}, {1, 1, 0, 2}, {1, 2, 0, 1},
                                     {0, 2, 1, 1}, {0, 1, 1, 2}};
    // Result 0 needs both operands at 0, so "..0" fails as soon as one of them is universal.
    // Result 1 triggers the rank rule: in the third configuration x0 is universal and ranked after
    // x1, so x1 becomes 1. "0.." keeps the name "or" because propagation does not replace the
    // propagator; posting and cloning do.
    checkTable<TypeParam>({
      {"000", {"000"}}, {"00.", {"000"}}, {"001", {"fail"}},
      {"0.0", {"000", "000", "000", "fail", "fail"}}, {"0..", {"0.. or"}},
      {"0.1", {"011", "011", "011", "fail", "fail"}},
      {"010", {"fail"}}, {"01.", {"011"}}, {"011", {"011"}},
      {".00", {"000", "fail", "fail", "000", "000"}}, {".0.", {".0. or"}},
      {".01", {"101", "fail", "fail", "101", "101"}},
      {"..0", {"000", "fail", "fail", "fail", "fail"}},
      {"..1", {"..1 or", "..1 or", ".11", "..1 or", "1.1"}},
      {".10", {"fail"}}, {".1.", {".11"}}, {".11", {".11"}},
      {"100", {"fail"}}, {"10.", {"101"}}, {"101", {"101"}},
      {"1.0", {"fail"}}, {"1..", {"1.1"}}, {"1.1", {"1.1"}},
      {"110", {"fail"}}, {"11.", {"111"}}, {"111", {"111"}},
    }, configs, "or");
  }

  TYPED_TEST(QOrTest, Posting) {
    const int top = 2147483647;
    // With x0 = 0 the result must equal x1, and since it takes resultRank, even a universal x1 of
    // the largest rank can set it. Two universals are no failure while the result is open, because
    // it follows them: "01." gives "011". Over one variable, identical literals reduce to an
    // equality with the result, and complementary ones make the result 1. If x1 is also the result
    // and x0 is 0, identical literals hold for both values, complementary ones for none.
    checkCases<TypeParam>({
      {"result 1: true disjunction", "012", "..1", {1, 1, 0, 2}, nullptr, "..1 or2", nullptr},
      {"result 1: its rank rule", "012", "..1", {1, 7, 0, 3}, nullptr, ".11", nullptr},
      {"result 1, both universal", "012", "..1", {1, 1, 1, 2}, nullptr, "fail", nullptr},
      {"result 1, x0 false, x1 universal", "012", "0.1", {0, 1, 1, 2}, nullptr, "fail", nullptr},
      {"result 0, universal operand already 0", "012", "0.0", {1, 1, 0, 2}, nullptr, "000", nullptr},
      {"result 0, x1 universal", "012", "..0", {0, 1, 1, 2}, nullptr, "fail", nullptr},
      {"result 0, existential operands", "012", "..0", {0, 1, 2, 2}, nullptr, "000", nullptr},
      {"result 0, x1 true", "012", ".10", {0, 1, 0, 2}, nullptr, "fail", nullptr},
      {"x0 true", "012", "1..", {0, 1, 1, 2}, nullptr, "1.1", nullptr},
      {"x1 true", "012", ".1.", {1, 1, 0, 2}, nullptr, ".11", nullptr},
      {"x0 false: equality", "012", "0..", {0, 1, 0, 2}, nullptr, "0.. eq", nullptr},
      {"x0 false: result follows universal x1", "012", "0..", {0, 1, 1, 2}, "01.", "011", nullptr},
      {"x0 false, x1 universal at the largest rank", "012", "0..", {0, 1, 1, top}, nullptr, "0.. eq", nullptr},
      {"x0 false, x1 universal at a result's rank", "012", "0..", {0, 1, 1, resultRank}, nullptr, "0.. eq", nullptr},
      {"x1 false: equality", "012", ".0.", {1, 1, 0, 2}, nullptr, ".0. eq", nullptr},
      {"x1 false: result follows universal x0", "012", ".0.", {1, 1, 0, 2}, "1..", "101", nullptr},
      {"both universal: the result waits", "012", "...", {1, 1, 1, 2}, nullptr, "... or", nullptr},
      {"both universal, result 1 later", "012", "...", {1, 1, 1, 2}, "..1", "fail", nullptr},
      {"both universal, later 0 and 1", "012", "...", {1, 1, 1, 2}, "01.", "011", nullptr},
      {"one universal", "012", "...", {1, 5, 0, 3}, nullptr, "... or", nullptr},
      {"existential", "012", "...", {0, 1, 0, 2}, nullptr, "... or", nullptr},
      {"one variable", "002", "...", {0, 1, 0, 1}, nullptr, "... eq", "..1"},
      {"one variable: result follows it", "002", "...", {0, 1, 0, 1}, "0*.", "000", "011"},
      {"one variable, universal", "002", "...", {1, 1, 1, 1}, nullptr, "... eq", "..1"},
      {"one variable, universal at the largest rank", "002", "...", {1, top, 1, top}, nullptr, "... eq", "..1"},
      {"one variable, assigned", "002", "1*.", {0, 1, 0, 1}, nullptr, "111", "101"},
      {"one variable, result 1", "002", "..1", {0, 1, 0, 1}, nullptr, "111", "..1"},
      {"one variable, result 0, universal", "002", "..0", {1, 1, 1, 1}, nullptr, "fail", "fail"},
      {"x1 and result one variable, x0 false later", "011", "...", {0, 1, 0, 2}, "0..", "0..", "fail"},
      {"x0 and result one variable, x1 false later", "010", "...", {0, 1, 0, 2}, ".0.", ".0.", "fail"},
    });
  }

  TYPED_TEST(QOrTest, CloneRewrites) {
    // Result 1: a true disjunction, which sets the universal x0 where QOr fails
    Literals<TypeParam> t("012", {1, 1, 0, 2});
    ASSERT_EQ(t.post("..."), "... or");
    // The original still holds the ternary propagator after its result became 1; the replacement
    // is made in the copy only.
    ASSERT_EQ(t.propagate("..1"), "..1 or");
    Literals<TypeParam> tc = t.clone();
    EXPECT_EQ(tc.describe(), "..1 or2");
    // x1 = 0 leaves x0 as the only way to satisfy the disjunction, and the binary propagator sets
    // it although it is universal. This is the exception that Literals grants when it checks the
    // open universals.
    EXPECT_EQ(tc.propagate(".0."), "101");
    EXPECT_EQ(t.propagate(".0."), "fail");
    // x0 false: an equality of x1 and the result, which keeps x1 universal
    Literals<TypeParam> z0("012", {0, 2, 1, 1});
    ASSERT_EQ(z0.post("..."), "... or");
    ASSERT_EQ(z0.propagate("0.."), "0.. or");
    Literals<TypeParam> z0c = z0.clone();
    EXPECT_EQ(z0c.describe(), "0.. eq");
    // Result 1 would have to set x1, which stays universal in the equality, so the clone fails.
    EXPECT_EQ(z0c.propagate("..1"), "fail");
    // A second clone of the same original is used, since the first has failed. In this direction
    // the universal x1 is given from outside and sets the result.
    EXPECT_EQ(z0.clone().propagate(".1."), "011");
    // x1 false: an equality of x0 and the result
    Literals<TypeParam> z1("012", {0, 1, 0, 2});
    ASSERT_EQ(z1.post("..."), "... or");
    ASSERT_EQ(z1.propagate(".0."), ".0. or");
    Literals<TypeParam> z1c = z1.clone();
    EXPECT_EQ(z1c.describe(), ".0. eq");
    // Here x0 is existential, so the equality may carry the result 0 back to it.
    EXPECT_EQ(z1c.propagate("..0"), "000");
  }

  TYPED_TEST(QOrTest, CloneKeepsQuantifiersAndRanks) {
    // The rank rule fires in the clone only through the kept quantifier and ranks
    const QR configs[] = {{1, 5, 0, 3}, {0, 3, 1, 5}, {0, 5, 0, 3}, {1, 3, 0, 3}};
    // For {1, 5, 0, 3} the universal x0 comes after x1, so result 1 sets x1: ".11"; {0, 3, 1, 5}
    // mirrors this. Two existential operands, or equal ranks of 3, leave the disjunction waiting.
    const char* expected[] = {".11", "1.1", "..1 or", "..1 or"};
    for (int k = 0; k < 4; k++) {
      Literals<TypeParam> l("012", configs[k]);
      ASSERT_EQ(l.post("..."), "... or");
      Literals<TypeParam> c = l.clone();
      EXPECT_EQ(c.describe(), "... or");
      EXPECT_EQ(c.propagate("..1"), expected[k]) << "configuration " << k;
    }
  }


  /*
   * Quantified equivalence and exclusive-or with result
   *
   */

  typedef Eqv<QEqv> QEqvF;
  typedef Eqv<QXorv> QXorvF;

  TEST(QEqvTest, StatusTable) {
    // The result and one operand determine the other: "0.0" needs x1 = 1, which fails where x1 is
    // universal. A result alone, as in "..1", decides nothing under these configurations, and the
    // propagator keeps its name; only posting with a fixed result swaps in an equality or
    // disequality.
    checkTable<QEqvF>({
      {"000", {"fail"}}, {"00.", {"001"}}, {"001", {"001"}},
      {"0.0", {"010", "010", "fail"}}, {"0..", {"0.. eqv"}},
      {"0.1", {"001", "001", "fail"}},
      {"010", {"010"}}, {"01.", {"010"}}, {"011", {"fail"}},
      {".00", {"100", "fail", "100"}}, {".0.", {".0. eqv"}},
      {".01", {"001", "fail", "001"}},
      {"..0", {"..0 eqv"}}, {"..1", {"..1 eqv"}},
      {".10", {"010", "fail", "010"}}, {".1.", {".1. eqv"}},
      {".11", {"111", "fail", "111"}},
      {"100", {"100"}}, {"10.", {"100"}}, {"101", {"fail"}},
      {"1.0", {"100", "100", "fail"}}, {"1..", {"1.. eqv"}},
      {"1.1", {"111", "111", "fail"}},
      {"110", {"fail"}}, {"11.", {"111"}}, {"111", {"111"}},
    }, binaryConfigs, "eqv");
  }

  TEST(QXorvTest, StatusTable) {
    // Has the result opposite to the equivalence table: equal operands give 0, so "00." becomes
    // "000" and "0.1" needs x1 = 1.
    checkTable<QXorvF>({
      {"000", {"000"}}, {"00.", {"000"}}, {"001", {"fail"}},
      {"0.0", {"000", "000", "fail"}}, {"0..", {"0.. xorv"}},
      {"0.1", {"011", "011", "fail"}},
      {"010", {"fail"}}, {"01.", {"011"}}, {"011", {"011"}},
      {".00", {"000", "fail", "000"}}, {".0.", {".0. xorv"}},
      {".01", {"101", "fail", "101"}},
      {"..0", {"..0 xorv"}}, {"..1", {"..1 xorv"}},
      {".10", {"110", "fail", "110"}}, {".1.", {".1. xorv"}},
      {".11", {"011", "fail", "011"}},
      {"100", {"fail"}}, {"10.", {"101"}}, {"101", {"101"}},
      {"1.0", {"110", "110", "fail"}}, {"1..", {"1.. xorv"}},
      {"1.1", {"101", "101", "fail"}},
      {"110", {"110"}}, {"11.", {"110"}}, {"111", {"fail"}},
    }, binaryConfigs, "xorv");
  }

  /// A posting case with its outcome for equivalence and for exclusive-or
  struct EqvCase {
    const char* what;
    const char* vars;
    const char* before;
    QR c;
    const char* after;
    const char* eqv;
    const char* xorv;
  };

  TEST(QEqvTest, Posting) {
    // While the result is open, universal operands of any rank only make the propagator wait,
    // because the result can follow them. Fixing it turns the constraint into a relation between
    // the operands, which fails if both are universal or if the universal one is ranked after the
    // other. So {0, 1, 1, 2} waits on "..." but fails once "..0" follows.
    const std::vector<EqvCase> cases = {
      {"one variable, universal", "002", "...", {1, 1, 1, 1}, nullptr, "..1", "..0"},
      {"one variable, result 0", "002", "..0", {0, 1, 0, 1}, nullptr, "fail", "..0"},
      {"one variable, result 1", "002", "..1", {0, 1, 0, 1}, nullptr, "..1", "fail"},
      {"both universal: the result waits", "012", "...", {1, 1, 1, 2}, nullptr, "... eqv", "... xorv"},
      {"both universal, result fixed later", "012", "...", {1, 1, 1, 2}, "..1", "fail", "fail"},
      {"both universal, result 1", "012", "..1", {1, 1, 1, 2}, nullptr, "fail", "fail"},
      {"both universal and assigned", "012", "01.", {1, 1, 1, 2}, nullptr, "010", "011"},
      {"x1 universal, ranked after", "012", "...", {0, 1, 1, 2}, nullptr, "... eqv", "... xorv"},
      {"x1 universal, ranked after, result fixed later", "012", "...", {0, 1, 1, 2}, "..0", "fail", "fail"},
      {"x1 universal, ranked after, x0 assigned", "012", "1..", {0, 1, 1, 2}, nullptr, "1.. eqv", "1.. xorv"},
      {"x1 universal, ranked after, x0 assigned, then x1", "012", "1..", {0, 1, 1, 2}, ".0.", "100", "101"},
      {"x1 universal, ranked after, result 1", "012", "..1", {0, 1, 1, 2}, nullptr, "fail", "fail"},
      {"x0 universal, ranked after", "012", "...", {1, 2, 0, 1}, nullptr, "... eqv", "... xorv"},
      {"x1 universal, ranked before", "012", "...", {0, 2, 1, 1}, nullptr, "... eqv", "... xorv"},
      {"equal ranks", "012", "...", {1, 1, 0, 1}, nullptr, "... eqv", "... xorv"},
      {"quantifier 2 is existential", "012", "...", {2, 1, 2, 2}, nullptr, "... eqv", "... xorv"},
      {"result 1: equality or disequality", "012", "..1", {0, 1, 0, 2}, nullptr, "..1 eq", "..1 xor"},
      {"result 0: disequality or equality", "012", "..0", {0, 1, 0, 2}, nullptr, "..0 xor", "..0 eq"},
      {"result 1, x0 assigned", "012", "1.1", {0, 1, 0, 2}, nullptr, "111", "101"},
      {"result 1, x0 assigned, x1 universal before", "012", "1.1", {0, 2, 1, 1}, nullptr, "fail", "fail"},
      {"operands assigned alike", "012", "11.", {0, 1, 0, 2}, nullptr, "111", "110"},
      {"operands assigned apart", "012", "01.", {0, 1, 0, 2}, nullptr, "010", "011"},
      {"x0 assigned, x1 universal before", "012", "1..", {0, 2, 1, 1}, nullptr, "1.. eqv", "1.. xorv"},
      {"x0 assigned, x1 universal before, propagated: the result waits", "012", "1..", {0, 2, 1, 1}, "...", "1.. eqv", "1.. xorv"},
    };
    // Each case runs for both families, so every entry needs two outcomes even where they agree.
    for (const EqvCase& k : cases) {
      checkCase<QEqvF>(k.what, k.vars, k.before, k.c, k.after, k.eqv);
      checkCase<QXorvF>(k.what, k.vars, k.before, k.c, k.after, k.xorv);
    }
  }

  TEST(QEqvTest, CloneKeepsQuantifiers) {
    // A fixed result needs the kept quantifier to fail on the open universal
    Literals<QEqvF> e("012", {1, 1, 0, 2});
    ASSERT_EQ(e.post("..."), "... eqv");
    Literals<QEqvF> ec = e.clone();
    EXPECT_EQ(ec.describe(), "... eqv");
    EXPECT_EQ(ec.propagate(".1."), ".1. eqv");
    // x1 is already 1 from the step before, so result 1 would require x0 = 1, and x0 is universal.
    EXPECT_EQ(ec.propagate("..1"), "fail");
    Literals<QXorvF> x("012", {0, 2, 1, 1});
    ASSERT_EQ(x.post("..."), "... xorv");
    Literals<QXorvF> xc = x.clone();
    EXPECT_EQ(xc.describe(), "... xorv");
    // Exclusive-or with x0 = 0 and result 1 needs x1 = 1, which tests the quantifier of the second
    // operand.
    EXPECT_EQ(xc.propagate("0.1"), "fail");
    // With both operands open the same result is no failure: x1 is ranked 1, before x0 at rank 2,
    // so x0 can still be chosen to differ from it.
    EXPECT_EQ(x.clone().propagate("..1"), "..1 xorv");
    // And the kept ranks: an open universal ranked after the other
    Literals<QXorvF> r("012", {0, 1, 1, 2});
    ASSERT_EQ(r.post("..."), "... xorv");
    // Now the universal x1 has rank 2 and x0 rank 1. The quantifiers match the previous case, so
    // only the copied ranks can make this one fail.
    EXPECT_EQ(r.clone().propagate("..1"), "fail");
  }

}
