#include "matrix-game.hh"

/// \a t quoted, its bytes that are not printable as \xHH, cut after 40 bytes
static std::string
quoted(const std::string& t) {
  const std::size_t most = 40;
  std::string q = "\"";
  for (std::size_t i = 0; (i < t.size()) && (i < most); i++) {
    unsigned char c = static_cast<unsigned char>(t[i]);
    if ((c > ' ') && (c < 0x7F) && (c != '"') && (c != '\\')) {
      q += static_cast<char>(c);
    } else {
      const char* hex = "0123456789ABCDEF";
      q += "\\x";
      q += hex[c >> 4];
      q += hex[c & 0xF];
    }
  }
  return q + ((t.size() > most) ? "...\"" : "\"");
}

/// Where reading the board file of \a opt stopped, for its messages
static std::string
stoppedAt(const MatrixGameOptions& opt) {
  std::string s = " before " + quoted(opt.boardStop);
  if (opt.boardStop != opt.boardStopWord)
    s += " (in " + quoted(opt.boardStopWord) + ")";
  return s + ", which is not an int";
}

/*
 * The board file is read once, here, and the model takes its integers
 * from the options. The driver builds the model inside its run, where
 * only an exception could stop it: check the depth the model will play
 * before the run. Reading stops at the first token that is not an int,
 * and the board is what was read before it: say so, since the file
 * meant more.
 */
static bool
playableBoard(MatrixGameOptions& opt) {
  if (opt.file() != nullptr) {
    switch (opt.readBoard()) {
    case BR_READ:
      {
        std::size_t n = opt.boardCells.size();
        int d = boardDepth(boardSide(n));
        bool stopped = !opt.boardStop.empty();
        if ((d >= minDepth) && (d <= maxDepth)) {
          if (stopped)
            std::cerr << "matrix-game: board file \"" << opt.file() << "\" holds "
                      << n << " integers" << stoppedAt(opt)
                      << ": the rest of the file is ignored" << std::endl;
          return true;
        }
        std::cerr << "matrix-game: depth must be between " << minDepth
                  << " and " << maxDepth << ", board file \"" << opt.file()
                  << "\" gives " << d << " (it holds " << n << " integers"
                  << (stopped ? stoppedAt(opt) + ";" : ",")
                  << " a board needs at least 4)" << std::endl;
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
