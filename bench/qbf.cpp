/*
 * A QBF in QDIMACS, decided by the quantified search: every clause posted
 * with qclause, the variables branched in prefix order, ranked by their
 * place in it. Prints one line:
 *   true|false <tab> nodes <tab> seconds
 * Usage: bench-qbf FILE [c_d]
 */

#include <tavelin/qbool.hh>
#include <tavelin/qspace.hh>
#include <tavelin/search.hh>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace Gecode;

namespace {

  /// A QDIMACS formula: the prefix as (variable, universal) pairs, the clauses
  struct Qdimacs {
    int vars = 0;
    std::vector<std::pair<int,bool> > prefix;
    // Literals are signed variable numbers counted from 1, negative when negated, without the
    // closing 0.
    std::vector<std::vector<int> > clauses;
  };

  /// Read \a name; false on a malformed file
  bool
  read(const char* name, Qdimacs& q) {
    std::ifstream in(name);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream is(line);
      std::string head;
      if (!(is >> head) || (head == "c"))
        continue;
      // The second number must be there for the header to be accepted, but its value is not kept.
      if (head == "p") {
        std::string cnf;
        int m;
        if (!(is >> cnf >> q.vars >> m))
          return false;
        continue;
      }
      if ((head == "a") || (head == "e")) {
        int v;
        while ((is >> v) && (v != 0)) {
          // Until the header is read vars is 0, so a prefix line that comes before it is refused.
          if ((v < 0) || (v > q.vars))
            return false;
          q.prefix.push_back({v, head == "a"});
        }
        continue;
      }
      std::vector<int> lits;
      // The head already took the first literal. For "1 -2 0" the loop stores 1, then -2, and
      // stops at the 0; the end of the line stops it too.
      int v = std::atoi(head.c_str());
      while (v != 0) {
        if (std::abs(v) > q.vars)
          return false;
        lits.push_back(v);
        if (!(is >> v))
          break;
      }
      q.clauses.push_back(lits);
    }
    // A file that cannot be opened yields no lines, so vars stays 0 and the result is false.
    return q.vars > 0;
  }

  class Model : public Space, public QSpaceInfo {
  public:
    BoolVarArray x;
    explicit Model(const Qdimacs& q) : x(*this, q.vars, 0, 1) {
      // Variables missing from the prefix are existential, innermost
      std::vector<int> rank(static_cast<size_t>(q.vars) + 1, -1);
      std::vector<bool> universal(static_cast<size_t>(q.vars) + 1, false);
      BoolVarArgs order;
      for (const auto& p : q.prefix) {
        // Ranks count from 0 in branching order: with three variables and the prefix "a 2 0", "e 1
        // 0", variable 2 gets 0, variable 1 gets 1 and the unlisted 3 gets 2.
        rank[static_cast<size_t>(p.first)] = static_cast<int>(order.size());
        universal[static_cast<size_t>(p.first)] = p.second;
        order << x[p.first - 1];
      }
      for (int v = 1; v <= q.vars; v++)
        if (rank[static_cast<size_t>(v)] < 0) {
          rank[static_cast<size_t>(v)] = static_cast<int>(order.size());
          order << x[v - 1];
        }
      // Must come before the branching below: declareUniversal throws for a variable already
      // branched on, and for one declared twice.
      for (const auto& p : q.prefix)
        if (p.second)
          declareUniversal(*this, x[p.first - 1]);
      for (const std::vector<int>& c : q.clauses) {
        QVarArgs<QVar<BoolVar> > pos, neg;
        for (int l : c) {
          // The sign only picks the list; quantifier and rank are looked up by the variable's
          // number, while x counts from 0.
          size_t v = static_cast<size_t>(std::abs(l));
          (l > 0 ? pos : neg) << QVar<BoolVar>(universal[v] ? QT_UNIVERSAL : QT_EXISTENTIAL,
                                               x[static_cast<int>(v) - 1], rank[v]);
        }
        qclause(*this, BOT_OR, pos, neg, 1);
      }
      // No variable selection, so the order built above is kept; 0 is tried before 1.
      branch(*this, order, INT_VAR_NONE(), INT_VAL_MIN());
    }
    Model(Model& s) : Space(s), QSpaceInfo(*this, s) {
      x.update(*this, s.x);
    }
    Space* copy(void) {
      return new Model(*this);
    }
  };

}

int
main(int argc, char* argv[]) {
  Qdimacs q;
  if ((argc < 2) || !read(argv[1], q)) {
    std::cerr << "usage: bench-qbf FILE [c_d], FILE in QDIMACS" << std::endl;
    return 2;
  }
  Search::Options o;
  // The engine searches the model it is given instead of a clone, and takes ownership of it.
  o.clone = false;
  if (argc > 2)
    o.c_d = static_cast<unsigned int>(std::atoi(argv[2]));
  // The time covers posting the model as well as the search, but not reading the file.
  auto start = std::chrono::steady_clock::now();
  std::unique_ptr<Search::Engine> e(Search::qdfs(new Model(q), o));
  // A null result means that the formula is false.
  std::unique_ptr<Space> s(e->next());
  std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
  std::printf("%s\t%lu\t%.4f\n", s ? "true" : "false", e->statistics().node, d.count());
  return 0;
}
