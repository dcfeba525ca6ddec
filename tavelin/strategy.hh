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
    /// Block storage of the dynamic form (empty in the static form)
    std::vector<StrategyNode*> blocks;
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
   * that order ever be broken, the recorder drops its tree and records
   * nothing more instead of writing outside its storage.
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
    /// Release the node storage and stop recording
    void dropTree(void);
    /// Whether the \a n nodes from \a n0 on lie inside the storage
    bool inStorage(const StrategyNode* n0, int n) const;
    /// Write the subtree at \a n of \a size nodes at depth \a d
    void printSubtree(std::ostream& os, const StrategyNode* n,
                      int size, int d) const;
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
  private:
    Strategy& operator =(const Strategy&) = delete;
  };

}

#endif
