/*
 * Tracks, in an object that spaces share, which brancher first printed a choice and which engine
 * drives the recorder. The printed mark stays until clearPrinted, so that must run before each
 * choice.
 */
namespace Gecode {

  inline QSpaceInfo::QSpaceSharedInfoO*
  QSpaceInfo::QSpaceSharedInfo::operator ->(void) const {
    return static_cast<QSpaceSharedInfoO*>(object());
  }

  inline void
  QSpaceInfo::QSpaceSharedInfoO::clearPrinted(void) {
    printedBrancher = 0;
  }

  inline void
  QSpaceInfo::QSpaceSharedInfoO::notePrinted(unsigned int id) {
    // A user print function that prints another choice does not count
    if (printedBrancher == 0)
      printedBrancher = id;
  }

  inline unsigned int
  QSpaceInfo::QSpaceSharedInfoO::printed(void) const {
    return printedBrancher;
  }

  inline bool
  QSpaceInfo::QSpaceSharedInfoO::drivenByOther(const void* engine) const {
    // An unclaimed recorder, or one this engine claimed itself, gives false.
    return (strategy != nullptr) && (recordingEngine != nullptr) &&
      (recordingEngine != engine);
  }

  inline void
  QSpaceInfo::QSpaceSharedInfoO::claim(const void* engine) {
    if (strategy != nullptr)
      recordingEngine = engine;
  }

  inline void
  QSpaceInfo::QSpaceSharedInfoO::release(const void* engine) {
    // An engine whose claim was since replaced leaves the newer one in place.
    if (recordingEngine == engine)
      recordingEngine = nullptr;
  }

  inline void
  QSpaceInfo::printStrategy(std::ostream& os) const {
    if (sharedInfo->strategy != nullptr)
      sharedInfo->strategy->print(os);
  }

}
