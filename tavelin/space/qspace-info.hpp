namespace Gecode {

  inline QSpaceInfo::QSpaceSharedInfoO*
  QSpaceInfo::QSpaceSharedInfo::operator ->(void) const {
    return static_cast<QSpaceSharedInfoO*>(object());
  }

  inline void
  QSpaceInfo::QSpaceSharedInfoO::notePrinted(unsigned int id) {
    // A user print function that prints another choice does not count
    if (printedBrancher == 0)
      printedBrancher = id;
  }

  inline void
  QSpaceInfo::printStrategy(std::ostream& os) const {
    if (sharedInfo->strategy != nullptr)
      sharedInfo->strategy->print(os);
  }

}
