// A regular file opened for reading through read(2), every error checked: no stream that may
// throw on a failed read, and a read interrupted by a signal made again.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tessaly {

// Why a file gave no bytes.
struct FileReadFailure {
  enum class Kind {
    None,
    CannotOpen,   // the system refused to open it: systemError says why
    Folder,       // the path is a folder
    NotRegular,   // a device, a pipe or a socket
    TooLarge,     // more bytes than the caller takes
    OutOfMemory,  // no room for its bytes
    ReadFailed,   // a read failed (an I/O error): systemError says why
  };
  Kind kind = Kind::None;
  int systemError = 0;
};

// The read(2) the reader calls: tests give one that fails.
using ReadCall = ssize_t (*)(int fd, void* buffer, std::size_t count);

class RegularFile {
 public:
  explicit RegularFile(ReadCall readCall = ::read) : readCall_(readCall) {}
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  // Opens the regular file at path without blocking on a pipe; false, with the reason in failure,
  // for a folder, a device, a pipe, or a file the system refuses.
  bool open(const std::string& path, FileReadFailure& failure);
  // The length the file had when opened (files of the proc file system say 0 and hold more).
  std::uint64_t length() const { return length_; }
  // Up to count bytes from where the last read ended: 0 at the end of the file, nothing on a
  // read error, noted in failure.
  std::optional<std::size_t> read(void* buffer, std::size_t count, FileReadFailure& failure);

 private:
  ReadCall readCall_;
  int fd_ = -1;
  std::uint64_t length_ = 0;
};

}  // namespace tessaly
