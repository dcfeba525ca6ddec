#include <tavelin/search/qdfs.hh>

#include <gecode/search/support.hh>

#include <iostream>

namespace Gecode { namespace Search { namespace Sequential {

  namespace {

    /// The quantified part of \a s; \a s must not be null
    QSpaceInfo&
    quantified(Space& s) {
      QSpaceInfo* qi = dynamic_cast<QSpaceInfo*>(&s);
      if (qi == nullptr)
        throw NotQuantified("Search::qdfs");
      return *qi;
    }

    /// Throw unless \a s is quantified; an \a owned root is deleted first
    void
    requireQuantified(Space* s, bool owned) {
      if (dynamic_cast<QSpaceInfo*>(s) == nullptr) {
        if (owned)
          delete s;
        throw NotQuantified("Search::qdfs");
      }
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

  unsigned int
  QDFS::quantifier(const Choice& c, const QSpaceInfo& qi) {
    // Every Gecode choice archives its brancher's identifier first
    Archive a;
    c.archive(a);
    const std::vector<BrancherInfo>& table = qi.sharedInfo->brancherTable;
    unsigned int id = a[0];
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
      entered(false) {
    if (s != nullptr) {
      requireQuantified(s, !o.clone);
      if (s->status(*this) != SS_FAILED) {
        currentSpace = snapshot(s, searchOptions);
        QSpaceInfo& qi = quantified(*currentSpace);
        qi.strategyFlags = qi.sharedInfo->setUpStrategy(qi.strategyFlags);
        qi.strategyRecording = (qi.strategyFlags & SF_RECORD) != 0;
        rootFlags = qi.strategyFlags;
        rootRecording = qi.strategyRecording;
        return;
      }
    }
    fail++;
    if (!searchOptions.clone)
      delete s;
  }

  void
  QDFS::enter(unsigned int a) {
    currentSpace->print(*path.top().choice, a, std::cout);
    entered = true;
  }

  Space*
  QDFS::next(void) {
    start();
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
         * strategy leaves open holds only values that win.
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
            unsigned int q;
            try {
              q = quantifier(*ch, qi);
            } catch (...) {
              delete c;
              delete ch;
              throw;
            }
            path.push(QPath::Edge{c, 0, ch, q});
            stack_depth(static_cast<unsigned long int>(path.entries()));
            currentSpace->commit(*ch, 0);
            enter(0);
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
          if (qi.strategyRecording)
            qi.sharedInfo->strategy->strategyNoteFailure();
          fail++;
          delete currentSpace;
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
      e.alt++;
      delete lastSolved;
      lastSolved = nullptr;
      unsigned int alt = e.alt;
      Space* s = recompute();
      if (s != nullptr) {
        currentSpace = s;
        enter(alt);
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
    Space* s = cloneOf(path[l].space);
    int i = l;
    if (cloneDistance >= searchOptions.a_d) {
      // Adaptive recomputation: store a clone halfway down
      int m = l + static_cast<int>(cloneDistance / 2);
      for (; i < m; i++)
        s->commit(*path[i].choice, path[i].alt);
      for (; (i < n) && path[i].lastAlternative(); i++)
        s->commit(*path[i].choice, path[i].alt);
      if (i < n - 1) {
        if (s->status(*this) == SS_FAILED) {
          QSpaceInfo& qi = quantified(*s);
          if (qi.strategyRecording)
            qi.sharedInfo->strategy->strategyNoteFailure();
          fail++;
          delete s;
          path.popTo(i);
          return nullptr;
        }
        path[i].space = cloneOf(s);
        cloneDistance = static_cast<unsigned int>(n - i);
      }
    }
    for (; i < n; i++)
      s->commit(*path[i].choice, path[i].alt);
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
    delete currentSpace;
    currentSpace = nullptr;
    path.popTo(0);
    cloneDistance = 0;
    entered = false;
    if (s != nullptr) {
      requireQuantified(s, true);
      if (s->status(*this) != SS_FAILED) {
        currentSpace = s;
        // Carry the first root's recording set-up over to the new root
        QSpaceInfo& qi = quantified(*s);
        qi.strategyFlags = rootFlags;
        qi.strategyRecording = rootRecording;
        if (qi.sharedInfo->strategy != nullptr)
          qi.sharedInfo->strategy->strategyReset();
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
    delete currentSpace;
  }

}}}

namespace Gecode { namespace Search {

  Engine*
  qdfs(Space* s, const Options& o) {
    return new WorkerToEngine<Sequential::QDFS>(s, o);
  }

}}
