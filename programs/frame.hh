#ifndef TAVELIN_PROGRAMS_FRAME_HH
#define TAVELIN_PROGRAMS_FRAME_HH

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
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
 * The positional number: a decimal integer within int, an optional sign
 * and digits, nothing else. What starts with - and no digit is an option
 * that Gecode's parser did not know and left in place.
 */
inline bool
readParameter(const char* arg, int& parameter, const char* program) {
  const char* digits = ((arg[0] == '-') || (arg[0] == '+')) ? arg + 1 : arg;
  if ((digits[0] >= '0') && (digits[0] <= '9')) {
    char* end;
    errno = 0;
    long v = std::strtol(arg, &end, 10);
    if ((*end == '\0') && (errno == 0) && (v >= INT_MIN) && (v <= INT_MAX)) {
      parameter = static_cast<int>(v);
      return true;
    }
  } else if ((arg[0] == '-') && (arg[1] != '\0')) {
    std::cerr << program << ": unknown option " << arg << std::endl;
    return false;
  }
  std::cerr << program << ": the positional argument must be a decimal integer"
            << " within the range of int, got \"" << arg << "\"" << std::endl;
  return false;
}

/*
 * Gecode's options first, then the first remaining argument as the
 * program's parameter. False when the options ask for something the
 * quantified search cannot do, or the parameter is no int.
 *
 * Exact recomputation propagates after every commit it replays, which on
 * these models costs more than a clone: a clone at every node is the
 * default, set before parsing so that -c-d overrides it and -help shows it.
 *
 * A QCSP has one answer: the driver asks for one solution, whatever
 * -solutions says (under restarts it would get the same answer again and
 * again), and prints it as it comes, which is also what -print-last
 * would print (Gecode's driver prints nothing then when it asks for one).
 */
template<class ProgramOptions>
bool
parseCommandLine(ProgramOptions& opt, int argc, char* argv[], const char* program) {
  opt.c_d(1);
  opt.parse(argc, argv);
  if (!quantifiedModesOnly(opt, program) || !growingCutoff(opt, program) ||
      !limitsNoticed(opt, program) ||
      ((argc >= 2) && !readParameter(argv[1], opt.parameter, program)))
    return false;
  opt.solutions(1);
  opt.print_last(false);
  return true;
}

/**
 * \brief The quantified engine, noting whether its search ended stopped
 *
 * A search that a limit or an interrupt stopped returns no answer, which
 * the driver presents as a false QCSP (in statistics mode without a
 * word): the frame reads the note once the driver has returned. Under
 * restarts every cutoff stops the engine too, and the restart engine
 * goes on with the next search: only how the last one ended counts.
 */
class StopNotingEngine : public Gecode::Search::Engine {
  /// The engine that searches
  Gecode::Search::Engine* e;
  /// Whether its last search ended stopped
  bool lastStopped;
public:
  /// Whether a search of this run ended stopped
  static bool& stoppedSearch(void) {
    static bool stopped = false;
    return stopped;
  }
  /// Note how the searches of \a e0 end, deleting it at the end
  StopNotingEngine(Gecode::Search::Engine* e0)
    : e(e0), lastStopped(false) {}
  virtual Gecode::Space* next(void) {
    Gecode::Space* s = e->next();
    lastStopped = e->stopped();
    return s;
  }
  virtual Gecode::Search::Statistics statistics(void) const {
    return e->statistics();
  }
  virtual bool stopped(void) const {
    return e->stopped();
  }
  virtual void constrain(const Gecode::Space& b) {
    e->constrain(b);
  }
  virtual void reset(Gecode::Space* s) {
    e->reset(s);
  }
  virtual Gecode::NoGoods& nogoods(void) {
    return e->nogoods();
  }
  virtual ~StopNotingEngine(void) {
    if (lastStopped)
      stoppedSearch() = true;
    delete e;
  }
};

/// QDFSEngine whose engine notes how its searches end, for the driver
template<class T>
class StopNotingQDFS : public Gecode::QDFSEngine<T> {
public:
  /// Engine for the model \a s under the search options \a o
  StopNotingQDFS(T* s, const Gecode::Search::Options& o)
    : Gecode::QDFSEngine<T>(s, o) {
    this->e = new StopNotingEngine(this->e);
  }
};

/// Say on the standard error stream that the search was stopped, and by what it can be
inline void
reportStopped(const Gecode::Options& opt, const char* program) {
  std::cerr << program << ": the search was stopped";
  const char* by = " by ";
  if (opt.node() > 0) {
    std::cerr << by << "-node " << opt.node();
    by = " or ";
  }
  if (opt.fail() > 0) {
    std::cerr << by << "-fail " << opt.fail();
    by = " or ";
  }
  if (opt.time() > 0) {
    std::cerr << by << "-time " << opt.time();
    by = " or ";
  }
  // The time mode does not catch an interrupt
  if (opt.interrupt() && (opt.mode() != Gecode::SM_TIME))
    std::cerr << by << "an interrupt";
  std::cerr << ", the problem is not decided" << std::endl;
}

/*
 * The driver writes to the standard output without checking: flush it
 * and check that every write went out, so that a lost answer (a full
 * disc, a closed standard output, a file-size limit) does not end the
 * run as a success.
 */
inline bool
outputWritten(const char* program) {
  std::cout.flush();
  if ((std::fflush(stdout) == 0) && !std::ferror(stdout) && std::cout.good())
    return true;
  std::cerr << program << ": writing the standard output failed" << std::endl;
  return false;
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
 *
 * Exit status 0 when the problem was decided, 2 when the search was
 * stopped, 1 when the output could not be written (and for every refusal
 * and error). A file-size limit fails the write that exceeds it instead
 * of killing the program, so that the end of the run reports it.
 */
template<class Model, class ProgramOptions>
int
runProgram(ProgramOptions& opt, int argc, char* argv[], const char* program,
           bool (*playable)(ProgramOptions&) = nullptr) {
  if (!parseCommandLine(opt, argc, argv, program) ||
      ((playable != nullptr) && !playable(opt)))
    return EXIT_FAILURE;
  std::signal(SIGXFSZ, SIG_IGN);
  Gecode::Script::run<Model, StopNotingQDFS, ProgramOptions>(opt);
  bool stopped = StopNotingEngine::stoppedSearch();
  if (stopped)
    reportStopped(opt, program);
  if (!outputWritten(program))
    return EXIT_FAILURE;
  return stopped ? 2 : EXIT_SUCCESS;
}

#endif
