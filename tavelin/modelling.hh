#ifndef TAVELIN_MODELLING_HH
#define TAVELIN_MODELLING_HH

/*
 * Everything a quantified model needs: the quantified space with its
 * branching and universal variables, the quantified search, and its
 * engine for Gecode's script driver.
 */

#include <tavelin/qspace.hh>
#include <tavelin/search.hh>
#include <tavelin/modelling/engine.hh>

#endif
