#include "baker.hh"

int
main(int argc, char* argv[]) {
  BakerOptions opt("Baker Problem", 0);
  opt.parse(argc, argv);
  if (!quantifiedModesOnly(opt, "baker"))
    return EXIT_FAILURE;
  if (argc >= 2)
    opt.parameter = std::atoi(argv[1]);
  Script::run<QCSPBaker, QDFSEngine, BakerOptions>(opt);
  return 0;
}
