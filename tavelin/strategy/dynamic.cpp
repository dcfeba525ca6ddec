/*
 * Records a winning strategy in blocks that are obtained as the search descends. strategyInit lays
 * out the first block; strategyNoteChoice then extends, refines or resumes the path and calls
 * linkBlock when a variable lies beyond the current block's range. Blocks refer to each other by
 * slot in blockTable, never by pointer, so a copy can keep the links unchanged. Each level lists
 * the blocks it must release on failure, and hands them to the level where the search resumes
 * after a success.
 */
#include <tavelin/qspace.hh>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>

namespace Gecode {

  DynamicStrategy::DynamicStrategy(void)
    : blockSize(0), firstFrame{nullptr, 0, -1} {}

  DynamicStrategy::DynamicStrategy(const Strategy& s)
    : Strategy(s, false), blockSize(0), firstFrame{nullptr, 0, -1} {}

  DynamicStrategy::DynamicStrategy(const DynamicStrategy& other)
    : Strategy(other, false), blockSize(other.blockSize),
      freeSlots(other.freeSlots), layouts(other.layouts),
      frames(other.frames.size(), Frame{nullptr, 0, -1}),
      firstFrame{nullptr, 0, other.firstFrame.last} {
    if (other.tree == nullptr)
      return;
    // The copy owns every block under the same slot, so links stay valid
    tree = newNodes(blockSize);
    bool complete = (tree != nullptr);
    blockTable.assign(other.blockTable.size(), Block{nullptr, 0});
    for (size_t k = 0; complete && (k < blockTable.size()); k++) {
      const Block& b = other.blockTable[k];
      if (b.nodes == nullptr)
        continue;
      blockTable[k] = Block{newNodes(b.size), b.size};
      complete = (blockTable[k].nodes != nullptr);
      if (complete)
        std::memcpy(blockTable[k].nodes, b.nodes,
                    static_cast<size_t>(b.size) * sizeof(StrategyNode));
    }
    // Inside a constructor this call reaches the dropTree of this class. Slots not copied yet hold
    // null, which free accepts.
    if (!complete) {
      // No room for the copy: it records nothing
      dropTree();
      return;
    }
    std::memcpy(tree, other.tree,
                static_cast<size_t>(blockSize) * sizeof(StrategyNode));
    firstFrame.begin = tree;
    firstFrame.size = blockSize;
    /*
     * A pointer lies inside a block or just past its end (cur after the
     * block's last node); inside wins, for blocks that happen to touch.
     */
    auto moved = [this,&other](const StrategyNode* n) -> StrategyNode* {
      if (n == nullptr)
        return nullptr;
      // The first pass accepts only pointers inside a block, the second also the position just
      // past its end.
      for (int end = 0; end < 2; end++) {
        if ((n >= other.tree) && (n < other.tree + blockSize + end))
          return tree + (n - other.tree);
        for (size_t k = 0; k < blockTable.size(); k++) {
          const Block& b = other.blockTable[k];
          if ((b.nodes != nullptr) && (n >= b.nodes) && (n < b.nodes + b.size + end))
            return blockTable[k].nodes + (n - b.nodes);
        }
      }
      return nullptr;
    };
    depth = other.depth;
    cur = moved(other.cur);
    for (int i = 0; i < depth; i++) {
      levels[i].varNode = moved(other.levels[i].varNode);
      levels[i].valueNode = moved(other.levels[i].valueNode);
      frames[i] = Frame{moved(other.frames[i].begin), other.frames[i].size,
                        other.frames[i].last};
    }
  }

  // The first block is not in the table; it is tree, which the base class releases.
  DynamicStrategy::~DynamicStrategy(void) {
    for (Block& b : blockTable)
      std::free(b.nodes);
  }

  Strategy*
  DynamicStrategy::clone(void) const {
    return new DynamicStrategy(*this);
  }

  bool
  DynamicStrategy::blockLayout(int var, Layout& l) {
    // Variables registered after strategyInit change every layout
    if (layouts.size() != alternatives.size())
      layouts.assign(alternatives.size(), Layout{-1, 0, 0});
    int last = static_cast<int>(alternatives.size()) - 1;
    if (var > last) {
      // Nothing registered: an empty tree
      l = Layout{last, 0, 0};
      return true;
    }
    if (layouts[var].last >= 0) {
      l = layouts[var];
      return true;
    }
    // Ten variables with 2 alternatives each need 3069 nodes, too many for one block. Keeping 2
    // link nodes below each last value, variables 0 to 7 take 1277 nodes and 0 to 8 would take
    // 2557, so the range ends at 7. Variables 8 and 9 then fit a block of 9 nodes.
    long long rest = treeNodes(var, last, 0);
    if (rest <= maxBlockNodes) {
      l = Layout{last, static_cast<int>(rest), static_cast<int>(rest)};
    } else {
      /*
       * The largest range from var to at most last-2 whose block fits:
       * a block only grows with its range, so search for its end.
       */
      int found = -1;
      for (int lo = var, hi = last - 2; lo <= hi; ) {
        int mid = lo + (hi - lo) / 2;
        if (treeNodes(var, mid, 2) <= maxBlockNodes) {
          found = mid;
          lo = mid + 1;
        } else {
          hi = mid - 1;
        }
      }
      // Even the shortest range is too large; the caller decides whether that ends the recording.
      if (found < 0)
        return false;
      l = Layout{found, static_cast<int>(treeNodes(var, found, 0)),
                 static_cast<int>(treeNodes(var, found, 2))};
    }
    layouts[var] = l;
    return true;
  }

  int
  DynamicStrategy::openBlock(int size) {
    // Raised as Gecode's allocations raise it, so that the driver reports it
    StrategyNode* nodes = newNodes(size);
    if (nodes == nullptr)
      throw MemoryExhausted();
    int slot;
    if (freeSlots.empty()) {
      slot = static_cast<int>(blockTable.size());
      try {
        blockTable.push_back(Block{nullptr, 0});
      } catch (const std::bad_alloc&) {
        // The nodes are not in the table yet, so nothing else would free them.
        std::free(nodes);
        throw MemoryExhausted();
      }
    } else {
      slot = freeSlots.back();
      freeSlots.pop_back();
    }
    blockTable[slot] = Block{nodes, size};
    return slot;
  }

  bool
  DynamicStrategy::linkBlock(int var, Region r, Layout& l, int& slot) {
    if (!blockLayout(var, l)) {
      cannotStoreLevel();
      return false;
    }
    if (!r.holds(cur, 2)) {
      disordered();
      return false;
    }
    // Opened only after both checks, so a refused link leaves no block behind.
    slot = openBlock(l.blockNodes);
    cur[0] = StrategyNode{-1, l.treeNodes, true};
    cur[1] = StrategyNode{slot, l.blockNodes, false};
    // The path continues in the new block; cur points to nodes, not to the table, so it survives
    // growth of blockTable.
    cur = blockTable[slot].nodes;
    return true;
  }

  void
  DynamicStrategy::releaseBlocks(std::vector<int>& list) {
    for (int slot : list) {
      std::free(blockTable[slot].nodes);
      // The entry is emptied, not erased, because links store slot numbers and erasing would shift
      // the later ones.
      blockTable[slot] = Block{nullptr, 0};
      freeSlots.push_back(slot);
    }
    list.clear();
  }

  void
  DynamicStrategy::moveBlocks(std::vector<int>& from, std::vector<int>& to) {
    to.insert(to.end(), from.begin(), from.end());
    // Ownership moves along with the slots; leaving them in both lists would free a block twice.
    from.clear();
  }

  void
  DynamicStrategy::dropTree(void) {
    for (Block& b : blockTable)
      std::free(b.nodes);
    blockTable.clear();
    freeSlots.clear();
    // The slots listed here no longer exist once the table is cleared.
    for (StrategyLevel& l : levels)
      l.blocks.clear();
    Strategy::dropTree();
    firstFrame = Frame{nullptr, 0, -1};
  }

  void
  DynamicStrategy::cannotStoreLevel(void) {
    std::cerr << "Can't allocate size for one level of strategy, try to disable it."
              << std::endl;
    dropTree();
  }

  // Leaves r, n and size alone when n is not a link, and gives false for a broken link or a
  // released block.
  bool
  DynamicStrategy::follow(Region& r, const StrategyNode*& n, int& size) const {
    // A link pair is never followed more often than there are blocks
    for (size_t hops = 0; r.holds(n, 1) && n->leaf; hops++) {
      if (!r.holds(n, 2) || (hops >= blockTable.size()))
        return false;
      int slot = n[1].first;
      if ((slot < 0) || (static_cast<size_t>(slot) >= blockTable.size()) ||
          (blockTable[slot].nodes == nullptr))
        return false;
      // The size must be read before n moves away from the link pair.
      size = n[1].second;
      n = blockTable[slot].nodes;
      r = Region{n, blockTable[slot].size};
    }
    return true;
  }

  void
  DynamicStrategy::print(std::ostream& os) const {
    // While cur is still at tree nothing has been recorded, and only the line end is written.
    if ((tree != nullptr) && (cur != tree))
      printSubtree(os, Region{tree, blockSize}, tree, blockSize, 0);
    os << std::endl;
  }

  bool
  DynamicStrategy::strategyInit(void) {
    if (tree != nullptr) {
      dropTree();
      depth = 0;
      state = 0;
    }
    layouts.assign(alternatives.size(), Layout{-1, 0, 0});
    frames.assign(levels.size(), Frame{nullptr, 0, -1});
    Layout l;
    if (blockLayout(0, l)) {
      treeSize = l.treeNodes;
      blockSize = l.blockNodes;
    } else {
      // The first block is a lone link pair: the first choice opens a block
      l = Layout{-1, 0, 2};
      // With last -1, any variable counts as beyond this block, so strategyNoteChoice links a
      // block for whichever variable is chosen first.
      treeSize = 0;
      blockSize = 2;
    }
    tree = cur = newNodes(blockSize);
    firstFrame = Frame{tree, blockSize, l.last};
    return tree != nullptr;
  }

  void
  DynamicStrategy::strategyReset(void) {
    if (tree == nullptr)
      return;
    // The first block is kept for the next run; only the linked ones go.
    for (int l = 0; l < depth; l++)
      releaseBlocks(levels[l].blocks);
    cur = tree;
    depth = 0;
    state = 0;
  }

  void
  DynamicStrategy::strategyNoteChoice(int var, int min, int max) {
    if (tree == nullptr)
      return;
    if (!registered(var)) {
      disordered();
      return;
    }
    Frame f;
    if ((state == 2) || (state == 3)) {
      // The search moved on at the level of var
      int l = levelMovedOn(var);
      if (l < 0) {
        disordered();
        return;
      }
      // Only levels below l are emptied. The block holding the variable node of l stays, since its
      // next choice is written there.
      for (int k = depth - 1; k > l; k--)
        if (state == 2)
          // The finished subtree succeeded: it lives on with level l
          moveBlocks(levels[k].blocks, levels[l].blocks);
        else
          releaseBlocks(levels[k].blocks);
      // Siblings are spaced by storage, link room included: with a blockStride of 7 the next value
      // node lies 8 nodes further on.
      if (!resumeAt(l, levels[l].blockStride)) {
        disordered();
        return;
      }
      f = frames[l];
    } else if ((depth > 0) && (levels[depth-1].var == var)) {
      // The choice refines the level above in place
      depth--;
      // Going back to the value node makes noteValue overwrite its bounds instead of adding a
      // node; noteChoiceAgain relies on this.
      cur = levels[depth].valueNode;
      f = frames[depth];
    } else {
      if ((static_cast<size_t>(depth) >= levels.size()) ||
          ((depth > 0) && (levels[depth-1].var > var))) {
        disordered();
        return;
      }
      if (frames.size() < levels.size())
        frames.resize(levels.size(), Frame{nullptr, 0, -1});
      f = (depth == 0) ? firstFrame : frames[depth-1];
      unsigned int p = static_cast<unsigned int>
        ((depth == 0) ? treeSize : levels[depth-1].stride);
      unsigned int q = static_cast<unsigned int>
        ((depth == 0) ? blockSize : levels[depth-1].blockStride);
      int slot = -1;
      /*
       * A stride of 0 ends the block's range. Propagation may have fixed
       * the range's last variables, so a variable beyond the range needs
       * a block of its own as well.
       */
      if ((p == 0) || (var > f.last)) {
        // Inside the range, a stride of 0 means that no nodes were planned for this variable.
        if (var <= f.last) {
          disordered();
          return;
        }
        Layout l;
        if (!linkBlock(var, Region{f.begin, f.size}, l, slot))
          return;
        f = Frame{blockTable[slot].nodes, l.blockNodes, l.last};
        p = static_cast<unsigned int>(l.treeNodes);
        q = static_cast<unsigned int>(l.blockNodes);
      }
      unsigned int a = static_cast<unsigned int>(alternatives[var]);
      // Inverts size = 1 + a * (1 + stride). Two variables with 2 alternatives take 9 nodes: the
      // first gets (9 - 1) / 2 - 1 = 3, the second (3 - 1) / 2 - 1 = 0. If the first is skipped as
      // fixed, the second gets 3 although nothing follows, which is why the range end is tested
      // too.
      int stride = static_cast<int>((p - 1U) / a - 1U);
      // The same two variables with link room take 17 nodes, giving 7 and then 2, exactly one link
      // pair.
      int blockStride = static_cast<int>((q - 1U) / a - 1U);
      // A block linked just above belongs to no level yet, but dropTree still finds it through the
      // table.
      if ((p < 2) || (q < 2) || (stride < 0) || (blockStride < 0) ||
          !Region{f.begin, f.size}.holds(cur, 2)) {
        disordered();
        return;
      }
      frames[depth] = f;
      openLevel(var, stride, blockStride);
      // The level that needed the block owns it, so the block goes when that level is discarded
      // after a failure.
      if (slot >= 0)
        levels[depth].blocks.push_back(slot);
    }
    noteValue(Region{f.begin, f.size}, min, max);
  }

}
