/*
 * Runs the nim-fibo model under the script driver, with 3 matches by default.
 */
#include "nim-fibo.hh"

int
main(int argc, char* argv[]) {
  try {
    NimFiboOptions opt("QCSP Nim-Fibo", 3);
    return runProgram<QCSPNimFibo>(opt, argc, argv, "nim-fibo");
  } catch (const std::bad_alloc&) {
    return heapExhausted();
  }
}
