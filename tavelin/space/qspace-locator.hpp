/*
 * Finds the QSpaceInfo part of a space, caching its byte offset for the last type found to spare
 * repeated dynamic casts.
 */
namespace Gecode {

  inline
  QSpaceInfoLocator::QSpaceInfoLocator(void)
    : type(nullptr), offset(0) {}

  inline QSpaceInfo*
  QSpaceInfoLocator::find(Space& s) {
    // Objects of one dynamic type share a layout, so the offset holds; a type_info address
    // mismatch only costs another cast.
    if (&typeid(s) == type)
      return reinterpret_cast<QSpaceInfo*>(reinterpret_cast<char*>(&s) + offset);
    QSpaceInfo* qi = dynamic_cast<QSpaceInfo*>(&s);
    if (qi != nullptr) {
      type = &typeid(s);
      offset = reinterpret_cast<char*>(qi) - reinterpret_cast<char*>(&s);
    }
    return qi;
  }

  inline QSpaceInfo&
  QSpaceInfoLocator::operator ()(Space& s) {
    QSpaceInfo* qi = find(s);
    if (qi == nullptr)
      throw std::bad_cast();
    return *qi;
  }

  inline const QSpaceInfo&
  QSpaceInfoLocator::operator ()(const Space& s) {
    // Finding the part changes nothing in the space
    return (*this)(const_cast<Space&>(s));
  }

}
