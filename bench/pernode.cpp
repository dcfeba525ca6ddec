/*
 * Cost per node of the quantified search against Gecode's own DFS on the
 * same model and the same clone policy (the default c_d and a_d). DFS
 * treats the universal variables as existential ones, enumerates
 * solutions and is stopped at the node count of the quantified search.
 * Best of a few runs, one line per instance:
 *   instance <tab> nodes <tab> QDFS us/node <tab> DFS us/node <tab> ratio
 */

#include "nim-fibo/nim-fibo.hh"
#include "baker/baker.hh"

#include <chrono>
#include <cstdio>
#include <memory>
#include <streambuf>
#include <string>

namespace {

  typedef std::chrono::steady_clock Clock;

  /// Seconds since \a start
  double
  since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
  }

  /// Seconds and nodes of the quantified search of \a model
  std::pair<double,unsigned long int>
  quantified(Space* model) {
    Search::Options o;
    o.clone = false;
    Clock::time_point start = Clock::now();
    std::unique_ptr<Search::Engine> e(Search::qdfs(model, o));
    delete e->next();
    return std::make_pair(since(start), e->statistics().node);
  }

  /// Seconds and nodes of DFS over \a model, stopped after \a nodes
  template<class Model>
  std::pair<double,unsigned long int>
  plain(Model* model, unsigned long int nodes) {
    Search::Options o;
    o.clone = false;
    std::unique_ptr<Search::Stop> stop(Search::Stop::node(nodes));
    o.stop = stop.get();
    Clock::time_point start = Clock::now();
    DFS<Model> e(model, o);
    while (Space* s = e.next())
      delete s;
    return std::make_pair(since(start), e.statistics().node);
  }

  /// Print the best of \a runs searches of each engine
  template<class Model, class Make>
  void
  measure(const std::string& name, Make make, int runs) {
    double q = 1e300, d = 1e300;
    unsigned long int nodes = 0, dfsNodes = 0;
    for (int r = 0; r < runs; r++) {
      std::streambuf* out = std::cout.rdbuf(nullptr);
      std::pair<double,unsigned long int> a = quantified(make());
      std::pair<double,unsigned long int> b = plain<Model>(make(), a.second);
      std::cout.rdbuf(out);
      nodes = a.second;
      dfsNodes = b.second;
      q = std::min(q, a.first);
      d = std::min(d, b.first);
    }
    double qn = 1e6 * q / static_cast<double>(nodes);
    double dn = 1e6 * d / static_cast<double>(std::max(dfsNodes, 1UL));
    std::printf("%s\t%lu\t%.3f\t%.3f\t%.2f\n", name.c_str(), nodes, qn, dn, qn / dn);
  }

}

int
main(int argc, char* argv[]) {
  int runs = (argc > 1) ? std::max(1, std::atoi(argv[1])) : 3;
  {
    NimFiboOptions opt("QCSP Nim-Fibo", 30);
    measure<QCSPNimFibo>("nim-fibo N=30", [&opt] { return new QCSPNimFibo(opt); }, runs);
  }
  {
    BakerOptions opt("Baker Problem", 27);
    measure<QCSPBaker>("baker bound 27", [&opt] { return new QCSPBaker(opt); }, runs);
  }
  return 0;
}
