#include <cstdint>

namespace Gecode {

  template<class VarType>
  forceinline
  QVar<VarType>::QVar(void) : quantifier(0), rank(0) {}

  template<class VarType>
  forceinline
  QVar<VarType>::QVar(int q, VarType v, int r)
    : quantifier(q), var(v), rank(r) {}


  template<class T>
  forceinline
  QVarArgs<T>::QVarArgs(void) {}

  template<class T>
  forceinline
  QVarArgs<T>::QVarArgs(int n) : ArgArray<T>(n) {}

  template<class T>
  forceinline
  QVarArgs<T>::QVarArgs(const ArgArray<T>& a) : ArgArray<T>(a) {}

  template<class T>
  forceinline
  QVarArgs<T>::QVarArgs(const std::vector<T>& a)
    // Gecode's own vector constructor reads a[0] also when a is empty
    : ArgArray<T>(static_cast<int>(a.size()), a.data()) {}

  template<class T>
  forceinline
  QVarArgs<T>::QVarArgs(std::initializer_list<T> a) : ArgArray<T>(a) {}

  template<class T>
  forceinline bool
  QVarArgs<T>::VarOrder::operator ()(const T& x, const T& y) const {
    return reinterpret_cast<std::uintptr_t>(x.var.varimp()) <
      reinterpret_cast<std::uintptr_t>(y.var.varimp());
  }

  template<class T>
  inline void
  QVarArgs<T>::unique(void) {
    if (this->n < 2)
      return;
    // Gecode's sort: median-of-three quicksort down to ranges of 20 on a
    // fixed stack of 32 ranges, then insertion sort, which keeps equal
    // keys in order
    VarOrder order;
    Support::quicksort<T,VarOrder>(this->a, this->n, order);
    int j = 0;
    for (int i = 1; i < this->n; i++)
      if (this->a[i].var.varimp() != this->a[j].var.varimp())
        this->a[++j] = this->a[i];
    this->n = j + 1;
  }

}
