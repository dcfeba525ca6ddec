/*
 * Cost of recording the winning strategy: each instance is solved with
 * the recorder on (the models' default flags) and off (flags 0), and the
 * best of a few runs is printed, one line per instance:
 *   instance <tab> seconds with recording <tab> seconds without <tab> nodes
 */

#include "matrix-game/matrix-game.hh"
#include "baker/baker.hh"

#include <chrono>
#include <cstdio>
#include <memory>
#include <streambuf>
#include <string>

namespace {

  /// Seconds and nodes of one quantified search of \a model
  template<class Model>
  std::pair<double,unsigned long int>
  solve(Model* model, bool record) {
    if (!record)
      model->strategyFlags = 0;
    Search::Options o;
    o.clone = false;
    auto start = std::chrono::steady_clock::now();
    std::unique_ptr<Search::Engine> e(Search::qdfs(model, o));
    delete e->next();
    std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
    return std::make_pair(d.count(), e->statistics().node);
  }

  /// Print the best of \a runs searches with and without recording
  template<class Model, class Make>
  void
  measure(const std::string& name, Make make, int runs) {
    double on = 1e300, off = 1e300;
    unsigned long int nodes = 0;
    for (int r = 0; r < runs; r++) {
      std::streambuf* out = std::cout.rdbuf(nullptr);
      auto a = solve<Model>(make(), true);
      auto b = solve<Model>(make(), false);
      std::cout.rdbuf(out);
      on = std::min(on, a.first);
      off = std::min(off, b.first);
      nodes = a.second;
    }
    std::printf("%s\t%.4f\t%.4f\t%lu\n", name.c_str(), on, off, nodes);
  }

}

int
main(int argc, char* argv[]) {
  // The number of runs per instance, then the board files to play
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s RUNS [BOARD-FILE...]\n", argv[0]);
    return 1;
  }
  int runs = std::max(1, std::atoi(argv[1]));
  for (int i = 2; i < argc; i++) {
    MatrixGameOptions opt("QCSP Matrix-Game", 5, false);
    opt._file.value(argv[i]);
    opt.readBoard();
    measure<QCSPMatrixGame>(std::string("matrix-game ") + argv[i],
                            [&opt] { return new QCSPMatrixGame(opt); }, runs);
  }
  for (int bound : {0, 20, 26, 27}) {
    BakerOptions opt("Baker Problem", bound);
    measure<QCSPBaker>("baker bound " + std::to_string(bound),
                       [&opt] { return new QCSPBaker(opt); }, runs);
  }
  return 0;
}
