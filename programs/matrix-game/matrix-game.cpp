#include "matrix-game.hh"

/*
 * The driver builds the model inside its run, where only an exception
 * could stop it: check the depth the model will play before the run.
 */
static bool
playableDepth(const MatrixGameOptions& opt) {
  if (opt.file() != nullptr) {
    std::vector<int> cells;
    if (readBoardFile(opt.file(), cells)) {
      int d = boardDepth(boardSide(cells.size()));
      if ((d >= minDepth) && (d <= maxDepth))
        return true;
      std::cerr << "matrix-game: depth must be between " << minDepth
                << " and " << maxDepth << ", board file \"" << opt.file()
                << "\" gives " << d << " (it holds " << cells.size()
                << " integers, a board needs at least 4)" << std::endl;
      return false;
    }
    std::cerr << "matrix-game: cannot read board file \"" << opt.file()
              << "\", using a random board" << std::endl;
  }
  if ((opt.parameter >= minDepth) && (opt.parameter <= maxDepth))
    return true;
  std::cerr << "matrix-game: depth must be between " << minDepth
            << " and " << maxDepth << ", got " << opt.parameter << std::endl;
  return false;
}

int
main(int argc, char* argv[]) {
  MatrixGameOptions opt("QCSP Matrix-Game", 5, false);
  if (!parseCommandLine(opt, argc, argv, "matrix-game"))
    return EXIT_FAILURE;
  if (!playableDepth(opt))
    return EXIT_FAILURE;
  Script::run<QCSPMatrixGame, QDFSEngine, MatrixGameOptions>(opt);
  return 0;
}
