// Waiting for changes in folders (Linux inotify): a file written, closed, created, removed or
// renamed into or out of a watched folder. Watching the folders rather than the files sees a file
// replaced by a rename, as editors and exporters save.
#pragma once

#include <chrono>
#include <set>
#include <string>

namespace tessaly {

// A folder's path as the watch names it: "." for the working directory, no trailing "/", and
// "a/./b" as "a/b", so that two spellings of a folder meet.
std::string watchedFolderKey(const std::string& folder);
// A file's path as the changes name it: its folder's key, "/" and its name.
std::string watchedFileKey(const std::string& path);

// What came in a burst of changes.
struct FolderChanges {
  std::set<std::string> paths;  // each changed file as its folder's key, "/" and its name
  bool overflowed = false;      // events were lost: anything may have changed
};

class FolderWatch {
 public:
  FolderWatch();
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  // Why the watch could not be made (the system's reason); empty when it works.
  const std::string& failure() const { return failure_; }

  // Watches exactly these folders (keys from watchedFolderKey) from now on. A folder that does
  // not exist or cannot be watched is left out; it is tried again at the next call.
  void watchFolders(const std::set<std::string>& folders);

  // Waits for a change, then until no change came for settle, and gives them all: a burst of
  // writes (an editor saving, an exporter writing many files) comes out as one.
  FolderChanges waitForChanges(std::chrono::milliseconds settle);

 private:
  // Reads the events waiting, adding them to changes.
  void readEvents(FolderChanges& changes);

  int fd_ = -1;
  std::string failure_;
  std::set<std::pair<int, std::string>> watches_;  // descriptor and folder key
};

}  // namespace tessaly
