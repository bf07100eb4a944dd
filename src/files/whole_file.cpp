#include "files/whole_file.h"

#include <algorithm>
#include <array>
#include <new>

#include "raster/large_buffer.h"

namespace tessaly {

namespace {

// Bytes read at a time past the length the file reported.
constexpr std::size_t kReadAhead = std::size_t{16} << 10;

}  // namespace

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path,
                                                       std::uintmax_t largest,
                                                       FileReadFailure& failure,
                                                       ReadCall readCall) {
  using Kind = FileReadFailure::Kind;
  const auto fail = [&failure](Kind kind) {
    failure = FileReadFailure{kind, 0};
    return std::nullopt;
  };
  RegularFile file(readCall);
  if (!file.open(path, failure)) return std::nullopt;
  if (file.length() > largest) return fail(Kind::TooLarge);

  std::vector<std::uint8_t> bytes;
  try {
    reserveLargeBuffer(bytes, std::size_t(file.length()));
    bytes.resize(std::size_t(file.length()));
    std::size_t done = 0;
    // The reported length is read into the buffer made for it, and only what lies past it (a
    // file that grew, or one that reports no length) is added to the end.
    while (done < bytes.size()) {
      const auto got = file.read(bytes.data() + done, bytes.size() - done, failure);
      if (!got) return std::nullopt;
      if (*got == 0) break;
      done += *got;
    }
    bytes.resize(done);
    std::array<std::uint8_t, kReadAhead> more;
    for (;;) {
      const auto got = file.read(more.data(), more.size(), failure);
      if (!got) return std::nullopt;
      if (*got == 0) break;
      if (*got > largest - bytes.size()) return fail(Kind::TooLarge);
      bytes.insert(bytes.end(), more.begin(), more.begin() + std::ptrdiff_t(*got));
    }
  } catch (const std::bad_alloc&) {
    return fail(Kind::OutOfMemory);
  }
  return bytes;
}

}  // namespace tessaly
