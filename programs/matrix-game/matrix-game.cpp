#include "matrix-game.hh"

/*
 * The board file is read once, here, and the model takes its integers
 * from the options. The driver builds the model inside its run, where
 * only an exception could stop it: check the depth the model will play
 * before the run.
 */
static bool
playableBoard(MatrixGameOptions& opt) {
  if (opt.file() != nullptr) {
    switch (opt.readBoard()) {
    case BR_READ:
      {
        std::size_t n = opt.boardCells.size();
        int d = boardDepth(boardSide(n));
        if ((d >= minDepth) && (d <= maxDepth))
          return true;
        std::cerr << "matrix-game: depth must be between " << minDepth
                  << " and " << maxDepth << ", board file \"" << opt.file()
                  << "\" gives " << d << " (it holds " << n
                  << " integers, a board needs at least 4)" << std::endl;
        return false;
      }
    case BR_TOO_LARGE:
      std::cerr << "matrix-game: board file \"" << opt.file()
                << "\" holds too many integers (a board's side is at most "
                << maxSide << ")" << std::endl;
      return false;
    case BR_UNREADABLE:
      std::cerr << "matrix-game: cannot read board file \"" << opt.file()
                << "\", using a random board" << std::endl;
      break;
    }
  }
  if ((opt.parameter >= minDepth) && (opt.parameter <= maxDepth))
    return true;
  std::cerr << "matrix-game: depth must be between " << minDepth
            << " and " << maxDepth << ", got " << opt.parameter << std::endl;
  return false;
}

int
main(int argc, char* argv[]) {
  try {
    MatrixGameOptions opt("QCSP Matrix-Game", 5, false);
    return runProgram<QCSPMatrixGame>(opt, argc, argv, "matrix-game", &playableBoard);
  } catch (const std::bad_alloc&) {
    return heapExhausted();
  }
}
