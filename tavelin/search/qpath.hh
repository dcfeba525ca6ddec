#ifndef TAVELIN_SEARCH_QPATH_HH
#define TAVELIN_SEARCH_QPATH_HH

#include <gecode/kernel.hh>

namespace Gecode { namespace Search { namespace Sequential {

  /**
   * \brief Path of the quantified search: one edge per branching node
   *
   * As no-goods it posts nothing: the inherited post is not overridden.
   */
  class QPath : public NoGoods {
  public:
    /// Edge for one branching node
    struct Edge {
      /// Clone of the node before its choice was committed (owned), or none
      Space* space;
      /// Alternative being explored; at or above the number of alternatives: used up
      unsigned int alt;
      /// The node's choice (owned)
      const Choice* choice;
      /// Quantifier of the brancher that made the choice
      unsigned int quantifier;
      /// Whether a hook noted the alternative entered to the recorder
      bool noted;
      /// Noted choices that the search had entered before that alternative
      unsigned long int notedBefore;
      /// Whether \a alt is the choice's last alternative (or beyond)
      bool lastAlternative(void) const;
      /// Delete clone and choice
      void dispose(void);
    };
  private:
    /// Edge storage on Gecode's heap, oldest edge first
    Edge* edges;
    /// Number of edges
    int n;
    /// Number of edges the storage holds
    int limit;
  public:
    /// Depth up to which used-up edges are kept for no-goods
    int noGoodsDepthLimit;
    /// Empty path with room for 64 edges
    QPath(int noGoodsDepthLimit);
    /// Push edge \a e, growing the storage by half when it is full
    void push(const Edge& e);
    /// Pop the top edge and dispose of it
    void pop(void);
    /// Pop and dispose of all edges from position \a i on
    void popTo(int i);
    /// The top edge
    Edge& top(void) const;
    /// Edge at position \a i (0 is the root's)
    Edge& operator [](int i) const;
    /// Number of edges
    int entries(void) const;
    /// Whether there is no edge
    bool empty(void) const;
    /// Number of edges the storage holds before it grows
    int capacity(void) const;
    /// Dispose of all edges and free the storage
    virtual ~QPath(void);
  private:
    QPath(const QPath&) = delete;
    QPath& operator =(const QPath&) = delete;
  };

  inline bool
  QPath::Edge::lastAlternative(void) const {
    return alt + 1 >= choice->alternatives();
  }

  inline void
  QPath::Edge::dispose(void) {
    delete space;
    delete choice;
  }

  inline
  QPath::QPath(int l)
    : edges(heap.alloc<Edge>(64)), n(0), limit(64), noGoodsDepthLimit(l) {}

  inline void
  QPath::push(const Edge& e) {
    edges[n++] = e;
    if (n == limit) {
      int grown = (limit * 3) / 2;
      edges = heap.realloc<Edge>(edges, limit, grown);
      limit = grown;
    }
  }

  inline void
  QPath::pop(void) {
    edges[--n].dispose();
  }

  inline void
  QPath::popTo(int i) {
    while (n > i)
      pop();
  }

  inline QPath::Edge&
  QPath::top(void) const {
    return edges[n-1];
  }

  inline QPath::Edge&
  QPath::operator [](int i) const {
    return edges[i];
  }

  inline int
  QPath::entries(void) const {
    return n;
  }

  inline bool
  QPath::empty(void) const {
    return n == 0;
  }

  inline int
  QPath::capacity(void) const {
    return limit;
  }

  inline
  QPath::~QPath(void) {
    popTo(0);
    heap.free<Edge>(edges, limit);
  }

}}}

#endif
