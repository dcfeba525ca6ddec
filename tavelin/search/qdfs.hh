#ifndef TAVELIN_SEARCH_QDFS_HH
#define TAVELIN_SEARCH_QDFS_HH

#include <tavelin/qspace.hh>
#include <tavelin/search.hh>
#include <tavelin/search/qpath.hh>

#include <gecode/search/worker.hh>

namespace Gecode { namespace Search { namespace Sequential {

  /**
   * \brief Quantified depth-first search with recomputation
   *
   * Every node gets an outcome: solved nodes are true, failed nodes false,
   * an existential node is true as soon as one alternative is, a universal
   * node only when all are. An existential edge tries its next alternative
   * only after a false outcome, a universal edge only after a true one.
   */
  class QDFS : public Worker {
  protected:
    /// The options the engine was created with
    Options searchOptions;
    /// Edges from the root down to the node being explored
    QPath path;
    /// Node to explore next (owned), or none
    Space* currentSpace;
    /// Branching nodes since a clone was last stored (0: store at the next)
    unsigned int cloneDistance;
    /// Shared object of the root whose recording set-up reset carries over
    QSpaceInfo::QSpaceSharedInfo rootShared;
    /// That root's recording set-up
    unsigned int rootFlags;
    bool rootRecording;
    /// Whether the current node was entered through a printed choice
    bool entered;
    /// Entered choices that a hook noted to the recorder
    unsigned long int notedChoices;
    /// The locator of the calling thread, which its hooks and watches use too
    QSpaceInfoLocator* locator;
    /// The QSpaceInfo part of \a s; throws NotQuantified when there is none
    QSpaceInfo& quantified(Space& s);
    /// Throw NotQuantified unless \a s has a QSpaceInfo part; an \a owned \a s is deleted first
    void requireQuantified(Space* s, bool owned);
    /// Report the failed node \a s, whose part is \a qi, to the recorder and delete it
    void discardFailed(Space* s, QSpaceInfo& qi);
    /**
     * \brief Print alternative \a a of the top edge, which enters the current node \a qi
     *
     * Returns the identifier of the brancher whose hook printed the
     * choice, or 0 when no hook did.
     */
    unsigned int enter(QSpaceInfo& qi, unsigned int a);
    /**
     * \brief Move on at the top edge
     *
     * When no hook noted the edge's choice but choices were noted below
     * it, the recorder holds moves that the next alternative does not
     * undo: the recorder drops its tree.
     */
    void moveOn(QPath::Edge& e);
    /// Rebuild the node of the top edge's alternative; none when it fails
    Space* recompute(void);
    /// Clone of \a s; when cloning throws, \a s is given up and the search ends
    Space* cloneOf(Space*& s);
    /// Quantifier of the brancher that made \a c, which is \a id unless 0
    static unsigned int quantifier(const Choice& c, const QSpaceInfo& qi,
                                   unsigned int id);
    /// Set up recording on the root \a qi as construction does, and drive its recorder
    void setUpRoot(QSpaceInfo& qi);
    /// Stop driving the recorder of the root set up last
    void releaseRoot(void);
  public:
    /// Engine for root \a s under options \a o
    QDFS(Space* s, const Options& o);
    /// Run the whole search
    Space* next(void);
    /// Search statistics
    Statistics statistics(void) const;
    /// Not supported: a quantified search has no best solution
    void constrain(const Space& b);
    /// Restart at the new root \a s, which the engine takes over
    void reset(Space* s);
    /// No-goods of the path: posting them adds nothing
    NoGoods& nogoods(void);
    /// Delete the current node and the path
    ~QDFS(void);
  };

}}}

#endif
