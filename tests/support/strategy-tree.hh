#ifndef TAVELIN_TESTS_STRATEGY_TREE_HH
#define TAVELIN_TESTS_STRATEGY_TREE_HH

/*
 * Reader of the winning-strategy text, for checking a printed strategy
 * against the game it claims to win.
 *
 * The text is a tree: a variable line "v_<index>(<children>)" followed by
 * its children, each a value line (a number, or "[min,max]") optionally
 * followed by the variable line of the subtree below it. At depth d a
 * variable line is indented by d-1 cells "|   " and one cell "|---", a
 * value line by d cells "|   ". The text ends with an empty line. A
 * value of a variable goes to the first of its children that holds it.
 */

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace StrategyText {

  struct Variable;

  /// One child of a variable node: the bounds chosen and what follows
  struct Value {
    int min;
    int max;
    /// Subtree below this value, or none (a leaf)
    std::unique_ptr<Variable> next;
  };

  /// A variable node
  struct Variable {
    int var;
    int count;
    std::vector<Value> values;
  };

  class Parser {
    std::vector<std::string> lines;
    size_t pos = 0;

    [[noreturn]] void fail(const std::string& why) const {
      throw std::runtime_error("strategy text line " + std::to_string(pos + 1) +
                               ": " + why);
    }
    /// Indentation prefix of a variable line at depth d
    static std::string varPrefix(int d) {
      std::string p;
      for (int i = 0; i < d - 1; i++) p += "|   ";
      if (d > 0) p += "|---";
      return p;
    }
    /// Indentation prefix of a value line at depth d
    static std::string valuePrefix(int d) {
      std::string p;
      for (int i = 0; i < d; i++) p += "|   ";
      return p;
    }
    static bool startsWith(const std::string& s, const std::string& p) {
      return s.compare(0, p.size(), p) == 0;
    }
    std::unique_ptr<Variable> variable(int d) {
      if (pos >= lines.size()) fail("variable line expected");
      const std::string& l = lines[pos];
      std::string p = varPrefix(d) + "v_";
      if (!startsWith(l, p)) fail("variable line at depth " + std::to_string(d) + " expected");
      std::unique_ptr<Variable> v(new Variable());
      char open = 0, close = 0;
      std::istringstream is(l.substr(p.size()));
      if (!(is >> v->var >> open >> v->count >> close) || open != '(' || close != ')')
        fail("malformed variable line");
      std::string rest;
      if (is >> rest) fail("trailing text on variable line");
      pos++;
      for (int k = 0; k < v->count; k++) {
        if (pos >= lines.size()) fail("value line expected");
        const std::string& vl = lines[pos];
        std::string vp = valuePrefix(d);
        if (!startsWith(vl, vp)) fail("value line at depth " + std::to_string(d) + " expected");
        std::string body = vl.substr(vp.size());
        Value val;
        if (!body.empty() && body[0] == '[') {
          char c1 = 0, c2 = 0, c3 = 0;
          std::istringstream vs(body);
          if (!(vs >> c1 >> val.min >> c2 >> val.max >> c3) || c2 != ',' || c3 != ']')
            fail("malformed range line");
        } else {
          std::size_t used = 0;
          try { val.min = std::stoi(body, &used); } catch (...) { fail("malformed value line"); }
          if (used != body.size()) fail("malformed value line");
          val.max = val.min;
        }
        pos++;
        if (pos < lines.size() && startsWith(lines[pos], varPrefix(d + 1) + "v_"))
          val.next = variable(d + 1);
        v->values.push_back(std::move(val));
      }
      return v;
    }
  public:
    explicit Parser(const std::string& text) {
      std::istringstream is(text);
      std::string l;
      while (std::getline(is, l)) lines.push_back(l);
    }
    /// The tree of the text, or none when the text records no choice
    std::unique_ptr<Variable> parse(void) {
      std::unique_ptr<Variable> root;
      if (!lines.empty() && !lines[0].empty())
        root = variable(0);
      if (pos >= lines.size() || !lines[pos].empty())
        fail("closing empty line expected");
      if (++pos != lines.size()) fail("text after the closing empty line");
      return root;
    }
  };

  /// Parse \a text; throws std::runtime_error when it is malformed
  inline std::unique_ptr<Variable> parse(const std::string& text) {
    return Parser(text).parse();
  }

  /**
   * The values of \a dom that each of \a children answers: a value
   * belongs to the first child whose bounds hold it (an x != 1 child
   * [0,2] after x = 1 holds 0 and 2).
   */
  inline std::vector<std::vector<int>>
  firstChildren(const std::vector<int>& dom, const std::vector<Value>& children) {
    std::vector<std::vector<int>> owned(children.size());
    for (int v : dom)
      for (size_t j = 0; j < children.size(); j++)
        if ((children[j].min <= v) && (v <= children[j].max)) {
          owned[j].push_back(v);
          break;
        }
    return owned;
  }

}

#endif
