/*
 * Tests the watch that ties a universal variable to its shadow, for integer and Boolean variables.
 * Most tests declare a variable universal, narrow the shadow or the variable itself with rel, and
 * call status() to run propagation. Values taken from the shadow must disappear from the universal
 * too, while pruning the universal directly must fail the space. Alongside the domains, the tests
 * compare watchedPropagatorCount with the number of propagators really in the space, so a watch
 * that has finished must leave both.
 */
#include <tavelin/qspace.hh>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Gecode;

namespace {

  /// A space with one universal candidate of each kind
  class W : public Space, public QSpaceInfo {
  public:
    IntVarArray x;
    BoolVarArray b;
    W(const IntSet& d) : x(*this, 2, d), b(*this, 2, 0, 1) {}
    // Used by cloning. Both arrays must be updated here, or the copy's handles would not refer to
    // the copy's own variables.
    W(W& s) : Space(s), QSpaceInfo(*this, s) {
      x.update(*this, s.x);
      b.update(*this, s.b);
    }
    Space* copy(void) { return new W(*this); }
    // The tests declare x[0] universal and leave x[1] free for the model.
    IntVar& u(void) { return x[0]; }
    IntVar shadow(void) const { return universalIntShadows[0]; }
    BoolVar boolShadow(void) const { return universalBoolShadows[0]; }
    unsigned int propagators(void) { return PropagatorGroup::all.size(*this); }
  };

  std::vector<int>
  values(const IntVar& v) {
    std::vector<int> r;
    // Values come out in increasing order, so results can be compared with sorted literals.
    for (IntVarValues i(v); i(); ++i)
      r.push_back(i.val());
    return r;
  }

  // With the domain already down to 3 there is nothing left to watch: the shadow starts out
  // assigned and no propagator is posted.
  TEST(Watch, AssignedUniversalGetsNoWatch) {
    W w(IntSet(3, 3));
    w.declareUniversal(w, w.u());
    EXPECT_EQ(w.watchedPropagatorCount, 0);
    EXPECT_EQ(w.propagators(), 0U);
    ASSERT_TRUE(w.shadow().assigned());
    EXPECT_EQ(w.shadow().val(), 3);
    EXPECT_EQ(w.status(), SS_SOLVED);
  }

  TEST(Watch, UniversalGetsShadowAndWatch) {
    W w(IntSet(0, 1));
    w.declareUniversal(w, w.u());
    ASSERT_EQ(w.universalIntVars.size(), 1);
    // Comparing implementations checks identity: the recorded universal is x[0] itself, while the
    // shadow is a separate variable with the same values.
    EXPECT_EQ(w.universalIntVars[0].varimp(), w.u().varimp());
    EXPECT_NE(w.shadow().varimp(), w.u().varimp());
    EXPECT_EQ(values(w.shadow()), (std::vector<int>{0, 1}));
    EXPECT_EQ(w.watchedPropagatorCount, 1);
    EXPECT_EQ(w.propagators(), 1U);
    EXPECT_NE(w.status(), SS_FAILED);
    // Propagation without any change must leave the watch in place.
    EXPECT_EQ(w.propagators(), 1U);
  }

  TEST(Watch, ShadowValueFixesUniversal) {
    W w(IntSet(0, 3));
    w.declareUniversal(w, w.u());
    rel(w, w.shadow(), IRT_EQ, 2);
    ASSERT_NE(w.status(), SS_FAILED);
    ASSERT_TRUE(w.u().assigned());
    EXPECT_EQ(w.u().val(), 2);
    EXPECT_EQ(w.watchedPropagatorCount, 0);
    EXPECT_EQ(w.propagators(), 0U);
  }

  TEST(Watch, ShadowPruningFollowsUniversal) {
    W w(IntSet(0, 3));
    w.declareUniversal(w, w.u());
    // Each removal from the shadow must not read as pruning by the model
    const int removed[] = {2, 0};
    // Domain expected after each removal: 0..3 without 2 is {0, 1, 3}, and then without 0 is {1,
    // 3}.
    const std::vector<int> left[] = {{0, 1, 3}, {1, 3}};
    for (int k = 0; k < 2; k++) {
      rel(w, w.shadow(), IRT_NQ, removed[k]);
      ASSERT_NE(w.status(), SS_FAILED);
      EXPECT_EQ(values(w.u()), left[k]);
      EXPECT_EQ(w.watchedPropagatorCount, 1);
    }
    // Only 3 remains after this, so the universal becomes assigned and the watch goes away.
    rel(w, w.shadow(), IRT_NQ, 1);
    ASSERT_NE(w.status(), SS_FAILED);
    EXPECT_EQ(w.u().val(), 3);
    EXPECT_EQ(w.watchedPropagatorCount, 0);
    EXPECT_EQ(w.propagators(), 0U);
  }

  TEST(Watch, ModelPruningUniversalFails) {
    // The second round prunes through the shadow first, to show that the watch still detects model
    // pruning after it has legitimately narrowed the universal.
    for (bool afterShadow : {false, true}) {
      W w(IntSet(0, 3));
      w.declareUniversal(w, w.u());
      if (afterShadow) {
        rel(w, w.shadow(), IRT_NQ, 0);
        ASSERT_NE(w.status(), SS_FAILED);
      }
      // IRT_LE is strictly less, so this removes 3 from the universal alone.
      rel(w, w.u(), IRT_LE, 3);
      EXPECT_EQ(w.status(), SS_FAILED);
    }
  }

  TEST(Watch, ModelMayFollowUniversal) {
    W w(IntSet(0, 3));
    w.declareUniversal(w, w.u());
    // This holds for all of 0..3 and prunes nothing, so it must not count as interference.
    rel(w, w.u(), IRT_LQ, 10);
    // Both sides have domain 0..3, so the equality removes nothing until the shadow fixes the
    // universal to 1, which then reaches x[1].
    rel(w, w.u(), IRT_EQ, w.x[1]);
    ASSERT_NE(w.status(), SS_FAILED);
    rel(w, w.shadow(), IRT_EQ, 1);
    ASSERT_NE(w.status(), SS_FAILED);
    EXPECT_EQ(w.x[1].val(), 1);
  }

  TEST(Watch, DomainWithHoles) {
    W w(IntSet(IntArgs({1, 3, 5})));
    w.declareUniversal(w, w.u());
    EXPECT_EQ(values(w.shadow()), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(w.watchedPropagatorCount, 1);
    ASSERT_NE(w.status(), SS_FAILED);
    rel(w, w.shadow(), IRT_NQ, 3);
    ASSERT_NE(w.status(), SS_FAILED);
    EXPECT_EQ(values(w.u()), (std::vector<int>{1, 5}));
    rel(w, w.shadow(), IRT_EQ, 5);
    ASSERT_NE(w.status(), SS_FAILED);
    EXPECT_EQ(w.u().val(), 5);
    EXPECT_EQ(w.watchedPropagatorCount, 0);
  }

  TEST(Watch, ShadowWiderThanUniversal) {
    // The shadow's last value inside the universal's domain settles both
    W w(IntSet(IntArgs({1, 3, 5})));
    IntVar s(w, 1, 5);
    // Posted directly to pair the universal with a shadow that also holds 2 and 4. The last
    // argument matches the universal's three values.
    ASSERT_EQ(Int::Watch<Int::IntView>::post(w, w.u(), s, 3), ES_OK);
    rel(w, s, IRT_NQ, 1);
    // The shadow is now {2, 4, 5}, of which only 5 is in the universal's domain, so both must
    // become 5.
    rel(w, s, IRT_NQ, 3);
    ASSERT_NE(w.status(), SS_FAILED);
    EXPECT_EQ(w.u().val(), 5);
    EXPECT_EQ(s.val(), 5);
    EXPECT_EQ(w.watchedPropagatorCount, 0);
    EXPECT_EQ(w.propagators(), 0U);
  }

  TEST(Watch, CloneKeepsItsOwnWatch) {
    W w(IntSet(0, 1));
    w.declareUniversal(w, w.u());
    // Makes x[1] a handle to the shadow, so that updating x in the clone gives access to the
    // clone's shadow.
    w.x[1] = w.shadow();
    // A space must be propagated and not failed before it can be cloned.
    ASSERT_NE(w.status(), SS_FAILED);
    std::unique_ptr<W> c(static_cast<W*>(w.clone()));
    EXPECT_EQ(c->watchedPropagatorCount, 1);
    EXPECT_EQ(c->propagators(), 1U);
    rel(*c, c->x[1], IRT_EQ, 0);
    ASSERT_NE(c->status(), SS_FAILED);
    EXPECT_EQ(c->u().val(), 0);
    EXPECT_EQ(c->watchedPropagatorCount, 0);
    // Fixing the clone's shadow must leave this space's count and domain alone.
    EXPECT_EQ(w.watchedPropagatorCount, 1);
    EXPECT_FALSE(w.u().assigned());
    // The original's watch still fails on pruning by the model
    rel(w, w.u(), IRT_NQ, 0);
    EXPECT_EQ(w.status(), SS_FAILED);
  }

  struct PostCase {
    const char* name;
    IntSet u, shadow;
    // Domain size passed to post; WrongSize gives 4 for the six values 0..5 and is rejected.
    int n;
    ExecStatus posted;
    /// Domain of the universal variable right after post
    std::vector<int> after;
    // Whether post leaves a propagator behind, and so a count of 1.
    bool watch;
    /// Whether the first propagation fails
    bool fails;
  };

  TEST(Watch, Post) {
    const std::vector<PostCase> cases{
      {"Equal", IntSet(0, 5), IntSet(0, 5), 6, ES_OK, {0, 1, 2, 3, 4, 5}, true, false},
      {"NarrowerShadow", IntSet(0, 5), IntSet(1, 3), 6, ES_FAILED, {0, 1, 2, 3, 4, 5}, false, false},
      {"WrongSize", IntSet(0, 5), IntSet(0, 5), 4, ES_FAILED, {0, 1, 2, 3, 4, 5}, false, false},
      {"AssignedShadow", IntSet(0, 5), IntSet(4, 4), 6, ES_OK, {4}, false, false},
      {"AssignedShadowOutside", IntSet(0, 5), IntSet(7, 7), 6, ES_FAILED, {}, false, false},
      {"DisjointBounds", IntSet(0, 2), IntSet(4, 6), 3, ES_FAILED, {}, false, false}};
    for (const PostCase& t : cases) {
      SCOPED_TRACE(t.name);
      W w(t.u);
      IntVar s(w, t.shadow);
      ExecStatus es = Int::Watch<Int::IntView>::post(w, w.u(), s, t.n);
      EXPECT_EQ(es, t.posted);
      EXPECT_EQ(w.watchedPropagatorCount, t.watch ? 1 : 0);
      EXPECT_EQ(w.propagators(), t.watch ? 1U : 0U);
      // An empty list means the domain is not checked, as in the two cases where the shadow has no
      // value in common with the universal.
      if (!t.after.empty()) {
        EXPECT_EQ(values(w.u()), t.after);
      }
      // A rejected post ends the case, as fails only describes propagation after a successful one.
      if (es != ES_OK)
        continue;
      EXPECT_EQ(w.status() == SS_FAILED, t.fails);
    }
  }

  TEST(Watch, Boolean) {
    {
      W w(IntSet(0, 1));
      w.declareUniversal(w, w.b[0]);
      EXPECT_EQ(w.watchedPropagatorCount, 1);
      ASSERT_NE(w.status(), SS_FAILED);
      rel(w, w.boolShadow(), IRT_EQ, 1);
      ASSERT_NE(w.status(), SS_FAILED);
      ASSERT_TRUE(w.b[0].assigned());
      EXPECT_EQ(w.b[0].val(), 1);
      EXPECT_EQ(w.watchedPropagatorCount, 0);
      EXPECT_EQ(w.propagators(), 0U);
    }
    // Either value fixed by the model after the declaration must fail.
    for (int v : {0, 1}) {
      W w(IntSet(0, 1));
      w.declareUniversal(w, w.b[0]);
      rel(w, w.b[0], IRT_EQ, v);
      EXPECT_EQ(w.status(), SS_FAILED);
    }
    {
      // In the reverse order, fixing the variable before declaring it is allowed: the shadow
      // starts assigned and no watch is needed.
      W w(IntSet(0, 1));
      rel(w, w.b[0], IRT_EQ, 0);
      w.declareUniversal(w, w.b[0]);
      EXPECT_EQ(w.watchedPropagatorCount, 0);
      EXPECT_EQ(w.propagators(), 0U);
      EXPECT_TRUE(w.boolShadow().assigned());
      EXPECT_EQ(w.status(), SS_SOLVED);
    }
  }

}
