#ifndef TAVELIN_QBOOL_QVAR_HH
#define TAVELIN_QBOOL_QVAR_HH

#include <initializer_list>
#include <vector>

#include <gecode/kernel.hh>
#include <gecode/int.hh>

namespace Gecode {

  /**
   * \brief A variable with its quantifier and its rank in the prefix
   *
   * The library only reads these records; callers fill them.
   */
  template<class VarType>
  struct QVar {
    /// Quantifier of the variable: 1 universal, 0 existential
    int quantifier;
    /// The variable
    VarType var;
    /// Position of the variable in the prefix, smaller is outer
    int rank;
    /// An existential record of rank 0 over no variable
    QVar(void);
    /// Record variable \a v with quantifier \a q and rank \a r
    QVar(int q, VarType v, int r);
  };

  template<class T> class QVarArgs;

  /// Traits of argument arrays of quantified variable records
  template<class VarType>
  class ArrayTraits<ArgArray<QVar<VarType> > > {
  public:
    typedef QVarArgs<QVar<VarType> > StorageType;
    typedef QVar<VarType> ValueType;
    typedef QVarArgs<QVar<VarType> > ArgsType;
  };

  /// Argument array of quantified variable records \a T
  template<class T>
  class QVarArgs : public ArgArray<T> {
  public:
    /// Allocate empty array
    QVarArgs(void);
    /// Allocate array with \a n records
    explicit QVarArgs(int n);
    /// Initialize from argument array \a a (copy records)
    QVarArgs(const ArgArray<T>& a);
    /// Initialize from vector \a a
    QVarArgs(const std::vector<T>& a);
    /// Initialize from initializer list \a a
    QVarArgs(std::initializer_list<T> a);
    /**
     * \brief Sort the records by variable and keep one record per variable
     *
     * The order is the address of the variable implementation. Of several
     * records of one variable the first in sorted order survives; with at
     * most 20 records that is the first one in the array's order.
     */
    void unique(void);
  private:
    /// Order of records by the address of their variable implementation
    class VarOrder {
    public:
      /// Whether \a x comes before \a y
      bool operator ()(const T& x, const T& y) const;
    };
  };

}

#include <tavelin/qbool/qvar.hpp>

#endif
