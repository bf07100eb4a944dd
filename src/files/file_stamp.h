// What tells whether a file changed without reading it (its size and modification time), and a
// fast 64-bit hash of its bytes for when the time alone cannot tell.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

struct FileStamp {
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;  // the modification time, in nanoseconds since 1970
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at path (a link followed), or nothing when it cannot be stated.
std::optional<FileStamp> fileStamp(const std::string& path);

// FNV-1a, 64 bits, of bytes: not cryptographic, only to see that content changed.
std::uint64_t contentHash(std::string_view bytes);
// The FNV-1a hash of the file at path read in pieces, or nothing when it cannot be read.
std::optional<std::uint64_t> fileContentHash(const std::string& path);

}  // namespace tessaly
