#ifndef TAVELIN_QSPACE_HH
#define TAVELIN_QSPACE_HH

#include <cstdarg>
#include <cstddef>
#include <iosfwd>
#include <typeinfo>
#include <utility>
#include <vector>

#include <gecode/kernel.hh>
#include <gecode/int.hh>

#include <tavelin/strategy.hh>

namespace Gecode {

  /// %Exception: a variable is declared universal after it was branched on
  class UniversalAfterBranch : public Exception {
  public:
    UniversalAfterBranch(const char* l)
      : Exception(l, "Variable declared universal after branching on it") {}
  };

  /// %Exception: a variable is declared universal a second time
  class UniversalTwice : public Exception {
  public:
    UniversalTwice(const char* l)
      : Exception(l, "Variable declared universal twice") {}
  };

  /// %Exception: the prefix is stated in a clone that lacks the universal declarations
  class UniversalBeforeClone : public Exception {
  public:
    UniversalBeforeClone(const char* l)
      : Exception(l, "Variables declared universal before cloning are unknown to the clone") {}
  };

  /// Quantifier of a variable or of a brancher
  enum QuantifierType {
    QT_EXISTENTIAL = 0,
    QT_UNIVERSAL = 1
  };

  /// Bits of QSpaceInfo::strategyFlags
  enum StrategyFlag {
    SF_RECORD   = 1, ///< Record a winning strategy
    SF_DYNAMIC  = 2, ///< Store the tree in blocks instead of one array
    SF_FALLBACK = 4, ///< Switch to blocks when the whole tree cannot be had
    SF_EXPAND   = 8  ///< Record solutions from all branched variables
  };

  /// What the quantified search knows of one brancher
  struct BrancherInfo {
    /// Quantifier of all the brancher's variables
    unsigned int quantifier;
    /// Global variable index of the brancher's first variable
    int offset;
    /// Number of the brancher's variables
    int size;
  };

  /**
   * \brief Identifier of a brancher
   *
   * Gecode hands out brancher identifiers in increasing order within a
   * space and copies them into clones; a handle names a brancher by it.
   */
  class BrancherHandle {
  private:
    unsigned int _id;
  public:
    /// Handle of no brancher
    BrancherHandle(void);
    /// Handle of brancher \a b
    BrancherHandle(const Brancher& b);
    /// Handle of the brancher with identifier \a id
    explicit BrancherHandle(unsigned int id);
    /// Identifier of the brancher
    unsigned int id(void) const;
    /// Handle of the brancher posted last in \a home
    static BrancherHandle newest(const Space& home);
  };

  /// Filter of quantified branching over integer variables
  typedef bool (*QIntBranchFilter)(const Space& home, IntVar x, int i);
  /// Filter of quantified branching over Boolean variables
  typedef bool (*QBoolBranchFilter)(const Space& home, BoolVar x, int i);
  /// Print function of quantified branching over integer variables
  typedef void (*QIntVarValPrint)(const Space& home, const BrancherHandle& bh,
                                  unsigned int a, IntVar x, int i,
                                  const int& n, std::ostream& o);
  /// Print function of quantified branching over Boolean variables
  typedef void (*QBoolVarValPrint)(const Space& home, const BrancherHandle& bh,
                                   unsigned int a, BoolVar x, int i,
                                   const int& n, std::ostream& o);

  class QuantArgs;

  /// Traits of the argument array of quantifiers
  template<>
  class ArrayTraits<ArgArray<unsigned int>> {
  public:
    typedef QuantArgs StorageType;
    typedef unsigned int ValueType;
    typedef QuantArgs ArgsType;
  };

  /// Argument array of quantifiers
  class QuantArgs : public ArgArray<unsigned int> {
  public:
    /// Empty array
    QuantArgs(void);
    /// Array of \a n quantifiers
    explicit QuantArgs(int n);
    /// Copy of \a a
    QuantArgs(const ArgArray<unsigned int>& a);
    /// Array of the \a n quantifiers \a q0 and those that follow it
    QuantArgs(int n, unsigned int q0, ...);
  };

  /**
   * \brief Mix-in that makes a model space quantified
   *
   * A model derives from Gecode::Space (through the script base) and from
   * this class. It declares its universal variables before it posts any
   * constraint on them (a declaration after a post that narrowed a
   * variable quantifies only over what is left), then states its
   * quantifier prefix together with its branching through branch.
   */
  class QSpaceInfo {
  public:
    /// Information that a space shares with all its clones
    class QSpaceSharedInfoO : public SharedHandle::Object {
    public:
      /// Position and kind (0 Boolean, 1 integer) of each variable recorded with SF_EXPAND
      std::vector<std::pair<int,int>> varPositions;
      /// Entry id-1 describes the brancher with identifier id
      std::vector<BrancherInfo> brancherTable;
      /// Recorder of the winning strategy (owned), or none
      Strategy* strategy;
      /// Note the choice on variable \a x (global index \a var) to the recorder
      void noteChoice(int var, const IntVar& x);
      /// Note the choice on variable \a x (global index \a var) to the recorder
      void noteChoice(int var, const BoolVar& x);
      /// Note the last choice again, with the bounds its variable has now
      void noteChoiceAgain(void);
      /// Forget the last choice noted, whose space may go
      void forgetChoice(void);
      /// Forget which brancher's hook printed last
      void clearPrinted(void);
      /// Note that a hook prints a choice of the brancher with identifier \a id
      void notePrinted(unsigned int id);
      /**
       * \brief Identifier of the brancher whose choice a hook printed first since clearPrinted, or 0
       *
       * The engine reads the quantifier of a choice it enters from here,
       * and from the choice's archive only for a brancher without hooks.
       */
      unsigned int printed(void) const;
      /// Whether an engine other than \a engine drives the recorder
      bool drivenByOther(const void* engine) const;
      /// Let \a engine drive the recorder, if there is one
      void claim(const void* engine);
      /// Let the recorder go, if \a engine drives it
      void release(const void* engine);
      /// Shared object whose recorder follows \a flags
      QSpaceSharedInfoO(unsigned int flags);
      /// Deep copy, recorder included
      QSpaceSharedInfoO(const QSpaceSharedInfoO& o);
      /// Return a new deep copy
      QSpaceSharedInfoO* copy(void) const;
      /// Delete the recorder
      virtual ~QSpaceSharedInfoO(void);
      /// Record brancher \a bh over the Boolean variables \a x
      void recordBrancher(QSpaceInfo& info, const BrancherHandle& bh,
                          unsigned int quantifier, const BoolVarArgs& x);
      /// Record brancher \a bh over the integer variables \a x
      void recordBrancher(QSpaceInfo& info, const BrancherHandle& bh,
                          unsigned int quantifier, const IntVarArgs& x);
      /// Prepare the recorder for a search under \a flags; return the flags kept
      unsigned int setUpStrategy(unsigned int flags);
    private:
      /// Engine that drives the recorder, or none
      const void* recordingEngine;
      /// See printed
      unsigned int printedBrancher;
      /// Global index of the variable of the last choice noted, or -1
      int lastChoiceVar;
      /// That variable, in the space where the choice was noted
      IntVar lastChoiceInt;
      BoolVar lastChoiceBool;
      /// Enter \a size variables for brancher \a bh, return its offset
      int enterBrancher(const BrancherHandle& bh, unsigned int quantifier, int size);
      QSpaceSharedInfoO& operator =(const QSpaceSharedInfoO&) = delete;
    };
    /// Handle to the shared information
    class QSpaceSharedInfo : public SharedHandle {
    public:
      /// Refer to a new shared object made with \a flags
      void init(unsigned int flags);
      /// Replace the object by a deep copy of its own
      void unshare(void);
      /// Access the shared object
      QSpaceSharedInfoO* operator ->(void) const;
    };

    /// Universal integer variables, in declaration order
    IntVarArgs universalIntVars;
    /// Entry i is the shadow of universalIntVars[i]
    IntVarArgs universalIntShadows;
    /// Universal Boolean variables, in declaration order
    BoolVarArgs universalBoolVars;
    /// Entry i is the shadow of universalBoolVars[i]
    BoolVarArgs universalBoolShadows;
    /// The object shared with all clones
    QSpaceSharedInfo sharedInfo;
    /// Whether notes go to the recorder
    bool strategyRecording;
    /// StrategyFlag bits
    unsigned int strategyFlags;
    /// Number of live watch propagators
    int watchedPropagatorCount;
    /// Boolean variables branched while SF_EXPAND was set
    BoolVarArray branchedBoolVars;
    /// Integer variables branched while SF_EXPAND was set
    IntVarArray branchedIntVars;

    /// Fresh quantified space: flags 5, an empty static recorder
    QSpaceInfo(void);
    /// Cloning: the clone shares the information of \a other
    QSpaceInfo(Space& home, QSpaceInfo& other);
    /// Cloning; without \a share the clone gets a deep copy of the shared information
    QSpaceInfo(Space& home, bool share, QSpaceInfo& other);
    /// Release the shared information
    ~QSpaceInfo(void);
    /// Makes the class polymorphic, for casts to and from Space
    virtual void vtableAnchor(void);

    /**
     * \brief Declare \a x universal: post a watch between \a x and its new shadow
     *
     * Throws UniversalTwice for a variable declared before, and
     * UniversalAfterBranch for one that branch has already taken. A clone
     * does not know what its originals declared or branched: in a clone
     * of a space that called branch it throws UniversalAfterBranch, and
     * in a clone of one that declared universal variables
     * UniversalBeforeClone.
     */
    void declareUniversal(Home home, const IntVar& x);
    /// Declare the Boolean variable \a x universal, as for integer variables
    void declareUniversal(Home home, const BoolVar& x);

    /**
     * \brief Branch on \a x in prefix order
     *
     * Cuts \a x into maximal runs of equal quantifier, branches on the
     * shadow of every universal variable in its place, and posts one
     * brancher per run. Returns the handles of the branchers posted.
     * Throws UniversalBeforeClone in a clone of a space that declared
     * universal variables: the declarations stay with the original.
     */
    template<class VarBranch>
    std::vector<BrancherHandle>
    branch(Home home, const IntVarArgs& x, VarBranch vars, IntValBranch vals,
           QIntBranchFilter bf = nullptr, QIntVarValPrint vvp = nullptr);
    /// Branch on the single variable \a x
    template<class VarBranch>
    std::vector<BrancherHandle>
    branch(Home home, const IntVar& x, VarBranch vars, IntValBranch vals,
           QIntBranchFilter bf = nullptr, QIntVarValPrint vvp = nullptr);
    /// Branch on \a x in prefix order (Boolean variables)
    template<class VarBranch>
    std::vector<BrancherHandle>
    branch(Home home, const BoolVarArgs& x, VarBranch vars, IntValBranch vals,
           QBoolBranchFilter bf = nullptr, QBoolVarValPrint vvp = nullptr);
    /// Branch on the single Boolean variable \a x
    template<class VarBranch>
    std::vector<BrancherHandle>
    branch(Home home, const BoolVar& x, VarBranch vars, IntValBranch vals,
           QBoolBranchFilter bf = nullptr, QBoolVarValPrint vvp = nullptr);

    /**
     * \brief Write the recorded winning strategy to \a os, if there is a recorder
     *
     * A line "v_i(n)" names the variable of global index i and the
     * number n of its children; each child is a value line, a number or
     * "[a,b]", followed one level deeper by what comes after it. A range
     * gives the bounds of the values that the choice left: values within
     * the bounds that propagation removed are no moves of the strategy.
     * The children of a universal variable are read in order, a value
     * belonging to the first child whose bounds hold it. A recorder that
     * dropped its tree writes only the final empty line.
     */
    void printStrategy(std::ostream& os) const;
  protected:
    /// Record brancher \a bh, posted over exactly \a x, with \a quantifier
    void updateQSpaceInfo(const BrancherHandle& bh, unsigned int quantifier,
                          const BoolVarArgs& x);
    /// Record brancher \a bh, posted over exactly \a x, with \a quantifier
    void updateQSpaceInfo(const BrancherHandle& bh, unsigned int quantifier,
                          const IntVarArgs& x);
  private:
    /// Variables that branch has taken, while the model is built
    IntVarArgs prefixIntVars;
    BoolVarArgs prefixBoolVars;
    /// Whether a space this one was cloned from declared universal variables
    bool clonedDeclarations;
    /// Whether a space this one was cloned from called branch
    bool clonedPrefix;
    /// Throw unless every universal declaration made so far is known here
    void requireDeclarationsKnown(void) const;
    /// Throw unless the declarations and the prefix made so far are known here
    void requireModellingKnown(void) const;
    QSpaceInfo(const QSpaceInfo&) = delete;
    QSpaceInfo& operator =(const QSpaceInfo&) = delete;
  };

  /**
   * \brief Where the QSpaceInfo part lies in spaces of one dynamic type
   *
   * A dynamic cast from Space walks the model's class hierarchy and
   * costs about as much as a search node. All spaces of one dynamic type
   * hold their QSpaceInfo part at the same offset, so once a cast has
   * found the part in a built space, spaces of that type are served by
   * the offset and only spaces of other types by a cast.
   */
  class QSpaceInfoLocator {
  private:
    /// Dynamic type of the spaces served by the offset, or none
    const std::type_info* type;
    /// Address of the QSpaceInfo part less the address of the space
    std::ptrdiff_t offset;
  public:
    /// Locator that knows no type yet
    QSpaceInfoLocator(void);
    /// QSpaceInfo part of \a s, or null; a part found teaches the offset of \a s's type
    QSpaceInfo* find(Space& s);
    /// QSpaceInfo part of \a s, as find; throws std::bad_cast when there is none
    QSpaceInfo& operator ()(Space& s);
    /// QSpaceInfo part of \a s, as find; throws std::bad_cast when there is none
    const QSpaceInfo& operator ()(const Space& s);
    /**
     * \brief Locator of this thread
     *
     * The quantified search, the choice hooks and the watch all find the
     * parts of the spaces searched in this thread through it.
     */
    static QSpaceInfoLocator& searched(void);
  };

  extern template std::vector<BrancherHandle>
  QSpaceInfo::branch(Home, const IntVarArgs&, IntVarBranch, IntValBranch,
                     QIntBranchFilter, QIntVarValPrint);
  extern template std::vector<BrancherHandle>
  QSpaceInfo::branch(Home, const IntVarArgs&, TieBreak<IntVarBranch>, IntValBranch,
                     QIntBranchFilter, QIntVarValPrint);
  extern template std::vector<BrancherHandle>
  QSpaceInfo::branch(Home, const IntVar&, IntVarBranch, IntValBranch,
                     QIntBranchFilter, QIntVarValPrint);
  extern template std::vector<BrancherHandle>
  QSpaceInfo::branch(Home, const IntVar&, TieBreak<IntVarBranch>, IntValBranch,
                     QIntBranchFilter, QIntVarValPrint);
  extern template std::vector<BrancherHandle>
  QSpaceInfo::branch(Home, const BoolVarArgs&, IntVarBranch, IntValBranch,
                     QBoolBranchFilter, QBoolVarValPrint);
  extern template std::vector<BrancherHandle>
  QSpaceInfo::branch(Home, const BoolVarArgs&, TieBreak<IntVarBranch>, IntValBranch,
                     QBoolBranchFilter, QBoolVarValPrint);
  extern template std::vector<BrancherHandle>
  QSpaceInfo::branch(Home, const BoolVar&, IntVarBranch, IntValBranch,
                     QBoolBranchFilter, QBoolVarValPrint);
  extern template std::vector<BrancherHandle>
  QSpaceInfo::branch(Home, const BoolVar&, TieBreak<IntVarBranch>, IntValBranch,
                     QBoolBranchFilter, QBoolVarValPrint);

}

#include <tavelin/space/brancher-handle.hpp>
#include <tavelin/space/quant-args.hpp>
#include <tavelin/space/qspace-info.hpp>
#include <tavelin/space/qspace-locator.hpp>
// declareUniversal, a member of QSpaceInfo, is modelling support compiled into every model
#include <tavelin/modelling/watch.hh>
#include <tavelin/modelling/universal.hpp>

#endif
