/*
 * Prints the recorded tree as indented text, with one line for a variable and its count of values
 * and one for each value. print starts at the root, and printSubtree recurses through the slots of
 * a variable node. The follow hook runs first on each subtree, so that an override can redirect
 * the walk; here it changes nothing.
 */
#include <tavelin/qspace.hh>

namespace Gecode {

  namespace {
    /// One indentation cell: "|" padded with \a fill to four characters
    void
    cell(std::ostream& os, char fill) {
      // Written out, so that the stream keeps its fill and adjustment
      const char c[] = {'|', fill, fill, fill};
      os.write(c, sizeof(c));
    }
  }

  void
  Strategy::printSubtree(std::ostream& os, Region r, const StrategyNode* n,
                         int size, int d) const {
    if (!follow(r, n, size) || !r.holds(n, 1))
      return;
    unsigned int v = static_cast<unsigned int>(n->first);
    unsigned int c = static_cast<unsigned int>(n->second);
    if (d > 0) {
      for (int i = 0; i < d - 1; i++)
        cell(os, ' ');
      cell(os, '-');
    }
    os << "v_" << v << "(" << c << ")" << std::endl;
    if ((c == 0) || (v >= alternatives.size()) || (alternatives[v] <= 0))
      return;
    // Same slot arithmetic as in recording: size 7 with 2 alternatives gives t = 2, so the
    // children are at n + 1 and n + 4.
    unsigned int t = (static_cast<unsigned int>(size) - 1U) /
      static_cast<unsigned int>(alternatives[v]) - 1U;
    const StrategyNode* child = n + 1;
    for (unsigned int k = 0; (k < c) && r.holds(child, 1); k++, child += t + 1) {
      for (int i = 0; i < d; i++)
        cell(os, ' ');
      if (child->first == child->second)
        os << child->first;
      else
        os << "[" << child->first << "," << child->second << "]";
      os << std::endl;
      // Below a leaf the slot may still hold nodes of an overwritten path.
      if (!child->leaf)
        printSubtree(os, r, child + 1, static_cast<int>(t), d + 1);
    }
  }

  bool
  Strategy::follow(Region&, const StrategyNode*&, int&) const {
    return true;
  }

  void
  Strategy::print(std::ostream& os) const {
    // After a reset cur is back at tree while the old nodes remain, so this test keeps them from
    // being printed.
    if ((tree != nullptr) && (cur != tree))
      printSubtree(os, Region{tree, treeSize}, tree, treeSize, 0);
    os << std::endl;
  }

}
