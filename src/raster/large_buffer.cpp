#include "raster/large_buffer.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace tessaly {

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{1} << 21;

// Below two huge pages a buffer may hold no whole aligned huge page at all.
constexpr std::size_t kSmallestAdvisedBuffer = 2 * kHugePage;

}  // namespace

void reserveLargeBuffer(std::vector<std::uint8_t>& buffer, std::size_t size) {
  buffer.reserve(size);
#if defined(MADV_HUGEPAGE)
  if (size < kSmallestAdvisedBuffer) return;
  // Only the whole huge pages inside the buffer are advised, never memory that holds other data.
  const auto start = reinterpret_cast<std::uintptr_t>(buffer.data());
  const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (start + size) & ~(kHugePage - 1);
  // Advice only: where it is refused the buffer works the same with small pages.
  if (first < last) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

}  // namespace tessaly
