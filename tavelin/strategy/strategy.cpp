/*
 * Records the strategy of a search as a tree in one preallocated array, where a variable node
 * comes before its value nodes and each value node is directly followed by room for its subtree.
 * Variables are registered first, strategyInit then sizes and allocates the array, and the notes
 * of choices, failures and solutions move cur through it. The levels hold the open path down to
 * depth, while state tells what was noted last: 0 nothing, 1 a choice, 2 a solution, 3 a failure.
 * A choice that does not fit drops the tree, and later notes then write no nodes.
 */
#include <tavelin/qspace.hh>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace Gecode {

  StrategyNode*
  Strategy::newNodes(int n) {
    // An empty tree still gets one node, since calloc of zero bytes may return null, which the
    // callers take for a failed allocation.
    return static_cast<StrategyNode*>
      (std::calloc(n > 0 ? static_cast<size_t>(n) : 1, sizeof(StrategyNode)));
  }

  // Works upwards from the last index: a level takes one variable node and, per alternative, a
  // value node plus the subtree below. Alternatives {1, 2, 1} with base 0 give 2, then 2 * (2 + 1)
  // + 1 = 7, then 1 * (7 + 1) + 1 = 9.
  long long
  Strategy::treeNodes(int from, int to, long long base) const {
    long long size = base;
    for (int i = to; i >= from; i--)
      if (alternatives[i] != 0) {
        size = static_cast<long long>(alternatives[i]) * (size + 1) + 1;
        if ((size > INT_MAX) || (size < 0))
          return static_cast<long long>(INT_MAX) + 1;
      }
    return size;
  }

  Strategy::Strategy(void)
    : tree(nullptr), treeSize(0), cur(nullptr), depth(0), state(0) {}

  Strategy::Strategy(const Strategy& other)
    : Strategy(other, true) {}

  Strategy::Strategy(const Strategy& other, bool storage)
    : tree(nullptr), alternatives(other.alternatives),
      levelOfVar(other.levelOfVar), treeSize(other.treeSize), cur(nullptr),
      levels(other.levels), depth(other.depth), state(other.state),
      overlapping(other.overlapping) {
    for (StrategyLevel& l : levels)
      l.varNode = l.valueNode = nullptr;
    if (!storage || (other.tree == nullptr)) {
      depth = 0;
      return;
    }
    tree = newNodes(treeSize);
    if (tree == nullptr) {
      // No room for the copy: it records nothing
      depth = 0;
      return;
    }
    std::memcpy(tree, other.tree, static_cast<size_t>(treeSize) * sizeof(StrategyNode));
    // Pointers are carried over by offset, so the copy goes on at the same position in its own
    // array.
    auto moved = [this,&other](StrategyNode* n) -> StrategyNode* {
      return (n == nullptr) ? nullptr : tree + (n - other.tree);
    };
    cur = moved(other.cur);
    for (size_t i = 0; i < levels.size(); i++) {
      levels[i].varNode = moved(other.levels[i].varNode);
      levels[i].valueNode = moved(other.levels[i].valueNode);
    }
  }

  Strategy::~Strategy(void) {
    std::free(tree);
  }

  Strategy*
  Strategy::clone(void) const {
    return new Strategy(*this);
  }

  void
  Strategy::dropTree(void) {
    std::free(tree);
    tree = cur = nullptr;
    depth = 0;
  }

  void
  Strategy::drop(const char* why) {
    // Tested before the tree is freed, so repeated drops print one message.
    if (tree != nullptr)
      std::cerr << why << std::endl;
    dropTree();
  }

  void
  Strategy::disordered(void) {
    drop("Strategy notes out of order, the strategy is dropped.");
  }

  void
  Strategy::strategyUnrecordable(void) {
    drop("Strategy cannot record the choices of a brancher not posted by"
         " quantified branching, the strategy is dropped.");
  }

  bool
  Strategy::Region::holds(const StrategyNode* n0, int n) const {
    return (begin != nullptr) && (n0 >= begin) && (n0 - begin + n <= size);
  }

  bool
  Strategy::inStorage(const StrategyNode* n0, int n) const {
    return Region{tree, treeSize}.holds(n0, n);
  }

  void
  Strategy::strategyRegisterVariable(int var, int alt) {
    levels.emplace_back();
    size_t n = static_cast<size_t>(var) + 1;
    // Indices skipped so far get 0 alternatives: treeNodes passes over them and registered rejects
    // them.
    if (alternatives.size() < n) {
      alternatives.resize(n, 0);
      levelOfVar.resize(n, -1);
    }
    alternatives[var] = alt;
  }

  bool
  Strategy::strategyInit(void) {
    // The size of the whole tree must stay within 32 bits
    long long size = treeNodes(0, static_cast<int>(alternatives.size()) - 1, 0);
    std::free(tree);
    tree = cur = nullptr;
    depth = 0;
    state = 0;
    if (size > INT_MAX) {
      treeSize = 0;
      return false;
    }
    treeSize = static_cast<int>(size);
    tree = cur = newNodes(treeSize);
    return tree != nullptr;
  }

  void
  Strategy::strategyReset(void) {
    if (tree != nullptr) {
      cur = tree;
      depth = 0;
      state = 0;
    }
  }

  // cur stands one past the last value node written, so the outcome belongs to the node before it.
  void
  Strategy::strategyNoteFailure(void) {
    state = 3;
    if ((tree != nullptr) && (depth > 0))
      (cur - 1)->leaf = true;
  }

  void
  Strategy::strategyNoteSolution(const QSpaceInfo&) {
    state = 2;
    if ((tree != nullptr) && (depth > 0))
      (cur - 1)->leaf = true;
  }

  bool
  Strategy::registered(int var) const {
    return (var >= 0) && (static_cast<size_t>(var) < alternatives.size()) &&
      (alternatives[var] > 0);
  }

  int
  Strategy::levelMovedOn(int var) const {
    // The entry can be stale after backtracking, so it counts only while that level is open and
    // still holds var.
    int l = levelOfVar[var];
    return ((l >= 0) && (l < depth) && (levels[l].var == var)) ? l : -1;
  }

  bool
  Strategy::resumeAt(int l, int distance) {
    StrategyLevel& level = levels[l];
    depth = l;
    if (state == 3) {
      // Overwrite the failed choice
      cur = level.valueNode;
      return true;
    }
    // A new sibling after a success
    if (level.varNode->second >= alternatives[level.var])
      return false;
    level.varNode->second++;
    // Skips the last value node and the room of its subtree: with value node 3 and distance 2, the
    // next sibling goes to node 6.
    cur = level.valueNode + distance + 1;
    return true;
  }

  void
  Strategy::openLevel(int var, int stride, int blockStride) {
    levelOfVar[var] = depth;
    StrategyLevel& level = levels[depth];
    *cur = StrategyNode{var, 1, false};
    level.var = var;
    level.min = 0;
    level.max = 0;
    level.varNode = cur;
    level.valueNode = nullptr;
    level.stride = stride;
    level.blocks.clear();
    level.blockStride = blockStride;
    cur++;
  }

  void
  Strategy::noteValue(Region r, int min, int max) {
    if (!r.holds(cur, 1)) {
      disordered();
      return;
    }
    StrategyLevel& level = levels[depth];
    state = 1;
    depth++;
    level.min = min;
    level.max = max;
    level.valueNode = cur;
    *cur = StrategyNode{min, max, false};
    cur++;
  }

  void
  Strategy::strategyNoteChoice(int var, int min, int max) {
    if (tree == nullptr)
      return;
    if (!registered(var)) {
      disordered();
      return;
    }
    if ((state == 2) || (state == 3)) {
      // The search moved on at the level of var
      int l = levelMovedOn(var);
      if ((l < 0) || !resumeAt(l, levels[l].stride)) {
        disordered();
        return;
      }
    } else if ((depth > 0) && (levels[depth-1].var == var)) {
      // The choice refines the level above in place
      depth--;
      cur = levels[depth].valueNode;
    } else {
      if ((static_cast<size_t>(depth) >= levels.size()) ||
          ((depth > 0) && (levels[depth-1].var > var))) {
        disordered();
        return;
      }
      // Undoes the step of treeNodes to get the subtree size per value: with {1, 2, 1}, 9 nodes
      // give strides 7, 2 and 0. With too few nodes for the alternatives the quotient is 0, and
      // the subtraction wraps to a stride of -1, which is refused below.
      unsigned int parent = (depth == 0) ? static_cast<unsigned int>(treeSize)
        : static_cast<unsigned int>(levels[depth-1].stride);
      int stride = static_cast<int>
        ((parent - 1U) / static_cast<unsigned int>(alternatives[var]) - 1U);
      // Two nodes are needed, the variable node and its first value node.
      if ((parent < 2) || (stride < 0) || !inStorage(cur, 2)) {
        disordered();
        return;
      }
      openLevel(var, stride, 0);
    }
    noteValue(Region{tree, treeSize}, min, max);
  }

}
