#include <tavelin/qspace.hh>

namespace Gecode {

  namespace {
    /// Bounds of the branched variable at \a p in \a solved; false if there is none
    bool
    branchedBounds(const QSpaceInfo& solved, const std::pair<int,int>& p,
                   int& lo, int& hi) {
      // The second entry of the position picks the list, 0 for Boolean variables and otherwise
      // integer ones; the first is the index in it.
      if (p.second == 0) {
        if ((p.first < 0) || (p.first >= solved.branchedBoolVars.size()))
          return false;
        lo = solved.branchedBoolVars[p.first].min();
        hi = solved.branchedBoolVars[p.first].max();
      } else {
        if ((p.first < 0) || (p.first >= solved.branchedIntVars.size()))
          return false;
        lo = solved.branchedIntVars[p.first].min();
        hi = solved.branchedIntVars[p.first].max();
      }
      return true;
    }

    /// Whether a value of the branched variable at \a p in \a solved lies in [\a a, \a b]
    bool
    valueWithin(const QSpaceInfo& solved, const std::pair<int,int>& p,
                int a, int b) {
      if (p.second == 0) {
        const BoolVar& x = solved.branchedBoolVars[p.first];
        return (x.min() <= b) && (x.max() >= a);
      }
      for (IntVarRanges r(solved.branchedIntVars[p.first]); r(); ++r)
        if ((r.min() <= b) && (r.max() >= a))
          return true;
      return false;
    }

    /**
     * Whether a value of the branched variable at \a p in \a solved lies
     * within the bounds of one of the \a c children from \a child on,
     * \a distance + 1 nodes apart: the text gives such a value to that child.
     */
    bool
    heldByChildren(const QSpaceInfo& solved, const std::pair<int,int>& p,
                   const StrategyNode* child, int c, int distance) {
      for (int j = 0; j < c; j++, child += distance + 1)
        if (valueWithin(solved, p, child->first, child->second))
          return true;
      return false;
    }

    /// Whether [\a lo, \a hi] meets the bounds of one of the \a c children from \a child on
    bool
    boundsMeetChildren(int lo, int hi, const StrategyNode* child, int c,
                       int distance) {
      for (int j = 0; j < c; j++, child += distance + 1)
        if ((child->first <= hi) && (child->second >= lo))
          return true;
      return false;
    }
  }

  void
  Strategy::startMerge(int size) {
    overlapping.assign(alternatives.size(), 0);
    if ((tree != nullptr) && (size > 0)) {
      // No variable has index -1
      tree->first = -1;
      tree->second = 1;
    }
  }

  bool
  Strategy::enterBlock(int, Region&, int&, int&, bool&) {
    // One array holds the whole tree: its end comes after the last variable
    disordered();
    return false;
  }

  void
  Strategy::belowVariable(int, bool) {}

  void
  Strategy::mergeSolution(const QSpaceInfo& solved, Region r, int s, int b) {
    if (tree == nullptr)
      return;
    const std::vector<std::pair<int,int>>& positions =
      solved.sharedInfo->varPositions;
    cur = tree;
    bool writing = false;
    StrategyNode* last = nullptr;
    for (size_t k = 0; k < positions.size(); k++) {
      int i = static_cast<int>(k);
      int lo, hi;
      if ((k >= alternatives.size()) || (alternatives[k] <= 0) ||
          !branchedBounds(solved, positions[k], lo, hi)) {
        disordered();
        return;
      }
      if ((s == 0) && !enterBlock(i, r, s, b, writing))
        return;
      unsigned int d = static_cast<unsigned int>(alternatives[k]);
      s = static_cast<int>((static_cast<unsigned int>(s) - 1U) / d - 1U);
      b = static_cast<int>((static_cast<unsigned int>(b) - 1U) / d - 1U);
      if ((s < 0) || (b < 0) || !r.holds(cur, 2)) {
        disordered();
        return;
      }
      StrategyNode* n;
      if (writing || (cur->first != i)) {
        // A path of its own from here on
        *cur = StrategyNode{i, 1, false};
        n = cur + 1;
        writing = true;
      } else {
        int c = cur->second;
        n = cur + 1 + static_cast<long long>(c - 1) * (b + 1);
        if ((c < 1) || !r.holds(n, 1)) {
          disordered();
          return;
        }
        if ((n->first == lo) && (n->second == hi)) {
          /*
           * Children whose bounds overlap ([1,1], then [0,2] for x != 1)
           * stand for different values within the same bounds: a domain
           * reaching into an earlier child's bounds is no continuation of
           * the last one.
           */
          if ((k < overlapping.size()) && overlapping[k] && (c > 1) &&
              heldByChildren(solved, positions[k], cur + 1, c - 1, b)) {
            disordered();
            return;
          }
          cur = n + 1;
          last = n;
          continue;
        }
        if (d == 1) {
          // The recorded value's subtree failed: the new one replaces it
          cur->second = 1;
          n = cur + 1;
          belowVariable(i, false);
        } else {
          /*
           * A universal value that the search had not answered yet: it
           * must lie beyond every earlier child, as the text gives a value
           * to the first child that holds it. Else the search visited the
           * values in an order other than the variables' (a variable
           * heuristic over a block): an earlier child would have to grow.
           */
          n += b + 1;
          if ((static_cast<unsigned int>(c) >= d) || !r.holds(n, 1) ||
              heldByChildren(solved, positions[k], cur + 1, c, b)) {
            disordered();
            return;
          }
          if ((k < overlapping.size()) && boundsMeetChildren(lo, hi, cur + 1, c, b))
            overlapping[k] = 1;
          cur->second = c + 1;
          belowVariable(i, true);
        }
        writing = true;
      }
      *n = StrategyNode{lo, hi, false};
      cur = n + 1;
      last = n;
    }
    if (last != nullptr)
      last->leaf = true;
    state = 2;
  }


  StaticExpandStrategy::StaticExpandStrategy(void) {}

  Strategy*
  StaticExpandStrategy::clone(void) const {
    return new StaticExpandStrategy(*this);
  }

  bool
  StaticExpandStrategy::strategyInit(void) {
    if (!Strategy::strategyInit())
      return false;
    startMerge(treeSize);
    return true;
  }

  void
  StaticExpandStrategy::strategyReset(void) {
    Strategy::strategyReset();
    startMerge(treeSize);
  }

  void
  StaticExpandStrategy::strategyNoteFailure(void) {}

  void
  StaticExpandStrategy::strategyNoteSolution(const QSpaceInfo& solved) {
    mergeSolution(solved, Region{tree, treeSize}, treeSize, treeSize);
  }

  void
  StaticExpandStrategy::strategyNoteChoice(int, int, int) {}


  DynamicExpandStrategy::DynamicExpandStrategy(void) {}

  DynamicExpandStrategy::DynamicExpandStrategy(const Strategy& s)
    : DynamicStrategy(s) {}

  Strategy*
  DynamicExpandStrategy::clone(void) const {
    return new DynamicExpandStrategy(*this);
  }

  bool
  DynamicExpandStrategy::strategyInit(void) {
    if (!DynamicStrategy::strategyInit())
      return false;
    startMerge(blockSize);
    return true;
  }

  void
  DynamicExpandStrategy::strategyReset(void) {
    if (tree == nullptr)
      return;
    // Every block but the first belongs to the tree that is given up
    for (StrategyLevel& l : levels)
      releaseBlocks(l.blocks);
    DynamicStrategy::strategyReset();
    startMerge(blockSize);
  }

  void
  DynamicExpandStrategy::strategyNoteFailure(void) {}

  void
  DynamicExpandStrategy::strategyNoteSolution(const QSpaceInfo& solved) {
    // The sizes differ by the link pairs: alternatives {1, 50, 1, 50} give 53 and 153, which two
    // variables further down have become 0 and 2.
    mergeSolution(solved, Region{tree, blockSize}, treeSize, blockSize);
  }

  void
  DynamicExpandStrategy::strategyNoteChoice(int, int, int) {}

  // Called when the current block has no variables left below cur. The link pair holds s and b of
  // the next block in its second fields and the slot in cur[1].first. While writing, a pair found
  // here is left over from an older path and is not followed.
  bool
  DynamicExpandStrategy::enterBlock(int var, Region& r, int& s, int& b,
                                    bool& writing) {
    if (!writing && r.holds(cur, 2) && cur->leaf) {
      // The path recorded so far goes on in a linked block
      int slot = cur[1].first;
      if ((slot < 0) || (static_cast<size_t>(slot) >= blockTable.size()) ||
          (blockTable[slot].nodes == nullptr)) {
        disordered();
        return false;
      }
      s = cur[0].second;
      b = cur[1].second;
      cur = blockTable[slot].nodes;
      r = Region{cur, blockTable[slot].size};
      return true;
    }
    Layout l;
    int slot;
    if ((static_cast<size_t>(var) >= levels.size()) ||
        !linkBlock(var, r, l, slot))
      return false;
    levels[var].blocks.push_back(slot);
    s = l.treeNodes;
    b = l.blockNodes;
    r = Region{cur, l.blockNodes};
    writing = true;
    return true;
  }

  // After a new sibling, the deeper blocks still serve the earlier value, so they move up to var,
  // where a later replacement at a deeper variable cannot release them. After a replacement
  // nothing leads to them any more. With 4 levels and var 1, levels 3 and 2 are visited.
  void
  DynamicExpandStrategy::belowVariable(int var, bool keep) {
    for (size_t k = levels.size(); k-- > static_cast<size_t>(var) + 1; )
      if (keep)
        moveBlocks(levels[k].blocks, levels[var].blocks);
      else
        releaseBlocks(levels[k].blocks);
  }

}
