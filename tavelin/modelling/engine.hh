#ifndef TAVELIN_MODELLING_ENGINE_HH
#define TAVELIN_MODELLING_ENGINE_HH

#include <type_traits>

#include <gecode/search.hh>

#include <tavelin/qspace.hh>
#include <tavelin/search.hh>

namespace Gecode {

  /**
   * \brief Quantified depth-first search as an engine of the script driver
   *
   * The engine lives in the member of Search::Base: Gecode's restart
   * engine takes it out of there, so the wrapper holds nothing else.
   * next, statistics and stopped are the base's, which forward to it.
   */
  template<class T>
  class QDFSEngine : public Search::Base<T> {
    static_assert(std::is_base_of<QSpaceInfo,T>::value,
                  "QDFSEngine searches models that derive from QSpaceInfo");
  public:
    /// A quantified search has no best solution (read by the meta engines)
    static const bool best = false;
    /// Engine for the model \a s under the search options \a o
    QDFSEngine(T* s, const Search::Options& o);
  };

  template<class T>
  inline
  QDFSEngine<T>::QDFSEngine(T* s, const Search::Options& o)
    : Search::Base<T>(Search::qdfs(s,o)) {}

}

#endif
