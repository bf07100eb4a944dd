// A file system without hard links on which some renames fail, for tests of what a failed commit
// leaves: while a BrokenPlacement lives, every link() a save makes fails, and so do its renames
// from the first-th on (1 is the first rename after the BrokenPlacement was made), `failing` of
// them.
#pragma once

#include <cerrno>
#include <cstdio>

#include "files/placement_calls.h"

namespace tessaly::testing {

class BrokenPlacement {
 public:
  BrokenPlacement(int first, int failing) : saved_(placementCalls()) {
    renames_ = 0;
    first_ = first;
    last_ = first + failing - 1;
    placementCalls() = {noLink, failingRename};
  }
  ~BrokenPlacement() { placementCalls() = saved_; }
  BrokenPlacement(const BrokenPlacement&) = delete;
  BrokenPlacement& operator=(const BrokenPlacement&) = delete;

 private:
  static int noLink(const char*, const char*) {
    errno = EPERM;
    return -1;
  }
  static int failingRename(const char* from, const char* to) {
    ++renames_;
    if (renames_ >= first_ && renames_ <= last_) {
      errno = EIO;
      return -1;
    }
    return std::rename(from, to);
  }
  static inline int renames_ = 0;
  static inline int first_ = 0;
  static inline int last_ = 0;
  PlacementCalls saved_;
};

}  // namespace tessaly::testing
