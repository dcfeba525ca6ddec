#ifndef TAVELIN_MODELLING_WATCH_HH
#define TAVELIN_MODELLING_WATCH_HH

#include <gecode/int.hh>

namespace Gecode { namespace Int {

  /**
   * \brief Watch between a universal variable \a x0 and its shadow \a x1
   *
   * Fails as soon as \a x0 lacks a value that the shadow still offers,
   * that is, when the model's constraints prune a universal variable.
   * Otherwise keeps the domain of \a x0 equal to the shadow's, down to the
   * shadow's value. While it lives it counts in the space's
   * QSpaceInfo::watchedPropagatorCount.
   */
  template<class View>
  class Watch : public BinaryPropagator<View,PC_INT_DOM> {
  protected:
    using BinaryPropagator<View,PC_INT_DOM>::x0;
    using BinaryPropagator<View,PC_INT_DOM>::x1;
    /// Constructor for posting
    Watch(Home home, View x0, View x1);
    /// Constructor for cloning \a p
    Watch(Space& home, Watch& p);
  public:
    /// Copy propagator during cloning
    virtual Actor* copy(Space& home);
    /// Delete propagator and return its size
    virtual size_t dispose(Space& home);
    /// Perform propagation
    virtual ExecStatus propagate(Space& home, const ModEventDelta& med);
    /// Post watch between \a x0 (domain size \a n) and its shadow \a x1
    static ExecStatus post(Home home, View x0, View x1, int n);
  };

  /**
   * \brief Watch between a universal Boolean variable \a x0 and its shadow \a x1
   *
   * The same duties as the integer watch: fails when \a x0 is assigned
   * other than to the shadow's value, and assigns \a x0 the shadow's value.
   */
  template<>
  class Watch<BoolView> : public BinaryPropagator<BoolView,PC_BOOL_VAL> {
  protected:
    using BinaryPropagator<BoolView,PC_BOOL_VAL>::x0;
    using BinaryPropagator<BoolView,PC_BOOL_VAL>::x1;
    /// Constructor for posting
    Watch(Home home, BoolView x0, BoolView x1);
    /// Constructor for cloning \a p
    Watch(Space& home, Watch& p);
  public:
    /// Copy propagator during cloning
    virtual Actor* copy(Space& home);
    /// Delete propagator and return its size
    virtual size_t dispose(Space& home);
    /// Perform propagation
    virtual ExecStatus propagate(Space& home, const ModEventDelta& med);
    /// Post watch between \a x0 (domain size \a n) and its shadow \a x1
    static ExecStatus post(Home home, BoolView x0, BoolView x1, int n);
  };

}}

// The watch counts itself in its space's QSpaceInfo part
#include <tavelin/qspace.hh>
#include <tavelin/modelling/watch.hpp>

#endif
