/*
 * Runs the baker model under the script driver, with bound 0 by default.
 */
#include "baker.hh"

int
main(int argc, char* argv[]) {
  try {
    BakerOptions opt("Baker Problem", 0);
    return runProgram<QCSPBaker>(opt, argc, argv, "baker");
  } catch (const std::bad_alloc&) {
    return heapExhausted();
  }
}
