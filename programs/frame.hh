#ifndef TAVELIN_PROGRAMS_FRAME_HH
#define TAVELIN_PROGRAMS_FRAME_HH

#include <cstdlib>
#include <iostream>
#include <new>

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
 * The quantified search records no no-goods, so every restart repeats the
 * same search: only a cutoff that grows lets a restart run end. Refuse the
 * settings whose cutoff never grows, or overflows at once.
 */
inline bool
growingCutoff(const Gecode::Options& opt, const char* program) {
  const char* why = " (the quantified search restarts from scratch,"
    " so its cutoff must grow)";
  switch (opt.restart()) {
  case Gecode::RM_NONE:
    return true;
  case Gecode::RM_CONSTANT:
    std::cerr << program << ": option -restart constant is not supported"
              << why << std::endl;
    return false;
  default:
    break;
  }
  if (opt.restart_scale() == 0) {
    std::cerr << program << ": option -restart-scale 0 is not supported"
              << why << std::endl;
    return false;
  }
  if (opt.restart() == Gecode::RM_GEOMETRIC) {
    double base = opt.restart_base();
    // Written so that a base that is not a number is refused too
    if (!(base > 1.0)) {
      std::cerr << program << ": option -restart-base " << base
                << " is not supported with -restart geometric" << why << std::endl;
      return false;
    }
    // Gecode turns the cutoff into an unsigned long: beyond, it is undefined
    if (!(base * opt.restart_scale() < 18446744073709551616.0)) {
      std::cerr << program << ": option -restart-base " << base
                << " is not supported with -restart geometric"
                << " (its second cutoff overflows)" << std::endl;
      return false;
    }
  }
  return true;
}

/*
 * Gecode's statistics mode prints no notice when a limit stops the search,
 * so a stopped search would read as a false QCSP: refuse the combination.
 */
inline bool
limitsNoticed(const Gecode::Options& opt, const char* program) {
  if (opt.mode() != Gecode::SM_STAT)
    return true;
  const char* limit = (opt.node() > 0) ? "-node" : (opt.fail() > 0) ? "-fail"
    : (opt.time() > 0) ? "-time" : nullptr;
  if (limit == nullptr)
    return true;
  std::cerr << program << ": option -mode stat is not supported with " << limit
            << " (its statistics would not say that the limit stopped the search)"
            << std::endl;
  return false;
}

/*
 * Gecode's options first, then the first remaining argument, converted
 * by atoi, as the program's parameter. False when the options ask for
 * something the quantified search cannot do.
 *
 * A QCSP has one answer: the driver asks for one solution, whatever
 * -solutions says (under restarts it would get the same answer again and
 * again), and prints it as it comes, which is also what -print-last
 * would print (Gecode's driver prints nothing then when it asks for one).
 */
template<class ProgramOptions>
bool
parseCommandLine(ProgramOptions& opt, int argc, char* argv[], const char* program) {
  opt.parse(argc, argv);
  if (!quantifiedModesOnly(opt, program) || !growingCutoff(opt, program) ||
      !limitsNoticed(opt, program))
    return false;
  opt.solutions(1);
  opt.print_last(false);
  if (argc >= 2)
    opt.parameter = std::atoi(argv[1]);
  return true;
}

/// Gecode's report of an exhausted heap, as its driver writes it
inline int
heapExhausted(void) {
  std::cerr << "Exception: " << Gecode::MemoryExhausted().what() << "." << std::endl
            << "Stopping..." << std::endl;
  return EXIT_FAILURE;
}

/*
 * The command line, then Gecode's script driver over the model; \a playable
 * checks what the model needs before the driver builds it. The driver
 * reports Gecode's exceptions, among them its own MemoryExhausted, and
 * ends the run; memory that runs out in the standard library raises
 * std::bad_alloc, which it lets through: main reports it with heapExhausted.
 */
template<class Model, class ProgramOptions>
int
runProgram(ProgramOptions& opt, int argc, char* argv[], const char* program,
           bool (*playable)(ProgramOptions&) = nullptr) {
  if (!parseCommandLine(opt, argc, argv, program) ||
      ((playable != nullptr) && !playable(opt)))
    return EXIT_FAILURE;
  Gecode::Script::run<Model, Gecode::QDFSEngine, ProgramOptions>(opt);
  return EXIT_SUCCESS;
}

#endif
