#ifndef TAVELIN_TESTS_STRATEGY_NOTES_HH
#define TAVELIN_TESTS_STRATEGY_NOTES_HH

/*
 * Reports of the search to a recorder, written down as data: a test
 * replays them into any recorder and reads back its text.
 */

#include <tavelin/qspace.hh>

#include <sstream>
#include <string>
#include <vector>

namespace StrategyNotes {

  /// One report of the search: a choice, a solution or a failure
  struct Note {
    char kind;
    int var, min, max;
  };
  inline Note c(int var, int min, int max) { return Note{'c', var, min, max}; }
  const Note SOL{'s', 0, 0, 0};
  const Note FAIL{'f', 0, 0, 0};

  inline std::vector<Note>
  operator +(std::vector<Note> a, const std::vector<Note>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }

  inline void
  replay(Gecode::Strategy& s, const std::vector<Note>& notes) {
    static Gecode::QSpaceInfo solved;
    for (const Note& n : notes)
      switch (n.kind) {
      case 'c': s.strategyNoteChoice(n.var, n.min, n.max); break;
      case 's': s.strategyNoteSolution(solved); break;
      default:  s.strategyNoteFailure(); break;
      }
  }

  /// Register variable i with alternatives[i] (0: leave unregistered)
  inline void
  registerAll(Gecode::Strategy& s, const std::vector<int>& alternatives) {
    for (size_t i = 0; i < alternatives.size(); i++)
      if (alternatives[i] != 0)
        s.strategyRegisterVariable(static_cast<int>(i), alternatives[i]);
  }

  inline std::string
  text(const Gecode::Strategy& s) {
    std::ostringstream os;
    s.print(os);
    return os.str();
  }

}

#endif
