#include <tavelin/search/qdfs.hh>

#include <gecode/search/support.hh>

#include <iostream>

namespace Gecode { namespace Search { namespace Sequential {

  namespace {

    /// Whether \a a and \a b refer to one shared object
    bool
    sameObject(const QSpaceInfo::QSpaceSharedInfo& a,
               const QSpaceInfo::QSpaceSharedInfo& b) {
      return a.operator ->() == b.operator ->();
    }

    /// Whether at most the \a watched watch propagators are left in \a s
    bool
    onlyWatchesLeft(const Space& s, int watched) {
      // Stop counting as soon as there are more than the watches
      int n = 0;
      for (Propagators ps(s, PropagatorGroup::all); ps(); ++ps)
        if (++n > watched)
          return false;
      return true;
    }

  }

  QSpaceInfo&
  QDFS::quantified(Space& s) {
    QSpaceInfo* qi = locator->find(s);
    if (qi == nullptr)
      throw NotQuantified("Search::qdfs");
    return *qi;
  }

  void
  QDFS::requireQuantified(Space* s, bool owned) {
    if (locator->find(*s) == nullptr) {
      if (owned)
        delete s;
      throw NotQuantified("Search::qdfs");
    }
  }

  void
  QDFS::discardFailed(Space* s, QSpaceInfo& qi) {
    if (qi.strategyRecording)
      qi.sharedInfo->strategy->strategyNoteFailure();
    qi.sharedInfo->forgetChoice();
    fail++;
    delete s;
  }

  unsigned int
  QDFS::quantifier(const Choice& c, const QSpaceInfo& qi, unsigned int id) {
    if (id == 0) {
      // Every Gecode choice archives its brancher's identifier first
      Archive a;
      c.archive(a);
      id = a[0];
    }
    const std::vector<BrancherInfo>& table = qi.sharedInfo->brancherTable;
    if ((id == 0) || (id > table.size()))
      throw UnknownQuantifier("Search::qdfs");
    return table[id-1].quantifier;
  }

  Space*
  QDFS::cloneOf(Space*& s) {
    try {
      return s->clone();
    } catch (...) {
      /*
       * Gecode 6.2 cannot delete a space whose clone threw (its when
       * propagators crash on disposal): give it up, and so leak it. The
       * search ends with the exception, so the rest can go.
       */
      s = nullptr;
      delete currentSpace;
      currentSpace = nullptr;
      path.popTo(0);
      throw;
    }
  }

  QDFS::QDFS(Space* s, const Options& o)
    : searchOptions(o), path(static_cast<int>(o.nogoods_limit)),
      currentSpace(nullptr), cloneDistance(0),
      rootFlags(0), rootRecording(false),
      entered(false), notedChoices(0),
      locator(&QSpaceInfoLocator::searched()) {
    if (s != nullptr) {
      requireQuantified(s, !o.clone);
      if (s->status(*this) != SS_FAILED) {
        currentSpace = snapshot(s, searchOptions);
        try {
          setUpRoot(quantified(*currentSpace));
        } catch (...) {
          delete currentSpace;
          throw;
        }
        return;
      }
    }
    fail++;
    if (!searchOptions.clone)
      delete s;
  }

  void
  QDFS::setUpRoot(QSpaceInfo& qi) {
    QSpaceInfo::QSpaceSharedInfoO& shared = *qi.sharedInfo.operator ->();
    // Two engines would interleave their notes into one tree
    if (shared.drivenByOther(this))
      throw RecorderInUse("Search::qdfs");
    qi.strategyFlags = shared.setUpStrategy(qi.strategyFlags);
    qi.strategyRecording = (qi.strategyFlags & SF_RECORD) != 0;
    releaseRoot();
    rootShared = qi.sharedInfo;
    rootFlags = qi.strategyFlags;
    rootRecording = qi.strategyRecording;
    shared.claim(this);
  }

  void
  QDFS::releaseRoot(void) {
    if (rootShared)
      rootShared->release(this);
  }

  unsigned int
  QDFS::enter(QSpaceInfo& qi, unsigned int a) {
    QSpaceInfo::QSpaceSharedInfoO& shared = *qi.sharedInfo.operator ->();
    QPath::Edge& e = path.top();
    // A choice made by a brancher without the recorder's hooks notes nothing
    shared.forgetChoice();
    shared.clearPrinted();
    currentSpace->print(*e.choice, a, std::cout);
    entered = true;
    unsigned int id = shared.printed();
    e.noted = (id != 0);
    e.notedBefore = notedChoices;
    if (e.noted)
      notedChoices++;
    return id;
  }

  void
  QDFS::moveOn(QPath::Edge& e) {
    if (!e.noted && (e.notedBefore != notedChoices) && rootRecording &&
        !(rootFlags & SF_EXPAND) && (rootShared->strategy != nullptr))
      rootShared->strategy->strategyUnrecordable();
    e.alt++;
  }

  Space*
  QDFS::next(void) {
    start();
    locator = &QSpaceInfoLocator::searched();
    unsigned int lastOutcome = 0;
    Space* lastSolved = nullptr;
    while (true) {
      while (currentSpace != nullptr) {
        if (stop(searchOptions))
          return nullptr;
        node++;
        SpaceStatus status = currentSpace->status(*this);
        QSpaceInfo& qi = quantified(*currentSpace);
        /*
         * The choice was noted with the bounds right after its commit:
         * note it again with the propagated ones, so that a range the
         * strategy leaves open has the bounds of what propagation left.
         */
        if (entered && (status != SS_FAILED) && qi.strategyRecording)
          qi.sharedInfo->noteChoiceAgain();
        entered = false;
        // A node with only watches left is solved: nothing constrains it
        if ((status == SS_BRANCH) &&
            onlyWatchesLeft(*currentSpace, qi.watchedPropagatorCount))
          status = SS_SOLVED;
        switch (status) {
        case SS_BRANCH:
          {
            Space* c = nullptr;
            if ((cloneDistance == 0) || (cloneDistance >= searchOptions.c_d)) {
              c = cloneOf(currentSpace);
              cloneDistance = 1;
            } else {
              cloneDistance++;
            }
            if (!path.empty() && (path.top().alt >= path.top().choice->alternatives()))
              path.pop();
            const Choice* ch = currentSpace->choice();
            // The quantifier is read once the choice's hook has named its brancher
            path.push(QPath::Edge{c, 0, ch, QT_EXISTENTIAL, false, 0});
            stack_depth(static_cast<unsigned long int>(path.entries()));
            currentSpace->commit(*ch, 0);
            unsigned int id = enter(qi, 0);
            try {
              path.top().quantifier = quantifier(*ch, qi, id);
            } catch (...) {
              // The node is committed already: the search ends with the exception
              delete currentSpace;
              currentSpace = nullptr;
              path.popTo(0);
              throw;
            }
          }
          break;
        case SS_SOLVED:
          if (qi.strategyRecording)
            qi.sharedInfo->strategy->strategyNoteSolution(qi);
          delete currentSpace->choice();
          lastSolved = currentSpace;
          lastOutcome = 1;
          currentSpace = nullptr;
          break;
        case SS_FAILED:
          discardFailed(currentSpace, qi);
          lastOutcome = 0;
          currentSpace = nullptr;
          break;
        }
      }
      // Backtrack to the deepest edge that the outcome lets move on
      while (true) {
        if (path.empty())
          return lastSolved;
        const QPath::Edge& e = path.top();
        if ((e.alt + 1 < e.choice->alternatives()) && (lastOutcome == e.quantifier))
          break;
        path.pop();
      }
      QPath::Edge& e = path.top();
      moveOn(e);
      delete lastSolved;
      lastSolved = nullptr;
      unsigned int alt = e.alt;
      Space* s = recompute();
      if (s != nullptr) {
        currentSpace = s;
        (void) enter(quantified(*s), alt);
      } else {
        lastOutcome = 0;
      }
    }
  }

  Space*
  QDFS::recompute(void) {
    int n = path.entries();
    QPath::Edge& top = path.top();
    // Last alternative: the stored clone itself becomes the node
    if ((top.space != nullptr) && top.lastAlternative()) {
      Space* s = top.space;
      s->commit(*top.choice, top.alt);
      top.space = nullptr;
      if (n > path.noGoodsDepthLimit)
        top.alt++;
      cloneDistance = 0;
      return s;
    }
    int l = n - 1;
    while (path[l].space == nullptr)
      l--;
    cloneDistance = static_cast<unsigned int>(n - l);
    // Adaptive recomputation: store a clone halfway down, past last alternatives
    int store = n;
    if (cloneDistance >= searchOptions.a_d) {
      int i = l + static_cast<int>(cloneDistance / 2);
      while ((i < n) && path[i].lastAlternative())
        i++;
      if (i < n - 1)
        store = i;
    }
    Space* s = cloneOf(path[l].space);
    /*
     * Quantified propagation is not monotone: every replayed commit is
     * propagated before the next one, as on the way down, so that the
     * rebuilt node passes through the very same fixpoints.
     */
    for (int i = l; i < n - 1; i++) {
      s->commit(*path[i].choice, path[i].alt);
      if (s->status(*this) == SS_FAILED) {
        discardFailed(s, quantified(*s));
        path.popTo(i + 1);
        return nullptr;
      }
      if (i + 1 == store) {
        path[store].space = cloneOf(s);
        cloneDistance = static_cast<unsigned int>(n - store);
      }
    }
    s->commit(*path[n-1].choice, path[n-1].alt);
    return s;
  }

  Statistics
  QDFS::statistics(void) const {
    return *this;
  }

  void
  QDFS::constrain(const Space&) {
    throw NoBest("QDFS::constrain");
  }

  void
  QDFS::reset(Space* s) {
    locator = &QSpaceInfoLocator::searched();
    delete currentSpace;
    currentSpace = nullptr;
    path.popTo(0);
    cloneDistance = 0;
    entered = false;
    if (s != nullptr) {
      requireQuantified(s, true);
      if (s->status(*this) != SS_FAILED) {
        currentSpace = s;
        QSpaceInfo& qi = quantified(*s);
        if (rootShared && sameObject(qi.sharedInfo, rootShared)) {
          // A clone of the root: its recorder is set up already
          qi.strategyFlags = rootFlags;
          qi.strategyRecording = rootRecording;
          qi.sharedInfo->forgetChoice();
          if (qi.sharedInfo->strategy != nullptr)
            qi.sharedInfo->strategy->strategyReset();
        } else {
          // A refused root leaves the claim on the recorder of the last one
          try {
            setUpRoot(qi);
          } catch (...) {
            delete s;
            currentSpace = nullptr;
            throw;
          }
        }
      } else {
        delete s;
      }
    }
    Worker::reset();
  }

  NoGoods&
  QDFS::nogoods(void) {
    return path;
  }

  QDFS::~QDFS(void) {
    releaseRoot();
    delete currentSpace;
  }

}}}

namespace Gecode { namespace Search {

  Engine*
  qdfs(Space* s, const Options& o) {
    return new WorkerToEngine<Sequential::QDFS>(s, o);
  }

}}
