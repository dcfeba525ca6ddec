namespace Gecode {

  inline
  BrancherHandle::BrancherHandle(void) : _id(0) {}

  inline
  BrancherHandle::BrancherHandle(const Brancher& b) : _id(b.id()) {}

  inline
  BrancherHandle::BrancherHandle(unsigned int id) : _id(id) {}

  inline unsigned int
  BrancherHandle::id(void) const {
    return _id;
  }

  inline BrancherHandle
  BrancherHandle::newest(const Space& home) {
    // Gecode appends new branchers at the end of the space's list
    unsigned int id = 0;
    for (Branchers bs(home, BrancherGroup::all); bs(); ++bs)
      id = bs.brancher().id();
    return BrancherHandle(id);
  }

}
