#include <tavelin/qbool/qvar.hh>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

using namespace Gecode;

namespace {

  typedef QVar<BoolVar> QV;
  typedef QVarArgs<QV> QA;

  /// A space over Boolean variables
  class S : public Space {
  public:
    BoolVarArray b;
    explicit S(int n) : b(*this, n, 0, 1) {}
    S(S& s) : Space(s) {
      b.update(*this, s.b);
    }
    Space* copy(void) { return new S(*this); }
  };

  std::uintptr_t address(const QV& x) {
    return reinterpret_cast<std::uintptr_t>(x.var.varimp());
  }

  /// \a n records over random variables of \a s, each with its index as rank
  QA randomRecords(S& s, std::mt19937& g, int n) {
    std::uniform_int_distribution<int> pool(1, s.b.size());
    std::uniform_int_distribution<int> var(0, pool(g) - 1);
    std::uniform_int_distribution<int> quantifier(0, 1);
    std::vector<QV> r;
    for (int i = 0; i < n; i++)
      r.push_back(QV(quantifier(g), s.b[var(g)], i));
    return QA(r);
  }

  /**
   * \brief Check that \a u is \a in made unique
   *
   * Each variable of \a in exactly once, in ascending address order, each
   * record one of the records of its variable in \a in; with \a first, the
   * first of them.
   */
  void expectUnique(const QA& in, const QA& u, bool first) {
    std::map<std::uintptr_t, std::vector<int> > records;
    for (int i = 0; i < in.size(); i++)
      records[address(in[i])].push_back(i);
    ASSERT_EQ(static_cast<std::size_t>(u.size()), records.size());
    int k = 0;
    for (const auto& r : records) {
      EXPECT_EQ(address(u[k]), r.first) << "position " << k;
      int i = u[k].rank;
      ASSERT_TRUE((i >= 0) && (i < in.size()));
      EXPECT_EQ(address(in[i]), r.first) << "record moved apart from its variable";
      EXPECT_EQ(u[k].quantifier, in[i].quantifier);
      if (first) {
        EXPECT_EQ(i, r.second.front()) << "position " << k;
      }
      k++;
    }
  }

  TEST(QVarArgsUnique, EmptyAndOneRecord) {
    S s(1);
    QA e;
    e.unique();
    EXPECT_EQ(e.size(), 0);
    QA v((std::vector<QV>()));
    v.unique();
    EXPECT_EQ(v.size(), 0);
    QA one({QV(1, s.b[0], 7)});
    one.unique();
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].quantifier, 1);
    EXPECT_EQ(one[0].var.varimp(), s.b[0].varimp());
    EXPECT_EQ(one[0].rank, 7);
  }

  TEST(QVarArgsUnique, FirstRecordSurvivesUpToTwenty) {
    S s(2);
    QA a({QV(0, s.b[1], 0), QV(0, s.b[0], 1), QV(1, s.b[1], 2)});
    QA u(a);
    u.unique();
    expectUnique(a, u, true);
    EXPECT_EQ(u[(address(a[0]) < address(a[1])) ? 0 : 1].quantifier, 0);
    std::mt19937 g(1);
    S p(12);
    for (int n = 2; n <= 20; n++)
      for (int t = 0; t < 50; t++) {
        QA in = randomRecords(p, g, n);
        QA out(in);
        out.unique();
        expectUnique(in, out, true);
      }
  }

  TEST(QVarArgsUnique, OneVariableRepeated) {
    S s(1);
    QA a(25);
    for (int i = 0; i < 25; i++)
      a[i] = QV(i % 2, s.b[0], i);
    a.unique();
    ASSERT_EQ(a.size(), 1);
    EXPECT_EQ(a[0].var.varimp(), s.b[0].varimp());
  }

  TEST(QVarArgsUnique, RandomArraysKeepEachVariableOnce) {
    std::mt19937 g(2);
    S s(300);
    std::uniform_int_distribution<int> size(21, 600);
    for (int t = 0; t < 200; t++) {
      QA in = randomRecords(s, g, size(g));
      QA out(in);
      out.unique();
      expectUnique(in, out, false);
    }
    // Ascending and descending runs, each variable twice
    for (int d = 0; d < 2; d++) {
      QA in(600);
      for (int i = 0; i < 600; i++)
        in[i] = QV(0, s.b[(d == 0) ? i / 2 : 299 - i / 2], i);
      QA out(in);
      out.unique();
      expectUnique(in, out, false);
    }
  }

}
