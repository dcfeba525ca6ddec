#ifndef TAVELIN_PROGRAMS_BAKER_HH
#define TAVELIN_PROGRAMS_BAKER_HH

#include "frame.hh"

#include <cstdlib>
#include <iostream>

using namespace Gecode;

/// Options of baker
class BakerOptions : public Options {
public:
  /// Bound that the first weight must exceed
  int parameter;
  /// Options titled \a s, with bound \a p
  BakerOptions(const char* s, int p)
    : Options(s), parameter(p) {}
  /// Gecode's help, then the bound's
  virtual void help(void) {
    Options::help();
    std::cerr << "\t(unsigned int) default: " << parameter << std::endl
              << "\t\tValue used to restrict the domain of w1 in order to make the problem harder"
              << std::endl;
  }
};

/**
 * \brief The baker's weights
 *
 * Four weights from 1 to 40 such that every load from 1 to 40 balances
 * with each weight on either pan or left off; the first weight must
 * exceed the bound.
 */
class QCSPBaker : public Script, public QSpaceInfo {
protected:
  /// The weights, the load and the signs, in prefix order
  IntVarArray vars;
public:
  /// The problem of the options \a opt
  QCSPBaker(const BakerOptions& opt)
    : Script(opt), QSpaceInfo() {
    std::cout << "Loading problem" << std::endl;
    IntVarArgs w(*this, 4, 1, 40);
    IntVar f(*this, 1, 40);
    declareUniversal(*this, f);
    IntVarArgs c(*this, 4, -1, 1);
    vars = IntVarArray(*this, w + f + c);
    IntVarArgs o(*this, 4, -40, 40);
    rel(*this, w[0], IRT_GR, opt.parameter, IPL_DEF);
    for (int i=0; i<4; i++)
      rel(*this, w[i]*c[i] == o[i]);
    rel(*this, o[0] + o[1] + o[2] + o[3] == f);
    branch(*this, IntVarArgs(vars), INT_VAR_NONE(), INT_VALUES_MIN());
  }
  /// Clone of \a s
  QCSPBaker(QCSPBaker& s)
    : Script(s), QSpaceInfo(*this, s) {
    vars.update(*this, s.vars);
  }
  /// Copy during cloning
  virtual Space* copy(void) {
    return new QCSPBaker(*this);
  }
  /// Print the winning strategy
  virtual void print(std::ostream& os) const {
    printStrategy(os);
  }
};

#endif
