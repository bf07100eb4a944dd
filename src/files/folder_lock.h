// An advisory lock on the folders a command writes into, so that commands writing the same
// outputs put them in place one after the other instead of mixing the files of two runs. Holding
// it, the command also removes what runs killed earlier left there.
#pragma once

#include <string>
#include <vector>

namespace tessaly {

class FolderLock {
 public:
  // Waits until every folder (the folders of outputs, each taken once, in a fixed order so two
  // commands never wait on each other) is locked, then removes the leftovers of processes that
  // are gone from it. A folder that cannot be opened is not locked: writing there fails anyway
  // and says why.
  explicit FolderLock(std::vector<std::string> folders);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  std::vector<int> fds_;
};

// The folder a file path lies in ("." for a bare name).
std::string folderOf(const std::string& path);
// Pushes folder's entries (names made, renamed or removed) to the disk; a folder that cannot be
// opened is left as it is.
void syncFolder(const std::string& folder);

}  // namespace tessaly
