#ifndef TAVELIN_TESTS_QBF_QDIMACS_HH
#define TAVELIN_TESTS_QBF_QDIMACS_HH

/*
 * A formula of qbf-formula.hh as QDIMACS text, and a run of an external
 * QBF solver that follows the QDIMACS exit codes (10 true, 20 false).
 */

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "support/process.hh"
#include "support/qbf-formula.hh"

namespace Qdimacs {

  /// \a f in QDIMACS: variable i is i + 1, one prefix line per quantifier run
  inline std::string
  write(const Qbf::Formula& f) {
    std::vector<Qbf::Clause> k = f.clauses();
    std::ostringstream os;
    os << "p cnf " << f.size() << " " << k.size() << "\n";
    for (int i = 0; i < f.size(); i++) {
      bool u = f.universal[static_cast<size_t>(i)];
      if ((i == 0) || (u != f.universal[static_cast<size_t>(i - 1)]))
        os << (u ? "a" : "e");
      os << " " << (i + 1);
      if ((i + 1 == f.size()) || (u != f.universal[static_cast<size_t>(i + 1)]))
        os << " 0\n";
    }
    for (const Qbf::Clause& c : k) {
      for (const Qbf::Literal& l : c)
        os << (l.positive ? "" : "-") << (l.var + 1) << " ";
      os << "0\n";
    }
    return os.str();
  }

  /// What the solver said
  enum Answer { TRUE, FALSE, OTHER };

  /**
   * Solve \a text with \a solver, through a temporary file of our own;
   * \a output receives what the solver printed when it answers OTHER.
   */
  inline Answer
  solve(const std::string& solver, const std::string& text, std::string& output) {
    const char* dir = std::getenv("TMPDIR");
    std::string name = std::string((dir != nullptr) ? dir : "/tmp") + "/tavelin-qbf-XXXXXX";
    int fd = mkstemp(&name[0]);
    if (fd < 0)
      throw std::runtime_error("no temporary file for " + solver);
    size_t done = 0;
    while (done < text.size()) {
      ssize_t w = ::write(fd, text.data() + done, text.size() - done);
      if (w <= 0) {
        close(fd);
        unlink(name.c_str());
        throw std::runtime_error("cannot write " + name);
      }
      done += static_cast<size_t>(w);
    }
    close(fd);
    Process::Result r;
    try {
      r = Process::run(solver, {name});
    } catch (...) {
      unlink(name.c_str());
      throw;
    }
    unlink(name.c_str());
    if (r.status == 10)
      return TRUE;
    if (r.status == 20)
      return FALSE;
    output = r.describe();
    return OTHER;
  }

}

#endif
