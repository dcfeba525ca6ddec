namespace Gecode {

  inline QSpaceInfo::QSpaceSharedInfoO*
  QSpaceInfo::QSpaceSharedInfo::operator ->(void) const {
    return static_cast<QSpaceSharedInfoO*>(object());
  }

  inline void
  QSpaceInfo::printStrategy(std::ostream& os) const {
    if (sharedInfo->strategy != nullptr)
      sharedInfo->strategy->print(os);
  }

}
