#include <tavelin/qspace.hh>

namespace Gecode {

  QSpaceInfo::QSpaceInfo(void)
    : strategyRecording(false), strategyFlags(SF_RECORD | SF_FALLBACK),
      watchedPropagatorCount(0), clonedDeclarations(false), clonedPrefix(false) {
    sharedInfo.init(strategyFlags);
  }

  QSpaceInfo::QSpaceInfo(Space& home, QSpaceInfo& other)
    : sharedInfo(other.sharedInfo),
      strategyRecording(other.strategyRecording),
      strategyFlags(other.strategyFlags),
      watchedPropagatorCount(other.watchedPropagatorCount),
      clonedDeclarations(other.clonedDeclarations ||
                         (other.universalIntVars.size() > 0) ||
                         (other.universalBoolVars.size() > 0)),
      clonedPrefix(other.clonedPrefix || (other.prefixIntVars.size() > 0) ||
                   (other.prefixBoolVars.size() > 0)) {
    if (other.strategyFlags & SF_EXPAND) {
      branchedBoolVars.update(home, other.branchedBoolVars);
      branchedIntVars.update(home, other.branchedIntVars);
    }
  }

  QSpaceInfo::QSpaceInfo(Space& home, bool share, QSpaceInfo& other)
    : QSpaceInfo(home, other) {
    // Gecode itself always shares: an unshared clone is made here
    if (!share && sharedInfo)
      sharedInfo.unshare();
  }

  QSpaceInfo::~QSpaceInfo(void) {}

  /*
   * The universal lists and the variables branch took are modelling-time
   * data that clones leave behind: a clone cannot tell a declaration that
   * its originals would refuse.
   */
  void
  QSpaceInfo::requireDeclarationsKnown(void) const {
    if (clonedDeclarations)
      throw UniversalBeforeClone("QSpaceInfo::branch");
  }

  void
  QSpaceInfo::requireModellingKnown(void) const {
    if (clonedPrefix)
      throw UniversalAfterBranch("QSpaceInfo::declareUniversal");
    if (clonedDeclarations)
      throw UniversalBeforeClone("QSpaceInfo::declareUniversal");
  }

  /*
   * Defined here, the class's type information exists once, in the
   * library: casts compare it by address instead of by name.
   */
  void
  QSpaceInfo::vtableAnchor(void) {}

  QSpaceInfoLocator&
  QSpaceInfoLocator::searched(void) {
    // One per thread: searches in other threads teach their own
    static thread_local QSpaceInfoLocator locator;
    return locator;
  }

  void
  QSpaceInfo::updateQSpaceInfo(const BrancherHandle& bh,
                               unsigned int quantifier, const BoolVarArgs& x) {
    sharedInfo->recordBrancher(*this, bh, quantifier, x);
    if (strategyFlags & SF_EXPAND) {
      BoolVarArgs all(branchedBoolVars);
      all << x;
      branchedBoolVars = BoolVarArray(dynamic_cast<Space&>(*this), all);
    }
  }

  void
  QSpaceInfo::updateQSpaceInfo(const BrancherHandle& bh,
                               unsigned int quantifier, const IntVarArgs& x) {
    sharedInfo->recordBrancher(*this, bh, quantifier, x);
    if (strategyFlags & SF_EXPAND) {
      IntVarArgs all(branchedIntVars);
      all << x;
      branchedIntVars = IntVarArray(dynamic_cast<Space&>(*this), all);
    }
  }

  QuantArgs::QuantArgs(int n, unsigned int q0, ...)
    : ArgArray<unsigned int>(n) {
    if (n > 0) {
      va_list args;
      va_start(args, q0);
      a[0] = q0;
      for (int i = 1; i < n; i++)
        a[i] = va_arg(args, unsigned int);
      va_end(args);
    }
  }

}
