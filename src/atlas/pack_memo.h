// The last packing remembered: MaxRects is deterministic, so rectangles of the same sizes, in the
// same order, with the same limits take the places found before without being packed again.
#pragma once

#include <vector>

#include "atlas/maxrects.h"

namespace tessaly {

struct PackMemo {
  std::vector<PackSize> sizes;  // none: nothing remembered
  PackLimits limits;
  PackedPages packed;  // what packRectangles(sizes, limits) gave
  bool operator==(const PackMemo&) const = default;
};

// packRectangles(sizes, limits): memo's places when it remembers the same sizes and limits, else
// packed and remembered in memo.
PackedPages packRemembered(const std::vector<PackSize>& sizes, const PackLimits& limits,
                           PackMemo& memo);

}  // namespace tessaly
