#ifndef TAVELIN_TESTS_QBF_MODEL_HH
#define TAVELIN_TESTS_QBF_MODEL_HH

/*
 * A formula of qbf-formula.hh as a quantified model: its universal
 * variables declared, its constraints posted with qclause and qrel, its
 * variables branched in prefix order. How it is built can vary where the
 * answer must not: the order of the posts, and a status and a clone taken
 * between two of them (after branching, which a clone would not know how
 * to quantify).
 */

#include <tavelin/qbool.hh>
#include <tavelin/qspace.hh>
#include <tavelin/search.hh>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/qbf-formula.hh"

namespace QbfModel {

  /// The formula as a model: universal variables declared, constraints posted on demand
  class Model : public Gecode::Space, public Gecode::QSpaceInfo {
  public:
    Gecode::BoolVarArray x;
    /// The records of variables \a vs, quantified and ranked as in \a f
    Gecode::QVarArgs<Gecode::QVar<Gecode::BoolVar> >
    records(const Qbf::Formula& f, const std::vector<int>& vs) {
      Gecode::QVarArgs<Gecode::QVar<Gecode::BoolVar> > r;
      for (int v : vs)
        r << Gecode::QVar<Gecode::BoolVar>(f.universal[static_cast<size_t>(v)] ? 1 : 0,
                                           x[v], f.rank[static_cast<size_t>(v)]);
      return r;
    }
    /// The result of \a c: its variable, or a new one fixed to its value
    Gecode::BoolVar result(const Qbf::Constraint& c) {
      return (c.z >= 0) ? x[c.z] : Gecode::BoolVar(*this, c.n, c.n);
    }
    /// Post constraint \a c of \a f
    void post(const Qbf::Formula& f, const Qbf::Constraint& c) {
      switch (c.form) {
      case Qbf::CLAUSE:
        Gecode::qclause(*this, c.op, records(f, c.x), records(f, c.y), c.n);
        break;
      case Qbf::CLAUSE_RESULT:
        Gecode::qclause(*this, c.op, records(f, c.x), records(f, c.y), result(c));
        break;
      case Qbf::REL:
        Gecode::qrel(*this, records(f, {c.x[0]})[0], c.op, records(f, {c.x[1]})[0],
                     result(c));
        break;
      }
    }
    /// Branch on every variable in prefix order
    void branchAll(bool maxFirst) {
      branch(*this, Gecode::BoolVarArgs(x), Gecode::INT_VAR_NONE(),
             maxFirst ? Gecode::INT_VAL_MAX() : Gecode::INT_VAL_MIN());
    }
    /**
     * The variables of \a f with the universal ones declared and all
     * branched, no constraint posted: a clone does not carry the
     * declarations, so branching comes first
     */
    Model(const Qbf::Formula& f, bool maxFirst, bool posted, bool lastFirst = false,
          const std::vector<int>& order = {})
      : x(*this, f.size(), 0, 1) {
      // Literals are ordered by variable address: the creation order shows
      if (lastFirst || !order.empty()) {
        Gecode::BoolVarArgs v(f.size());
        for (int k = 0; k < f.size(); k++)
          v[order.empty() ? f.size() - 1 - k : order[static_cast<size_t>(k)]] =
            Gecode::BoolVar(*this, 0, 1);
        x = Gecode::BoolVarArray(*this, v);
      }
      for (int i = 0; i < f.size(); i++)
        if (f.universal[static_cast<size_t>(i)])
          declareUniversal(*this, x[i]);
      if (!posted) {
        branchAll(maxFirst);
        return;
      }
      for (const Qbf::Constraint& c : f.cons)
        post(f, c);
      branchAll(maxFirst);
    }
    /// The whole formula, posted in order and branched
    Model(const Qbf::Formula& f, bool maxFirst) : Model(f, maxFirst, true) {}
    Model(Model& s) : Gecode::Space(s), Gecode::QSpaceInfo(*this, s) {
      x.update(*this, s.x);
    }
    Gecode::Space* copy(void) override {
      return new Model(*this);
    }
  };

  /// How a model is built and searched
  struct Way {
    /// Try the larger value first
    bool maxFirst = false;
    /// Post the constraints from the last to the first
    bool reversed = false;
    /// Take the status and a clone after this many posts, and go on in the clone; -1 never
    int cloneAfter = -1;
    /// Create the variables from the last to the first
    bool lastFirst = false;
    /// Create the variables in this order of their indices, when not empty
    std::vector<int> order;
    /// Clone and adaptive distances of the search
    unsigned int c_d = 1, a_d = 2;
    std::string text(void) const {
      return std::string(maxFirst ? "INT_VAL_MAX" : "INT_VAL_MIN") +
        (reversed ? ", posted last first" : "") +
        (lastFirst ? ", created last first" : "") +
        (order.empty() ? "" : ", created in a given order") +
        ((cloneAfter >= 0) ? ", cloned after " + std::to_string(cloneAfter) + " posts" : "") +
        ", c_d " + std::to_string(c_d) + ", a_d " + std::to_string(a_d);
    }
  };

  /// The model of \a f built as \a s says
  inline Model*
  build(const Qbf::Formula& f, const Way& s) {
    Model* m = new Model(f, s.maxFirst, false, s.lastFirst, s.order);
    int n = static_cast<int>(f.cons.size());
    for (int k = 0; k < n; k++) {
      if ((k == s.cloneAfter) && (m->status() != Gecode::SS_FAILED)) {
        Model* c = static_cast<Model*>(m->clone());
        delete m;
        m = c;
      }
      m->post(f, f.cons[static_cast<size_t>(s.reversed ? n - 1 - k : k)]);
    }
    return m;
  }

  /**
   * Whether the quantified search finds \a f true, built and searched as
   * \a s says; the winning strategy's text goes to \a strategy and the
   * number of search nodes to \a nodes
   */
  inline bool
  solve(const Qbf::Formula& f, const Way& s, std::string& strategy,
        unsigned long int* nodes = nullptr) {
    Gecode::Search::Options o;
    o.clone = false;
    o.c_d = s.c_d;
    o.a_d = s.a_d;
    std::unique_ptr<Gecode::Search::Engine> e(Gecode::Search::qdfs(build(f, s), o));
    std::unique_ptr<Gecode::Space> solved(e->next());
    strategy.clear();
    if (solved) {
      std::ostringstream os;
      dynamic_cast<Model&>(*solved).printStrategy(os);
      strategy = os.str();
    }
    if (nodes != nullptr)
      *nodes = e->statistics().node;
    return solved != nullptr;
  }

  /**
   * Whether the quantified search finds \a f true, trying the larger
   * value first when \a maxFirst, with clone distance \a c_d and
   * adaptive distance \a a_d; the winning strategy's text goes to
   * \a strategy
   */
  inline bool
  solve(const Qbf::Formula& f, bool maxFirst, unsigned int c_d, unsigned int a_d,
        std::string& strategy) {
    Way s;
    s.maxFirst = maxFirst;
    s.c_d = c_d;
    s.a_d = a_d;
    return solve(f, s, strategy);
  }

  /// The same with Gecode's adaptive distance
  inline bool
  solve(const Qbf::Formula& f, bool maxFirst, unsigned int c_d, std::string& strategy) {
    return solve(f, maxFirst, c_d, Gecode::Search::Config::a_d, strategy);
  }

}

#endif
