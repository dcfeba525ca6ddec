#include "nim-fibo.hh"

int
main(int argc, char* argv[]) {
  NimFiboOptions opt("QCSP Nim-Fibo", 3);
  opt.parse(argc, argv);
  if (!quantifiedModesOnly(opt, "nim-fibo"))
    return EXIT_FAILURE;
  if (argc >= 2)
    opt.parameter = std::atoi(argv[1]);
  Script::run<QCSPNimFibo, QDFSEngine, NimFiboOptions>(opt);
  return 0;
}
