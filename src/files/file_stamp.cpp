/*
 * Reads a file's size and nanosecond modification time through stat, and computes FNV-1a hashes of
 * bytes held in memory or of a file read in 64 KiB pieces. contentHash and fileContentHash both
 * start from kFnvOffset and feed bytes through addToHash, so equal bytes give equal hashes
 * whichever way they arrive.
 */
#include "files/file_stamp.h"

#include <sys/stat.h>

#include <array>
#include <fstream>

namespace tessaly {

namespace {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

std::uint64_t addToHash(std::uint64_t hash, std::string_view bytes) {
  for (const char byte : bytes) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= kFnvPrime;
  }
  return hash;
}

}  // namespace

std::optional<FileStamp> fileStamp(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  // Joins seconds and nanoseconds into one count: 2 s and 5 ns give 2000000005.
  return FileStamp{std::int64_t{status.st_size},
                   std::int64_t{status.st_mtim.tv_sec} * 1'000'000'000 + status.st_mtim.tv_nsec};
}

std::uint64_t contentHash(std::string_view bytes) {
  return addToHash(kFnvOffset, bytes);
}

std::optional<std::uint64_t> fileContentHash(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::uint64_t hash = kFnvOffset;
  std::array<char, 1 << 16> piece{};
  // The last short piece fails the read but gcount still holds its bytes, so they are hashed too;
  // the loop ends when a read yields nothing.
  while (file.read(piece.data(), piece.size()) || file.gcount() > 0)
    hash = addToHash(hash, std::string_view(piece.data(), std::size_t(file.gcount())));
  // Only bad means a real read error; reaching the end sets eof and fail, which is normal.
  if (file.bad()) return std::nullopt;
  return hash;
}

}  // namespace tessaly
