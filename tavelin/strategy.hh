#ifndef TAVELIN_STRATEGY_HH
#define TAVELIN_STRATEGY_HH

#include <ostream>
#include <vector>

namespace Gecode {

  class QSpaceInfo;

  /**
   * \brief Node of a recorded winning strategy
   *
   * A variable node holds the global index of its variable in \a first and
   * the number of children recorded below it in \a second. A value node
   * holds the bounds of the variable right after the choice was committed;
   * \a leaf tells that nothing is recorded below it.
   */
  struct StrategyNode {
    int first;
    int second;
    bool leaf;
  };

  /// One level of the path that the recorder follows
  struct StrategyLevel {
    /// Global index of the level's variable
    int var = -1;
    /// Bounds of the level's current choice
    int min = 0;
    int max = 0;
    /// The level's variable node
    StrategyNode* varNode = nullptr;
    /// The value node of the level's current choice
    StrategyNode* valueNode = nullptr;
    /// Nodes in the subtree that follows each value node of the level
    int stride = 0;
    /// Blocks (slots of the block table) released together with the level
    std::vector<int> blocks;
    /// Block stride of the dynamic form (0 in the static form)
    int blockStride = 0;
  };

  /**
   * \brief Recorder of a winning strategy, with the whole tree in one array
   *
   * Variables are registered in branching order before the search; then
   * the search reports every choice it enters, every solved and every
   * failed node. Choices of the existential player that led to a failure
   * are overwritten, choices of the universal player after a success open
   * a new sibling.
   *
   * The notifications rely on choices coming in increasing variable index
   * along every path, consecutive per variable, and on at most as many
   * children per variable node as the variable has alternatives. Should
   * that order ever be broken (a variable heuristic over a block breaks
   * it whenever a path chooses a variable after one of higher index), the
   * recorder says so once on standard error, drops its tree and records
   * nothing more instead of writing outside its storage. The search drops
   * it as well when it moves on at a choice that no hook noted, below
   * which choices were noted: those moves would stay in the tree.
   */
  class Strategy {
  protected:
    /// Node storage (zero-filled when obtained), or none
    StrategyNode* tree;
    /// Alternatives per global variable index (0: never registered)
    std::vector<int> alternatives;
    /// Level at which each variable was last opened (-1: never)
    std::vector<int> levelOfVar;
    /// Number of nodes of the whole static tree
    int treeSize;
    /// Where the next node is written
    StrategyNode* cur;
    /// One record per registered variable; the first \a depth are the path
    std::vector<StrategyLevel> levels;
    /// Number of levels on the current path
    int depth;
    /// Last report: 0 none, 1 choice, 2 solution, 3 failure
    int state;
    /// Per global index: whether children of one of its variable nodes overlap (expand forms)
    std::vector<char> overlapping;
    /// Nodes that one stretch of storage holds
    struct Region {
      const StrategyNode* begin;
      int size;
      /// Whether the \a n nodes from \a n0 on lie inside the region
      bool holds(const StrategyNode* n0, int n) const;
    };
    /// Copy of \a other, with its node storage when \a storage is set
    Strategy(const Strategy& other, bool storage);
    /// Zero-filled storage for \a n nodes, or none; never throws
    static StrategyNode* newNodes(int n);
    /**
     * \brief Nodes of the tree over the registered indices \a from to \a to
     *
     * Each node below \a to counts \a base nodes. A size beyond 32 bits
     * gives a number beyond 32 bits.
     */
    long long treeNodes(int from, int to, long long base) const;
    /// Whether \a var is a registered global index
    bool registered(int var) const;
    /// Level on the current path that the search moved on at with \a var, or -1
    int levelMovedOn(int var) const;
    /**
     * \brief Resume the path at level \a l after a solution or a failure
     *
     * After a solution the next sibling follows \a distance + 1 nodes
     * after the last one; false when the variable has no alternative left.
     */
    bool resumeAt(int l, int distance);
    /// Write the variable node of \a var at \a cur and open its level at \a depth
    void openLevel(int var, int stride, int blockStride);
    /// Write the value node of the level at \a depth inside \a r, and go below it
    void noteValue(Region r, int min, int max);
    /// Whether the \a n nodes from \a n0 on lie inside the storage
    bool inStorage(const StrategyNode* n0, int n) const;
    /// Write the subtree at \a n of \a size nodes in \a r at depth \a d
    void printSubtree(std::ostream& os, Region r, const StrategyNode* n,
                      int size, int d) const;
    /**
     * \brief Merge the path of the solution \a solved into the tree
     *
     * The walk starts at the first node, in region \a r, with \a s nodes
     * of tree and \a b nodes of storage below it.
     */
    void mergeSolution(const QSpaceInfo& solved, Region r, int s, int b);
  public:
    /// Empty recorder: nothing registered, no storage
    Strategy(void);
    /// Deep copy, storage included
    Strategy(const Strategy& other);
    /// Write the recorded tree as text
    virtual void print(std::ostream& os) const;
    /// Release storage
    virtual ~Strategy(void);
    /// Return a new deep copy
    virtual Strategy* clone(void) const;
    /// Lay out the node storage for the registered variables
    virtual bool strategyInit(void);
    /// Start recording afresh on the same storage
    virtual void strategyReset(void);
    /// The search reached a failed node
    virtual void strategyNoteFailure(void);
    /// The search reached a solved node
    virtual void strategyNoteSolution(const QSpaceInfo& solved);
    /// The search entered a choice on variable \a var with bounds \a min, \a max
    virtual void strategyNoteChoice(int var, int min, int max);
    /// Register variable \a var with \a alternatives possible children
    void strategyRegisterVariable(int var, int alternatives);
    /// The search moved on at a choice that it could not note: say so once on standard error, and drop the tree
    void strategyUnrecordable(void);
  protected:
    /// Release the node storage and stop recording
    virtual void dropTree(void);
    /// Where a subtree read at \a n really starts: follows links between blocks
    virtual bool follow(Region& r, const StrategyNode*& n, int& size) const;
    /**
     * \brief Continue the walk of mergeSolution at the end of a block's range
     *
     * Entered at \a cur before the variable \a var; follows the link there
     * unless \a writing, else links a new block. Gives false when the walk
     * cannot go on.
     */
    virtual bool enterBlock(int var, Region& r, int& s, int& b, bool& writing);
    /// The walk of mergeSolution keeps (or discards) the subtrees below \a var
    virtual void belowVariable(int var, bool keep);
    /// Say once on standard error that the notes came out of order, and drop the tree
    void disordered(void);
    /// Write \a why on standard error if there is a tree, and drop it
    void drop(const char* why);
    /// Forget the overlaps, and mark the first of \a size nodes so that the next solution writes its path afresh
    void startMerge(int size);
  private:
    Strategy& operator =(const Strategy&) = delete;
  };

  /**
   * \brief Recorder of a winning strategy, with the tree in blocks
   *
   * A block holds the subtree of a range of consecutive variables, laid
   * out as the whole tree is by Strategy, in at most maxBlockNodes nodes.
   * Below each value node of the range's last variable it keeps room for
   * a link pair: a link node (first -1, leaf) and a reference node (the
   * slot of the next block in first, its node count in second). The next
   * block is obtained only when the search goes below that value node.
   * Blocks of a failed subtree are released as the search discards it,
   * blocks of a successful one live until reset or destruction.
   */
  class DynamicStrategy : public Strategy {
  public:
    /// Largest number of nodes of one block
    static const int maxBlockNodes = 2048;
  protected:
    /// Node count of the first block, which is tree
    int blockSize;
    /// A block obtained during the search
    struct Block {
      StrategyNode* nodes;
      int size;
    };
    /// Blocks by slot; a released slot holds no nodes
    std::vector<Block> blockTable;
    /// Released slots, for reuse
    std::vector<int> freeSlots;
    /// Range of one block: its last global index, tree size and node count
    struct Layout {
      int last;
      int treeNodes;
      int blockNodes;
    };
    /// Block layout per first variable (last -1: not computed yet)
    std::vector<Layout> layouts;
    /// Storage and range of the block that holds a level's variable node
    struct Frame {
      StrategyNode* begin;
      int size;
      int last;
    };
    /// Frame of each level on the current path
    std::vector<Frame> frames;
    /// Frame of the first block
    Frame firstFrame;
    /// Layout of a block whose range starts at \a var; false if none fits
    bool blockLayout(int var, Layout& l);
    /// Obtain a zero-filled block of \a size nodes, return its slot
    int openBlock(int size);
    /**
     * \brief Link a new block for the range that starts at \a var
     *
     * The link pair is written at \a cur, which must lie inside \a r and
     * then moves to the block's first node. Gives false, having stopped
     * recording, when the level does not fit or \a r has no room.
     */
    bool linkBlock(int var, Region r, Layout& l, int& slot);
    /// Release every block of \a list and empty it
    void releaseBlocks(std::vector<int>& list);
    /// Append the blocks of \a from to \a to and empty \a from
    static void moveBlocks(std::vector<int>& from, std::vector<int>& to);
    /// Report that a level does not fit into a block, and stop recording
    void cannotStoreLevel(void);
    /// Storage region of \a n among the first block and the block table
    Region regionOf(const StrategyNode* n) const;
  public:
    /// Empty recorder: nothing registered, no storage
    DynamicStrategy(void);
    /// Recorder with the registration of \a s and no storage
    explicit DynamicStrategy(const Strategy& s);
    /// Deep copy, every block included
    DynamicStrategy(const DynamicStrategy& other);
    virtual void print(std::ostream& os) const;
    virtual ~DynamicStrategy(void);
    virtual Strategy* clone(void) const;
    virtual bool strategyInit(void);
    virtual void strategyReset(void);
    virtual void strategyNoteChoice(int var, int min, int max);
  protected:
    /// Release all storage, blocks included, and stop recording
    virtual void dropTree(void);
    virtual bool follow(Region& r, const StrategyNode*& n, int& size) const;
  };

  /**
   * \brief Recorder that merges the path of every solution into one array
   *
   * Only solutions are recorded: each one from the bounds of all branched
   * variables in the solved space, so that variables fixed by propagation
   * appear too. A reset starts a new tree: merged into the tree of an
   * interrupted run, the paths of a new run could push out children that
   * it does not find again.
   *
   * A path is merged along the last child of each variable node, as a
   * search that branches every block in index order delivers them. A new
   * value of an existential variable replaces the recorded one, in any
   * order: the recorded value's subtree failed. The text gives a value of
   * a universal variable to the first child that holds it, so a universal
   * domain must not reach into the bounds of an earlier child: neither
   * for a new sibling nor, where children overlap ([1,1], then [0,2] for
   * x != 1), for a path that follows the last child. Under a variable
   * heuristic over a block (any selection but INT_VAR_NONE) the search
   * may come back to such values after branching another variable of the
   * block, and a merged tree could leave them unanswered: the recorder
   * then says once on standard error that the notes are out of order and
   * drops the tree, which prints as an empty line.
   */
  class StaticExpandStrategy : public Strategy {
  public:
    /// Empty recorder: nothing registered, no storage
    StaticExpandStrategy(void);
    virtual Strategy* clone(void) const;
    virtual bool strategyInit(void);
    virtual void strategyReset(void);
    virtual void strategyNoteFailure(void);
    virtual void strategyNoteSolution(const QSpaceInfo& solved);
    virtual void strategyNoteChoice(int var, int min, int max);
  };

  /**
   * \brief Recorder that merges the path of every solution into blocks
   *
   * Level record i lists the blocks that belong to global variable i: the
   * block opened for its variable node and those moved up to it. Paths
   * are merged as by StaticExpandStrategy, which drops the tree under a
   * variable heuristic in the same cases, so both print the same text.
   */
  class DynamicExpandStrategy : public DynamicStrategy {
  public:
    /// Empty recorder: nothing registered, no storage
    DynamicExpandStrategy(void);
    /// Recorder with the registration of \a s and no storage
    explicit DynamicExpandStrategy(const Strategy& s);
    virtual Strategy* clone(void) const;
    virtual bool strategyInit(void);
    virtual void strategyReset(void);
    virtual void strategyNoteFailure(void);
    virtual void strategyNoteSolution(const QSpaceInfo& solved);
    virtual void strategyNoteChoice(int var, int min, int max);
  protected:
    virtual bool enterBlock(int var, Region& r, int& s, int& b, bool& writing);
    virtual void belowVariable(int var, bool keep);
  };

}

#endif
