#ifndef TAVELIN_TESTS_PROGRAM_OUTPUT_HH
#define TAVELIN_TESTS_PROGRAM_OUTPUT_HH

/*
 * The standard output of a program run through Gecode's script driver,
 * taken apart: the title, "Loading problem", the board (matrix-game with
 * -printBoard), the strategy text when the QCSP is true, the driver's
 * empty line and its statistics from "Initial" on.
 */

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace ProgramOutput {

  struct Output {
    std::string title;
    /// Board rows as printed, without the empty line after them
    std::vector<std::string> board;
    /// The strategy text, or empty when the model printed nothing
    std::string strategy;
    /// Branchers of the initial space and statistics of the summary, -1 when absent
    long branchers = -1;
    long solutions = -1;
    long nodes = -1;
    long restarts = -1;
  };

  /// Split \a out; \a boardRows rows of the board follow "Loading problem"
  inline Output
  split(const std::string& out, size_t boardRows = 0) {
    std::vector<std::string> lines;
    {
      std::istringstream is(out);
      std::string l;
      while (std::getline(is, l))
        lines.push_back(l);
    }
    if ((lines.size() < 2) || (lines[1] != "Loading problem"))
      throw std::runtime_error("no \"Loading problem\" after the title:\n" + out);
    Output o;
    o.title = lines[0];
    size_t i = 2;
    if (boardRows > 0) {
      if ((lines.size() < i + boardRows + 1) || !lines[i + boardRows].empty())
        throw std::runtime_error("board of " + std::to_string(boardRows) +
                                 " rows and an empty line expected:\n" + out);
      o.board.assign(lines.begin() + static_cast<long>(i),
                     lines.begin() + static_cast<long>(i + boardRows));
      i += boardRows + 1;
    }
    size_t initial = i;
    while ((initial < lines.size()) && (lines[initial] != "Initial"))
      initial++;
    if ((initial == lines.size()) || (initial == i) || !lines[initial-1].empty())
      throw std::runtime_error("driver's empty line and statistics expected:\n" + out);
    for (size_t k = i; k + 1 < initial; k++)
      o.strategy += lines[k] + "\n";
    for (size_t k = initial; k < lines.size(); k++) {
      std::istringstream is(lines[k]);
      std::string key;
      long v;
      if (!(is >> key >> v))
        continue;
      if (key == "branchers:")
        o.branchers = v;
      else if (key == "solutions:")
        o.solutions = v;
      else if (key == "nodes:")
        o.nodes = v;
      else if (key == "restarts:")
        o.restarts = v;
    }
    return o;
  }

}

#endif
