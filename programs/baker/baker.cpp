#include "baker.hh"

int
main(int argc, char* argv[]) {
  BakerOptions opt("Baker Problem", 0);
  if (!parseCommandLine(opt, argc, argv, "baker"))
    return EXIT_FAILURE;
  Script::run<QCSPBaker, QDFSEngine, BakerOptions>(opt);
  return 0;
}
