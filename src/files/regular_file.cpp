/*
 * Opens a file read-only, classifies it with fstat and records its length, then reads through an
 * injectable call. A read interrupted by a signal is made again. The descriptor is closed only by
 * the destructor, including after open fails on a folder or device.
 */
#include "files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace tessaly {

RegularFile::~RegularFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool RegularFile::open(const std::string& path, FileReadFailure& failure) {
  using Kind = FileReadFailure::Kind;
  failure = {};
  // O_NONBLOCK keeps the open of a pipe from waiting for a writer.
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    failure = {Kind::CannotOpen, errno};
    return false;
  }
  struct stat status {};
  if (::fstat(fd_, &status) != 0) {
    failure = {Kind::CannotOpen, errno};
    return false;
  }
  if (S_ISDIR(status.st_mode)) failure = {Kind::Folder, 0};
  // Each check overwrites failure, so it stays None only for a regular file.
  if (!S_ISDIR(status.st_mode) && !S_ISREG(status.st_mode)) failure = {Kind::NotRegular, 0};
  length_ = std::uint64_t(status.st_size);
  return failure.kind == Kind::None;
}

std::optional<std::size_t> RegularFile::read(void* buffer, std::size_t count,
                                             FileReadFailure& failure) {
  for (;;) {
    const ssize_t got = readCall_(fd_, buffer, count);
    if (got >= 0) return std::size_t(got);
    // Interrupted by a signal before any byte arrived: read again.
    if (errno == EINTR) continue;
    failure = {FileReadFailure::Kind::ReadFailed, errno};
    return std::nullopt;
  }
}

}  // namespace tessaly
