#include "files/decode_budget.h"

#include <unistd.h>

#include <algorithm>

namespace tessaly {

std::uint64_t decodedPixelLimit() {
  static const std::uint64_t limit = [] {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return kLargestDecodedPixels;
    const std::uint64_t halfMemory = std::uint64_t(pages) * std::uint64_t(pageSize) / 2;
    return std::min(kLargestDecodedPixels, halfMemory / 4);
  }();
  return limit;
}

bool fitsDecodeBudget(std::uint64_t width, std::uint64_t height) {
  return width * height <= decodedPixelLimit();
}

}  // namespace tessaly
