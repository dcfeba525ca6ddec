/*
 * Holds what the clones of a space share during a search: the recorder, the table of branchers and
 * the choice noted last. A new brancher goes through recordBrancher, which reserves a run of
 * global variable indices and registers them with the recorder. setUpStrategy has to follow,
 * because storage is laid out for the variables registered by then. After that, choices reach the
 * recorder through noteChoice and noteChoiceAgain.
 */
#include <tavelin/qspace.hh>

namespace Gecode {

  namespace {

    /// Recorder that a shared object made with \a flags starts with
    Strategy*
    newRecorder(unsigned int flags) {
      if (flags & SF_DYNAMIC)
        return (flags & SF_EXPAND) ? new DynamicExpandStrategy()
          : new DynamicStrategy();
      return (flags & SF_EXPAND) ? new StaticExpandStrategy() : new Strategy();
    }

    /// Block-form recorder taking over the registration of \a s under \a flags
    Strategy*
    blockRecorder(const Strategy& s, unsigned int flags) {
      if (flags & SF_EXPAND)
        return new DynamicExpandStrategy(s);
      return new DynamicStrategy(s);
    }

  }

  void
  QSpaceInfo::QSpaceSharedInfo::init(unsigned int flags) {
    object(new QSpaceSharedInfoO(flags));
  }

  // Puts a deep copy, recorder included, into this handle, so that later notes made here no longer
  // reach the other handles.
  void
  QSpaceInfo::QSpaceSharedInfo::unshare(void) {
    object((*this)->copy());
  }

  QSpaceInfo::QSpaceSharedInfoO::QSpaceSharedInfoO(unsigned int flags)
    : strategy(nullptr), recordingEngine(nullptr), printedBrancher(0),
      lastChoiceVar(-1) {
    if (flags & SF_RECORD)
      strategy = newRecorder(flags);
  }

  // The base is default-constructed so that the copy starts its own reference count. The last
  // choice is not taken over, since it refers to a variable of a space that is searched through o.
  QSpaceInfo::QSpaceSharedInfoO::QSpaceSharedInfoO(const QSpaceSharedInfoO& o)
    : SharedHandle::Object(),
      varPositions(o.varPositions), brancherTable(o.brancherTable),
      strategy(o.strategy != nullptr ? o.strategy->clone() : nullptr),
      recordingEngine(nullptr), printedBrancher(0), lastChoiceVar(-1) {}

  QSpaceInfo::QSpaceSharedInfoO*
  QSpaceInfo::QSpaceSharedInfoO::copy(void) const {
    return new QSpaceSharedInfoO(*this);
  }

  QSpaceInfo::QSpaceSharedInfoO::~QSpaceSharedInfoO(void) {
    delete strategy;
  }

  // Requires a recorder. The variable is kept along with its index so that noteChoiceAgain can
  // read the bounds that propagation left.
  void
  QSpaceInfo::QSpaceSharedInfoO::noteChoice(int var, const IntVar& x) {
    strategy->strategyNoteChoice(var, x.min(), x.max());
    lastChoiceVar = var;
    lastChoiceInt = x;
    lastChoiceBool = BoolVar();
  }

  void
  QSpaceInfo::QSpaceSharedInfoO::noteChoice(int var, const BoolVar& x) {
    strategy->strategyNoteChoice(var, x.min(), x.max());
    lastChoiceVar = var;
    // An empty lastChoiceInt is what makes noteChoiceAgain read the Boolean variable instead.
    lastChoiceInt = IntVar();
    lastChoiceBool = x;
  }

  /*
   * A choice is noted right after its commit, before propagation. Noted
   * again once its node is propagated, it refines its value node in place
   * to the bounds propagation left, even when propagation removed the
   * brancher (a model may kill it).
   */
  void
  QSpaceInfo::QSpaceSharedInfoO::noteChoiceAgain(void) {
    if ((lastChoiceVar < 0) || (strategy == nullptr))
      return;
    if (lastChoiceInt.varimp() != nullptr)
      strategy->strategyNoteChoice(lastChoiceVar, lastChoiceInt.min(), lastChoiceInt.max());
    else
      strategy->strategyNoteChoice(lastChoiceVar, lastChoiceBool.min(), lastChoiceBool.max());
    // Forgetting the choice turns a second call into a no-op.
    forgetChoice();
  }

  void
  QSpaceInfo::QSpaceSharedInfoO::forgetChoice(void) {
    lastChoiceVar = -1;
    lastChoiceInt = IntVar();
    lastChoiceBool = BoolVar();
  }

  int
  QSpaceInfo::QSpaceSharedInfoO::enterBrancher(const BrancherHandle& bh,
                                               unsigned int quantifier,
                                               int size) {
    // Continue after the last entry, so unrecorded branchers leave no gap
    int offset = 0;
    // If brancher 1 holds 3 variables from offset 0 and brancher 3 comes next with 2, it gets
    // offset 3. Slot 2 becomes an empty filler, and the following brancher starts at 3 + 2 = 5.
    if (!brancherTable.empty())
      offset = brancherTable.back().offset + brancherTable.back().size;
    /*
     * Identifiers grow within a space. An identifier below the table's
     * end overwrites its own entry and keeps all others readable.
     */
    if (bh.id() > brancherTable.size())
      brancherTable.resize(bh.id(), BrancherInfo{QT_EXISTENTIAL, 0, 0});
    // Identifier n lives in slot n - 1; the 0 of an empty handle gets no entry.
    if (bh.id() > 0)
      brancherTable[bh.id() - 1] = BrancherInfo{quantifier, offset, size};
    return offset;
  }

  void
  QSpaceInfo::QSpaceSharedInfoO::recordBrancher(QSpaceInfo& info,
                                                const BrancherHandle& bh,
                                                unsigned int quantifier,
                                                const BoolVarArgs& x) {
    int offset = enterBrancher(bh, quantifier, x.size());
    for (int i = 0; i < x.size(); i++) {
      // updateQSpaceInfo appends x only after this call, so size() is still the old length: with 4
      // variables stored, x[1] is entered as (5, 0). The second number tells Boolean (0) from
      // integer (1).
      if (info.strategyFlags & SF_EXPAND)
        varPositions.emplace_back(info.branchedBoolVars.size() + i, 0);
      if (strategy != nullptr) {
        // One child is enough for an existential variable, because a failed choice is overwritten
        // by the next one.
        int alternatives = 1;
        if (quantifier != QT_EXISTENTIAL)
          alternatives = x[i].assigned() ? 1 : 2;
        strategy->strategyRegisterVariable(offset + i, alternatives);
      }
    }
  }

  void
  QSpaceInfo::QSpaceSharedInfoO::recordBrancher(QSpaceInfo& info,
                                                const BrancherHandle& bh,
                                                unsigned int quantifier,
                                                const IntVarArgs& x) {
    int offset = enterBrancher(bh, quantifier, x.size());
    for (int i = 0; i < x.size(); i++) {
      if (info.strategyFlags & SF_EXPAND)
        varPositions.emplace_back(info.branchedIntVars.size() + i, 1);
      if (strategy != nullptr) {
        int alternatives = 1;
        // Counts domain values, not the width of the range: {1, 3, 7} gives 3.
        if (quantifier != QT_EXISTENTIAL)
          alternatives = static_cast<int>(x[i].size());
        strategy->strategyRegisterVariable(offset + i, alternatives);
      }
    }
  }

  // Returns the flags that recording really runs with, or 0 when nothing is recorded; in that case
  // the recorder is gone.
  unsigned int
  QSpaceInfo::QSpaceSharedInfoO::setUpStrategy(unsigned int flags) {
    if (!(flags & SF_RECORD) || (strategy == nullptr)) {
      delete strategy;
      strategy = nullptr;
      return 0;
    }
    if (strategy->strategyInit())
      return flags;
    if ((flags & (SF_DYNAMIC | SF_FALLBACK)) == SF_FALLBACK) {
      flags |= SF_DYNAMIC;
      // The new recorder takes its registration from the old one, so it must be built before the
      // delete.
      Strategy* blocks = blockRecorder(*strategy, flags);
      delete strategy;
      strategy = blocks;
      if (strategy->strategyInit())
        return flags;
    }
    delete strategy;
    strategy = nullptr;
    return 0;
  }

}
