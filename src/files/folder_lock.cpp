/*
 * Locks output folders with exclusive flock on directory descriptors that stay open until
 * destruction, and gives helpers that name a path's folder and fsync a folder's entries. The
 * constructor canonicalises, sorts and deduplicates the folders before locking, so different
 * spellings of one folder are locked once and every FolderLock takes folders in the same order.
 */
#include "files/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "files/leftovers.h"

namespace tessaly {

FolderLock::FolderLock(std::vector<std::string> folders) {
  std::vector<std::string> resolved;
  for (const std::string& folder : folders) {
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::canonical(folder, error);
    // A folder that cannot be resolved is dropped here and never locked.
    if (!error) resolved.push_back(canonical.string());
  }
  std::sort(resolved.begin(), resolved.end());
  resolved.erase(std::unique(resolved.begin(), resolved.end()), resolved.end());
  for (const std::string& folder : resolved) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) continue;
    // The wait is retried when a signal interrupts it.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    fds_.push_back(fd);
    // Runs only after the lock is taken, so another command using this lock is not writing into
    // the folder meanwhile.
    removeLeftovers(folder);
  }
}

FolderLock::~FolderLock() {
  for (const int fd : fds_)
    ::close(fd);  // closing the last descriptor releases the lock
}

void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string folderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  // A bare name such as "a.png" has an empty parent, which becomes ".".
  return folder.empty() ? std::string(".") : folder;
}

}  // namespace tessaly
