#ifndef TAVELIN_TESTS_QBF_MODEL_HH
#define TAVELIN_TESTS_QBF_MODEL_HH

/*
 * A formula of qbf-formula.hh as a quantified model: its universal
 * variables declared, its constraints posted with qclause and qrel, its
 * variables branched in prefix order.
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

  /// The formula as a model: universal variables declared, then constraints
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
    Model(const Qbf::Formula& f, bool maxFirst) : x(*this, f.size(), 0, 1) {
      for (int i = 0; i < f.size(); i++)
        if (f.universal[static_cast<size_t>(i)])
          declareUniversal(*this, x[i]);
      for (const Qbf::Constraint& c : f.cons) {
        switch (c.form) {
        case Qbf::CLAUSE:
          Gecode::qclause(*this, c.op, records(f, c.x), records(f, c.y), c.n);
          break;
        case Qbf::CLAUSE_RESULT:
          Gecode::qclause(*this, c.op, records(f, c.x), records(f, c.y),
                          Gecode::BoolVar(*this, c.n, c.n));
          break;
        case Qbf::REL:
          Gecode::qrel(*this, records(f, {c.x[0]})[0], c.op, records(f, {c.x[1]})[0],
                       Gecode::BoolVar(*this, c.n, c.n));
          break;
        }
      }
      branch(*this, Gecode::BoolVarArgs(x), Gecode::INT_VAR_NONE(),
             maxFirst ? Gecode::INT_VAL_MAX() : Gecode::INT_VAL_MIN());
    }
    Model(Model& s) : Gecode::Space(s), Gecode::QSpaceInfo(*this, s) {
      x.update(*this, s.x);
    }
    Gecode::Space* copy(void) override {
      return new Model(*this);
    }
  };

  /**
   * Whether the quantified search finds \a f true, trying the larger
   * value first when \a maxFirst, with clone distance \a c_d and
   * adaptive distance \a a_d; the winning strategy's text goes to
   * \a strategy
   */
  inline bool
  solve(const Qbf::Formula& f, bool maxFirst, unsigned int c_d, unsigned int a_d,
        std::string& strategy) {
    Gecode::Search::Options o;
    o.clone = false;
    o.c_d = c_d;
    o.a_d = a_d;
    std::unique_ptr<Gecode::Search::Engine> e(Gecode::Search::qdfs(new Model(f, maxFirst), o));
    std::unique_ptr<Gecode::Space> solved(e->next());
    strategy.clear();
    if (solved) {
      std::ostringstream os;
      dynamic_cast<Model&>(*solved).printStrategy(os);
      strategy = os.str();
    }
    return solved != nullptr;
  }

  /// The same with Gecode's adaptive distance
  inline bool
  solve(const Qbf::Formula& f, bool maxFirst, unsigned int c_d, std::string& strategy) {
    return solve(f, maxFirst, c_d, Gecode::Search::Config::a_d, strategy);
  }

}

#endif
