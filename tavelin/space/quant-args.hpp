/*
 * Builds arrays of unsigned arguments: empty, sized, or from another array.
 */
namespace Gecode {

  inline
  QuantArgs::QuantArgs(void) {}

  inline
  QuantArgs::QuantArgs(int n) : ArgArray<unsigned int>(n) {}

  inline
  QuantArgs::QuantArgs(const ArgArray<unsigned int>& a)
    : ArgArray<unsigned int>(a) {}

}
