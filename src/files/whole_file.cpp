#include "files/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <new>

#include "raster/large_buffer.h"

namespace tessaly {

namespace {

// Room added at a time past the size the file reported.
constexpr std::size_t kReadAhead = std::size_t{64} << 10;

// Closes a descriptor however the function ends.
struct Descriptor {
  int fd;
  ~Descriptor() { ::close(fd); }
};

}  // namespace

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path,
                                                       std::uintmax_t largest,
                                                       FileReadFailure& failure,
                                                       ReadCall readCall) {
  using Kind = FileReadFailure::Kind;
  const auto fail = [&failure](Kind kind, int systemError = 0) {
    failure = FileReadFailure{kind, systemError};
    return std::nullopt;
  };
  failure = {};
  // Not blocked by a pipe with no writer: only a regular file is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(Kind::CannotOpen, errno);
  const Descriptor file{fd};
  struct stat status {};
  if (::fstat(fd, &status) != 0) return fail(Kind::CannotOpen, errno);
  if (S_ISDIR(status.st_mode)) return fail(Kind::Folder);
  if (!S_ISREG(status.st_mode)) return fail(Kind::NotRegular);
  if (std::uintmax_t(status.st_size) > largest) return fail(Kind::TooLarge);

  std::vector<std::uint8_t> bytes;
  std::size_t done = 0;
  try {
    reserveLargeBuffer(bytes, std::size_t(status.st_size));
    bytes.resize(std::size_t(status.st_size));
    for (;;) {
      if (done == bytes.size()) {
        // Room for at most one byte past largest, which tells a file that grew too large from
        // one that ends there.
        const std::uintmax_t room = std::min<std::uintmax_t>(largest - done, kReadAhead - 1) + 1;
        bytes.resize(done + std::size_t(room));
      }
      const ssize_t got = readCall(fd, bytes.data() + done, bytes.size() - done);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return fail(Kind::ReadFailed, errno);
      if (got == 0) break;
      done += std::size_t(got);
      if (done > largest) return fail(Kind::TooLarge);
    }
  } catch (const std::bad_alloc&) {
    return fail(Kind::OutOfMemory);
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace tessaly
