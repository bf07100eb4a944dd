// An advisory lock on a folder, so that commands writing the same outputs there put them in
// place one after the other instead of mixing the files of two runs.
#pragma once

#include <string>
#include <vector>

namespace tessaly {

class FolderLock {
 public:
  // Waits until every folder (the folders of outputs, each taken once, in a fixed order so two
  // commands never wait on each other) is locked. A folder that cannot be opened is not locked:
  // writing there fails anyway and says why.
  explicit FolderLock(std::vector<std::string> folders);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  std::vector<int> fds_;
};

// The folder a file path lies in ("." for a bare name).
std::string folderOf(const std::string& path);

}  // namespace tessaly
