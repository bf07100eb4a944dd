#include "sheet/mirror_image.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tessaly {

namespace {

void mirrorRow24(std::uint8_t* row, int width) {
  std::uint8_t* left = row;
  std::uint8_t* right = row + static_cast<std::size_t>(width - 1) * 3;
  while (left < right) {
    std::swap_ranges(left, left + 3, right);
    left += 3;
    right -= 3;
  }
}

// Swaps each pair of pixels, except that a transparent pixel carries only its alpha 0 across:
// the pixel it lands on keeps its own colour.
void mirrorRow32(std::uint8_t* row, int width) {
  std::uint8_t* left = row;
  std::uint8_t* right = row + static_cast<std::size_t>(width - 1) * 4;
  while (left < right) {
    std::uint8_t oldLeft[4];
    std::memcpy(oldLeft, left, 4);
    if (right[3] != 0) {
      std::memcpy(left, right, 4);
    } else {
      left[3] = 0;
    }
    if (oldLeft[3] != 0) {
      std::memcpy(right, oldLeft, 4);
    } else {
      right[3] = 0;
    }
    left += 4;
    right -= 4;
  }
}

}  // namespace

void mirrorImage(Image& image) {
  if (!imageExists(&image)) return;
  for (int y = 0; y < image.height; ++y) {
    if (image.depth == 32) {
      mirrorRow32(image.row(y), image.width);
    } else {
      mirrorRow24(image.row(y), image.width);
    }
  }
}

}  // namespace tessaly
