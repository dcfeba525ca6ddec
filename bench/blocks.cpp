/*
 * Memory of the block-form recorder on nim-fibo, whose whole tree grows
 * far beyond what one array could hold. One line per number of matches:
 *   N <tab> nodes of the whole tree <tab> most blocks held at once
 *     <tab> blocks held at the end <tab> their MiB <tab> seconds
 */

#include "nim-fibo/nim-fibo.hh"

#include <chrono>
#include <cstdio>
#include <memory>
#include <streambuf>

namespace {

  /// Block-form recorder that counts the blocks it holds
  class CountingStrategy : public DynamicStrategy {
  public:
    size_t peak = 0;
    explicit CountingStrategy(const Strategy& s) : DynamicStrategy(s) {}
    size_t held(void) const {
      return blockTable.size() - freeSlots.size();
    }
    /// Bytes of the blocks held, the first one included
    double bytes(void) const {
      double b = blockSize;
      for (const Block& k : blockTable)
        b += k.size;
      return b * sizeof(StrategyNode);
    }
    void strategyNoteChoice(int var, int min, int max) override {
      DynamicStrategy::strategyNoteChoice(var, min, max);
      peak = std::max(peak, held());
    }
    /// Nodes of the whole tree, in floating point: it need not fit anywhere
    double wholeTree(void) const {
      double size = 0;
      for (size_t i = alternatives.size(); i-- > 0; )
        if (alternatives[i] != 0)
          size = alternatives[i] * (size + 1) + 1;
      return size;
    }
  };

}

int
main(int argc, char* argv[]) {
  int from = (argc > 1) ? std::atoi(argv[1]) : 16;
  int to = (argc > 2) ? std::atoi(argv[2]) : 30;
  for (int n = from; n <= to; n += 2) {
    NimFiboOptions opt("QCSP Nim-Fibo", n);
    std::streambuf* out = std::cout.rdbuf(nullptr);
    QCSPNimFibo* model = new QCSPNimFibo(opt);
    CountingStrategy* r = new CountingStrategy(*model->sharedInfo->strategy);
    delete model->sharedInfo->strategy;
    model->sharedInfo->strategy = r;
    Search::Options o;
    o.clone = false;
    auto start = std::chrono::steady_clock::now();
    std::unique_ptr<Search::Engine> e(Search::qdfs(model, o));
    // The solved space keeps the shared object, and so the recorder, alive
    std::unique_ptr<Space> solved(e->next());
    std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
    std::cout.rdbuf(out);
    std::printf("%d\t%.3g\t%zu\t%zu\t%.2f\t%.3f\n", n, r->wholeTree(), r->peak,
                r->held(), r->bytes() / (1024.0 * 1024.0), d.count());
  }
  return 0;
}
