// Whole regular files read into memory through read(2), every error checked: no stream that may
// throw on a failed read, and nothing given for a file whose read failed part-way.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

// The bytes of the regular file at path, read to its end (files of the proc file system say they
// are empty and still hold bytes); a read interrupted by a signal is made again. Nothing, with
// the reason in failure, when the file cannot be read whole or holds more than largest bytes.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path,
                                                       std::uintmax_t largest,
                                                       FileReadFailure& failure,
                                                       ReadCall readCall = ::read);

}  // namespace tessaly
