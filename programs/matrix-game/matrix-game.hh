#ifndef TAVELIN_PROGRAMS_MATRIX_GAME_HH
#define TAVELIN_PROGRAMS_MATRIX_GAME_HH

#include "frame.hh"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace Gecode;

/// Depth limits: two variables at least; m·m cells and the index within int
inline const int minDepth = 1;
inline const int maxDepth = 15;
/// Largest side whose m·m cells and index stay within Gecode's integers
inline const int maxSide = 46340;

/// What reading a board file gave
enum BoardRead {
  BR_READ,       ///< Its integers, up to the end or the first token that is none
  BR_UNREADABLE, ///< It cannot be opened or read
  BR_TOO_LARGE   ///< More integers than give a side of at most maxSide
};

/**
 * \brief Read the integers of the board file \a name into \a cells
 *
 * Integers are read until the end of the file or the first token that
 * does not read as an int; that token (the rest of its word from where
 * reading stopped) is left in \a stop and its word in \a word, both empty
 * when the end was reached. The file is read word by word, so that the
 * token can be named: an int read from a stream never spans white space.
 */
inline BoardRead
readBoardFile(const char* name, std::vector<int>& cells,
              std::string& stop, std::string& word) {
  std::ifstream in(name);
  if (!in)
    return BR_UNREADABLE;
  const std::size_t most = static_cast<std::size_t>(maxSide + 1) * (maxSide + 1) - 1;
  std::istringstream is;
  std::string w;
  while (in >> w) {
    // Most words are one int, which strtol reads as the stream would
    char* end;
    errno = 0;
    long whole = std::strtol(w.c_str(), &end, 10);
    if ((*end == '\0') && (errno == 0) && (whole >= INT_MIN) && (whole <= INT_MAX)) {
      if (cells.size() == most)
        return BR_TOO_LARGE;
      cells.push_back(static_cast<int>(whole));
      continue;
    }
    is.clear();
    is.str(w);
    // Where the next int is read from in w
    std::size_t at = 0;
    while (at < w.size()) {
      int v;
      if (!(is >> v)) {
        stop = w.substr(at);
        word = w;
        return BR_READ;
      }
      if (cells.size() == most)
        return BR_TOO_LARGE;
      cells.push_back(v);
      at = is.eof() ? w.size() : static_cast<std::size_t>(is.tellg());
    }
  }
  // A directory opens, but reading it fails
  return in.bad() ? BR_UNREADABLE : BR_READ;
}

/// Side of the board made of \a n integers
inline int
boardSide(std::size_t n) {
  return static_cast<int>(std::sqrt(static_cast<double>(n)));
}

/// Depth of a board of side \a m (0 when it is too small to play)
inline int
boardDepth(int m) {
  return (m < 2) ? 0 : static_cast<int>(std::log(m) / std::log(2.0));
}

/// A random cell: 1 for the upper half of the 15-bit range of rand
inline int
randomCell(void) {
  // glibc's rand yields 31 bits: keep the low 15
  int v = std::rand() & 0x7FFF;
  return (static_cast<int>(v * std::pow(2.0, -15) * 50.0) >= 25) ? 1 : 0;
}

/// Options of matrix-game
class MatrixGameOptions : public Options {
public:
  /// Board file
  Driver::StringValueOption _file;
  /// Whether the board is printed before the search
  Driver::BoolOption _printBoard;
  /// Depth of the game
  int parameter;
  /// The board file's integers, read once before any model is built
  std::vector<int> boardCells;
  /// Whether boardCells holds the board file's integers
  bool boardFromFile;
  /// The token at which reading the board file stopped, and its word; empty at its end
  std::string boardStop, boardStopWord;
  /// Options titled \a s, of depth \a p, printing the board when \a pb
  MatrixGameOptions(const char* s, int p, bool pb)
    : Options(s),
      _file("file", "File name for matrix input"),
      _printBoard("printBoard", "whether to print initial board", pb),
      parameter(p), boardFromFile(false) {
    add(_file);
    add(_printBoard);
  }
  /// Board file, or none
  const char* file(void) const {
    return _file.value();
  }
  /// Whether the board is printed
  bool printBoard(void) const {
    return _printBoard.value();
  }
  /// Read the board file, once: a pipe or a FIFO gives its integers only once
  BoardRead readBoard(void) {
    std::vector<int>().swap(boardCells);
    boardStop.clear();
    boardStopWord.clear();
    BoardRead r = (file() != nullptr) ?
      readBoardFile(file(), boardCells, boardStop, boardStopWord) : BR_UNREADABLE;
    boardFromFile = (r == BR_READ);
    if (!boardFromFile)
      std::vector<int>().swap(boardCells);
    return r;
  }
  /// Gecode's help, then the depth's
  virtual void help(void) {
    Options::help();
    std::cerr << "\t(unsigned int) default: " << parameter << std::endl
              << "\t\tDepth of the matrix" << std::endl;
  }
};

/**
 * \brief Matrix game
 *
 * On a square 0/1 board of side 2^d the existential player fixes the bits
 * of a row, the universal player those of a column, in turns and from the
 * most significant bit on. The existential player wins when the cell
 * chosen holds 1.
 */
class QCSPMatrixGame : public Script, public QSpaceInfo {
protected:
  /// The row and column bits, in prefix order
  IntVarArray vars;
public:
  /// The game of the options \a opt
  QCSPMatrixGame(const MatrixGameOptions& opt)
    : Script(opt), QSpaceInfo() {
    std::cout << "Loading problem" << std::endl;
    int d = opt.parameter;
    int m = static_cast<int>(std::pow(2.0, d));
    std::srand(static_cast<unsigned int>(std::time(nullptr)));
    const std::vector<int>& cells = opt.boardCells;
    if (opt.boardFromFile) {
      m = boardSide(cells.size());
      d = boardDepth(m);
    }

    IntArgs board(m*m);
    if (opt.boardFromFile) {
      for (int i=0; i<m*m; i++)
        board[i] = cells[static_cast<std::size_t>(i)];
    } else {
      for (int k=0; k<m; k++)
        for (int r=0; r<m; r++)
          board[r*m+k] = randomCell();
    }

    // Odd positions weigh the column bits, even ones the row bits times m
    int n = 2*d;
    IntArgs c(n);
    c[n-1] = 1;
    c[n-2] = m;
    for (int i=n-3; i>=0; i--)
      c[i] = 2*c[i+2];

    if (opt.printBoard()) {
      for (int r=0; r<m; r++) {
        for (int k=0; k<m; k++)
          std::cout << board[r*m+k] << " ";
        std::cout << std::endl;
      }
      std::cout << std::endl;
    }

    vars = IntVarArray(*this, n, 0, 1);
    IntVarArgs x(vars);
    for (int i=1; i<n; i+=2)
      declareUniversal(*this, x[i]);
    IntVar result(*this, 1, 1);
    IntVar index(*this, 0, m*m);
    linear(*this, c, x, IRT_EQ, index, IPL_DOM);
    element(*this, IntSharedArray(board), index, result, IPL_DOM);
    branch(*this, x, INT_VAR_NONE(), INT_VAL_MIN());
  }
  /// Clone of \a s
  QCSPMatrixGame(QCSPMatrixGame& s)
    : Script(s), QSpaceInfo(*this, s) {
    vars.update(*this, s.vars);
  }
  /// Copy during cloning
  virtual Space* copy(void) {
    return new QCSPMatrixGame(*this);
  }
  /// Print the winning strategy
  virtual void print(std::ostream& os) const {
    printStrategy(os);
  }
};

#endif
