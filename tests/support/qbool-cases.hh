#ifndef TAVELIN_TESTS_QBOOL_CASES_HH
#define TAVELIN_TESTS_QBOOL_CASES_HH

/*
 * Case tables for the quantified Boolean propagators over arrays of
 * literals, and the checks that run them: a post over values set before
 * it; a run, values set at once after a post over open literals; a copy,
 * more values set in the clone of a run. L is what a case posts, as the
 * test of a family writes its literals. A table is written for one view
 * instance and is read for the others through a Mirror. Besides, checks
 * of when a propagator runs and of a propagator group disabled a while.
 */

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/qbf-propagators.hh"

namespace QboolCases {

  using QbfPropagators::Mirror;
  using QbfPropagators::Vars;
  using QbfPropagators::describe;

  /// Variables of every case: literals among v0..v5, a result at v6
  const int n = 7;

  /// The instance the tables are written for
  const Mirror plain(n, {});
  /// The instance with every view negated
  const Mirror mirrored(n, {0, 1, 2, 3, 4, 5, 6});

  /// A post, with the values set before it and what it must leave
  template<class L>
  struct PostCase {
    const char* what;
    L lits;
    const char* before;
    bool ok;
    const char* after;
    const char* props;
  };

  /// Open literals posted, then values set at once
  template<class L>
  struct RunCase {
    const char* what;
    L lits;
    const char* set;
    bool failed;
    const char* after;
    const char* props;
  };

  /// A copy after some values were set, then more values in the clone
  template<class L>
  struct CopyCase {
    const char* what;
    L lits;
    const char* set;
    const char* clone;
    const char* then;
    bool failed;
    const char* after;
    const char* props;
  };

  /// Check the values and propagators of \a s after a run that must (not) fail
  inline void
  checkRun(Vars& s, const Mirror& m, bool failed, const char* after, const char* props) {
    EXPECT_EQ(s.status() == Gecode::SS_FAILED, failed);
    if (failed || (s.status() == Gecode::SS_FAILED))
      return;
    EXPECT_EQ(s.values(), m.values(after));
    EXPECT_EQ(describe(s), m.text(props));
  }

  template<class L>
  void
  check(const std::vector<PostCase<L> >& cases, Gecode::ExecStatus (*post)(Vars&, const L&),
        const Mirror& m, const char* instance) {
    for (const PostCase<L>& c : cases) {
      SCOPED_TRACE(std::string(instance) + ": " + c.what);
      Vars s(n);
      s.set(m.values(c.before));
      ASSERT_NE(s.status(), Gecode::SS_FAILED);
      Gecode::ExecStatus es = post(s, c.lits);
      EXPECT_EQ(es != Gecode::ES_FAILED, c.ok);
      if (c.ok && (es != Gecode::ES_FAILED))
        checkRun(s, m, false, c.after, c.props);
    }
  }

  template<class L>
  void
  check(const std::vector<RunCase<L> >& cases, Gecode::ExecStatus (*post)(Vars&, const L&),
        const Mirror& m, const char* instance) {
    for (const RunCase<L>& c : cases) {
      SCOPED_TRACE(std::string(instance) + ": " + c.what);
      Vars s(n);
      ASSERT_NE(post(s, c.lits), Gecode::ES_FAILED);
      s.set(m.values(c.set));
      checkRun(s, m, c.failed, c.after, c.props);
    }
  }

  template<class L>
  void
  check(const std::vector<CopyCase<L> >& cases, Gecode::ExecStatus (*post)(Vars&, const L&),
        const Mirror& m, const char* instance) {
    for (const CopyCase<L>& c : cases) {
      SCOPED_TRACE(std::string(instance) + ": " + c.what);
      Vars s(n);
      ASSERT_NE(post(s, c.lits), Gecode::ES_FAILED);
      s.set(m.values(c.set));
      ASSERT_NE(s.status(), Gecode::SS_FAILED);
      std::unique_ptr<Vars> t(static_cast<Vars*>(s.clone()));
      EXPECT_EQ(describe(*t), m.text(c.clone));
      t->set(m.values(c.then));
      checkRun(*t, m, c.failed, c.after, c.props);
    }
  }

  /// Propagator runs of one status call
  inline unsigned long int
  runs(Gecode::Space& s) {
    Gecode::StatusStatistics st;
    (void) s.status(st);
    return st.propagate;
  }

  /**
   * \brief Assign \a steps (variable, value) in order, one status call each
   *
   * The propagator must run at the last step only, and leave the values
   * \a after and no propagator.
   */
  inline void
  checkRunsOnlyAtLast(Vars& s, const std::vector<std::pair<int,int> >& steps,
                      const char* after) {
    for (std::size_t k = 0; k < steps.size(); k++) {
      Gecode::rel(s, s.v[steps[k].first], Gecode::IRT_EQ, steps[k].second);
      EXPECT_EQ(runs(s), (k + 1 < steps.size()) ? 0U : 1U) << "after variable " << steps[k].first;
    }
    EXPECT_EQ(s.values(), after);
    EXPECT_EQ(describe(s), "");
  }

  /// Values set while the propagator's group is disabled, and what enabling it must leave
  struct Reschedule {
    const char* set;
    const char* after;
  };

  /**
   * \brief Post with \a post in a group, disable the group, set values, enable it
   *
   * Disabled, the propagator misses the events; enabling must catch up and
   * leave no propagator.
   */
  inline void
  checkReschedules(const std::vector<Reschedule>& cases,
                   const std::function<Gecode::ExecStatus(Vars&, Gecode::Home)>& post) {
    for (const Reschedule& c : cases) {
      SCOPED_TRACE(c.set);
      Vars s(n);
      Gecode::PropagatorGroup g;
      ASSERT_EQ(post(s, s(g)), Gecode::ES_OK);
      g.disable(s);
      s.set(c.set);
      ASSERT_NE(s.status(), Gecode::SS_FAILED);
      g.enable(s);
      ASSERT_NE(s.status(), Gecode::SS_FAILED);
      EXPECT_EQ(s.values(), c.after);
      EXPECT_EQ(describe(s), "");
    }
  }

}

#endif
