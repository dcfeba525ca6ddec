#include "nim-fibo.hh"

int
main(int argc, char* argv[]) {
  NimFiboOptions opt("QCSP Nim-Fibo", 3);
  if (!parseCommandLine(opt, argc, argv, "nim-fibo"))
    return EXIT_FAILURE;
  Script::run<QCSPNimFibo, QDFSEngine, NimFiboOptions>(opt);
  return 0;
}
