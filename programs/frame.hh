#ifndef TAVELIN_PROGRAMS_FRAME_HH
#define TAVELIN_PROGRAMS_FRAME_HH

#include <cstdlib>
#include <iostream>

#include <gecode/driver.hh>

#include <tavelin/modelling.hh>

/*
 * Portfolio search (-assets) and Gist (-mode gist) run Gecode's own
 * engines, which ignore quantifiers and would give wrong answers: refuse
 * them before any model is built.
 */
inline bool
quantifiedModesOnly(const Gecode::Options& opt, const char* program) {
  if (opt.assets() > 0) {
    std::cerr << program << ": option -assets is not supported"
              << " (portfolio search ignores quantifiers)" << std::endl;
    return false;
  }
  if (opt.mode() == Gecode::SM_GIST) {
    std::cerr << program << ": option -mode gist is not supported"
              << " (Gist search ignores quantifiers)" << std::endl;
    return false;
  }
  return true;
}

/*
 * Gecode's options first, then the first remaining argument, converted
 * by atoi, as the program's parameter. False when the options ask for a
 * mode that ignores quantifiers.
 */
template<class ProgramOptions>
bool
parseCommandLine(ProgramOptions& opt, int argc, char* argv[], const char* program) {
  opt.parse(argc, argv);
  if (!quantifiedModesOnly(opt, program))
    return false;
  if (argc >= 2)
    opt.parameter = std::atoi(argv[1]);
  return true;
}

#endif
