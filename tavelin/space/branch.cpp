/*
 * Posts the branchers of a quantified prefix and supplies the print hooks through which the search
 * learns which brancher made a choice. A call to branch adds its variables to the prefix, cuts
 * them into runs of equal quantifier, and posts and records one brancher per run. During search,
 * the engine prints each choice it enters; the hook then notes the brancher's identifier and, when
 * recording is on, the variable chosen. The branchers and the recorder meet in the shared object
 * of the space, whose brancher table is indexed by identifier less one.
 */
#include <tavelin/qspace.hh>
#include <tavelin/space/bool-branch.hh>

namespace Gecode {

  namespace {

    /*
     * User print functions: one slot per variable kind for the whole
     * process. Every brancher posted with a print function calls the one
     * that was passed last for its kind.
     */
    QIntVarValPrint userIntVarPrint = nullptr;
    QBoolVarValPrint userBoolVarPrint = nullptr;

    /// Gecode's print function types, as plain function pointers
    typedef void (*IntHook)(const Space&, const Brancher&, unsigned int,
                            IntVar, int, const int&, std::ostream&);
    typedef void (*BoolHook)(const Space&, const Brancher&, unsigned int,
                             BoolVar, int, const int&, std::ostream&);

    /// Pass the choice on variable \a x at position \a i of \a b to the engine and the recorder
    template<class Var>
    void
    noteChoice(const Space& home, const Brancher& b, const Var& x, int i) {
      // The engine sets this thread's locator at the start of next, before it prints any choice,
      // so the lookup fits the type of space being searched.
      const QSpaceInfo& qi = QSpaceInfoLocator::searched()(home);
      QSpaceInfo::QSpaceSharedInfoO& shared = *qi.sharedInfo.operator ->();
      // Noted even when recording is off: the engine reads the identifier back after printing to
      // find the quantifier of a new edge. If it stays 0, the engine has to archive the choice to
      // get it.
      shared.notePrinted(b.id());
      // Position i counts within one run, and the offset of that run's table entry turns it into a
      // position across runs: offset 3 and i = 2 give 5. The engine prints after the commit, so x
      // already carries the chosen alternative.
      if (qi.strategyRecording)
        shared.noteChoice(shared.brancherTable[b.id()-1].offset + i, x);
    }

    void
    choicePrintHook(const Space& home, const Brancher& b, unsigned int,
                    IntVar x, int i, const int&, std::ostream&) {
      noteChoice(home, b, x, i);
    }

    void
    choicePrintHook(const Space& home, const Brancher& b, unsigned int,
                    BoolVar x, int i, const int&, std::ostream&) {
      noteChoice(home, b, x, i);
    }

    void
    chainedChoicePrintHook(const Space& home, const Brancher& b, unsigned int a,
                           IntVar x, int i, const int& n, std::ostream& o) {
      noteChoice(home, b, x, i);
      if (userIntVarPrint != nullptr)
        userIntVarPrint(home, BrancherHandle(b), a, x, i, n, o);
    }

    void
    chainedChoicePrintHook(const Space& home, const Brancher& b, unsigned int a,
                           BoolVar x, int i, const int& n, std::ostream& o) {
      noteChoice(home, b, x, i);
      if (userBoolVarPrint != nullptr)
        userBoolVarPrint(home, BrancherHandle(b), a, x, i, n, o);
    }

    /// Index of \a x in \a universals, or -1 when \a x is existential
    template<class Var, class VarArgs>
    int
    universalIndex(const Var& x, const VarArgs& universals) {
      // Variables match by implementation, not by domain: a copy of a universal variable is found,
      // while a different variable with the same values is not. The index also selects the shadow,
      // so universals and shadows must be kept in the same order.
      for (int k = 0; k < universals.size(); k++)
        if (universals[k].varimp() == x.varimp())
          return k;
      return -1;
    }

    /// Print hook of a run: the chained one, once \a vvp is stored in \a slot
    template<class Hook, class Print>
    Hook
    printHook(Print vvp, Print& slot) {
      // Without a print function the slot keeps its value, so branchers posted earlier with one
      // still print. The return type Hook picks the integer or the Boolean overload of the hook.
      if (vvp == nullptr)
        return &choicePrintHook;
      slot = vvp;
      return &chainedChoicePrintHook;
    }

    /**
     * Cut \a x into maximal runs of equal quantifier, with shadows in place
     * of universal variables; post each run with \a post and record its
     * brancher with \a record.
     */
    template<class VarArgs, class Post, class Record>
    std::vector<BrancherHandle>
    branchRuns(Home home, const VarArgs& x, const VarArgs& universals,
               const VarArgs& shadows, Post post, Record record) {
      std::vector<BrancherHandle> handles;
      int i = 0;
      // The table holds one quantifier per brancher, so a run must not mix them. Separate
      // branchers also keep the prefix order, since a variable selection can reorder variables
      // only inside its own run. With e existential and u universal, x = e1, e2, u1, e3 yields the
      // runs {e1, e2}, {shadow of u1} and {e3}, hence three handles.
      while (i < x.size()) {
        VarArgs run;
        int k = universalIndex(x[i], universals);
        unsigned int q = (k < 0) ? QT_EXISTENTIAL : QT_UNIVERSAL;
        // The first variable joins unconditionally, as q was derived from it, so each pass of the
        // outer loop consumes at least one. On leaving, i is at the first variable of the next run
        // or at the end of x.
        do {
          run << ((k < 0) ? x[i] : shadows[k]);
          if (++i < x.size())
            k = universalIndex(x[i], universals);
        } while ((i < x.size()) &&
                 (((k < 0) ? QT_EXISTENTIAL : QT_UNIVERSAL) == q));
        post(run);
        // Fetched straight after the post, before the next run adds another brancher, so that the
        // handle and the quantifier recorded with it belong to this run.
        BrancherHandle bh = BrancherHandle::newest(home);
        record(bh, q, run);
        handles.push_back(bh);
      }
      return handles;
    }

  }

  template<class VarBranch>
  std::vector<BrancherHandle>
  QSpaceInfo::branch(Home home, const IntVarArgs& x, VarBranch vars,
                     IntValBranch vals, QIntBranchFilter bf,
                     QIntVarValPrint vvp) {
    requireDeclarationsKnown();
    // Gecode posts no brancher in a failed space, so there would be no handle to fetch for a run.
    // The prefix is left unchanged as well, and the caller gets an empty vector.
    if (home.failed())
      return std::vector<BrancherHandle>();
    // The prefix keeps the variables as passed, including the universal ones; only the posted runs
    // contain shadows.
    prefixIntVars << x;
    return branchRuns
      (home, x, universalIntVars, universalIntShadows,
       [&](const IntVarArgs& run) {
         // For a universal variable, the filter and the print function see its shadow. The
         // positions they get start at 0 in every run, not at the start of x.
         Gecode::branch(home, run, vars, vals, bf,
                        printHook<IntHook>(vvp, userIntVarPrint));
       },
       [this](const BrancherHandle& bh, unsigned int q, const IntVarArgs& run) {
         updateQSpaceInfo(bh, q, run);
       });
  }

  template<class VarBranch>
  std::vector<BrancherHandle>
  QSpaceInfo::branch(Home home, const BoolVarArgs& x, VarBranch vars,
                     IntValBranch vals, QBoolBranchFilter bf,
                     QBoolVarValPrint vvp) {
    requireDeclarationsKnown();
    if (home.failed())
      return std::vector<BrancherHandle>();
    prefixBoolVars << x;
    // The overload follows the type of vars: a single selection or a tie-breaking one. Converting
    // ahead of the first run means that a selection without a Boolean counterpart throws before
    // any brancher is posted.
    auto boolVars = toBoolVarBranch(vars);
    BoolValBranch boolVals = toBoolValBranch(vals);
    return branchRuns
      (home, x, universalBoolVars, universalBoolShadows,
       [&](const BoolVarArgs& run) {
         Gecode::branch(home, run, boolVars, boolVals, bf,
                        printHook<BoolHook>(vvp, userBoolVarPrint));
       },
       [this](const BrancherHandle& bh, unsigned int q, const BoolVarArgs& run) {
         updateQSpaceInfo(bh, q, run);
       });
  }

  template<class VarBranch>
  std::vector<BrancherHandle>
  QSpaceInfo::branch(Home home, const IntVar& x, VarBranch vars,
                     IntValBranch vals, QIntBranchFilter bf,
                     QIntVarValPrint vvp) {
    // A one-element array makes exactly one run, so the result holds one handle, or none when the
    // space has failed.
    IntVarArgs xs(1);
    xs[0] = x;
    return branch(home, xs, vars, vals, bf, vvp);
  }

  template<class VarBranch>
  std::vector<BrancherHandle>
  QSpaceInfo::branch(Home home, const BoolVar& x, VarBranch vars,
                     IntValBranch vals, QBoolBranchFilter bf,
                     QBoolVarValPrint vvp) {
    BoolVarArgs xs(1);
    xs[0] = x;
    return branch(home, xs, vars, vals, bf, vvp);
  }

  // The template bodies are defined in this source file, so other files can link only against the
  // combinations instantiated here: arrays or single variables, each with a plain or a
  // tie-breaking selection. A further selection type needs its own instantiation.
  template std::vector<BrancherHandle>
  QSpaceInfo::branch(Home, const IntVarArgs&, IntVarBranch, IntValBranch,
                     QIntBranchFilter, QIntVarValPrint);
  template std::vector<BrancherHandle>
  QSpaceInfo::branch(Home, const IntVarArgs&, TieBreak<IntVarBranch>, IntValBranch,
                     QIntBranchFilter, QIntVarValPrint);
  template std::vector<BrancherHandle>
  QSpaceInfo::branch(Home, const IntVar&, IntVarBranch, IntValBranch,
                     QIntBranchFilter, QIntVarValPrint);
  template std::vector<BrancherHandle>
  QSpaceInfo::branch(Home, const IntVar&, TieBreak<IntVarBranch>, IntValBranch,
                     QIntBranchFilter, QIntVarValPrint);
  template std::vector<BrancherHandle>
  QSpaceInfo::branch(Home, const BoolVarArgs&, IntVarBranch, IntValBranch,
                     QBoolBranchFilter, QBoolVarValPrint);
  template std::vector<BrancherHandle>
  QSpaceInfo::branch(Home, const BoolVarArgs&, TieBreak<IntVarBranch>, IntValBranch,
                     QBoolBranchFilter, QBoolVarValPrint);
  template std::vector<BrancherHandle>
  QSpaceInfo::branch(Home, const BoolVar&, IntVarBranch, IntValBranch,
                     QBoolBranchFilter, QBoolVarValPrint);
  template std::vector<BrancherHandle>
  QSpaceInfo::branch(Home, const BoolVar&, TieBreak<IntVarBranch>, IntValBranch,
                     QBoolBranchFilter, QBoolVarValPrint);

}
