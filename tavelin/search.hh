#ifndef TAVELIN_SEARCH_HH
#define TAVELIN_SEARCH_HH

#include <gecode/search.hh>

namespace Gecode { namespace Search {

  /// %Exception: the searched space does not derive from QSpaceInfo
  class NotQuantified : public Exception {
  public:
    NotQuantified(const char* l)
      : Exception(l, "Space is not a QSpaceInfo") {}
  };

  /// %Exception: a choice's brancher was not posted by quantified branching
  class UnknownQuantifier : public Exception {
  public:
    UnknownQuantifier(const char* l)
      : Exception(l, "Brancher not posted by quantified branching") {}
  };

  /// %Exception: the root's recorder is driven by another engine already
  class RecorderInUse : public Exception {
  public:
    RecorderInUse(const char* l)
      : Exception(l, "Strategy recorder already in use by another engine") {}
  };

  /**
   * \brief Create a quantified depth-first search engine for \a s
   *
   * \a s must be null or derive from QSpaceInfo. With \a o.clone off the
   * engine takes \a s over. One call of next runs the whole search: it
   * returns the last solved space when the QCSP is true, else null.
   * While the engine lives it alone drives the root's recorder: a second
   * engine on a space that shares that recorder throws RecorderInUse.
   */
  Engine* qdfs(Space* s, const Options& o);

}}

#endif
