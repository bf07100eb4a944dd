#include "atlas/trim.h"

#include <algorithm>

namespace tessaly {

AtlasRect opaqueBounds(const Image& image) {
  if (image.depth != 32) return {0, 0, image.width, image.height};
  int left = image.width, right = -1, top = -1, bottom = -1;
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* row = image.row(y);
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width; ++x) {
      if (row[std::size_t(x) * 4 + 3] != 0) {
        first = x;
        break;
      }
    }
    if (first < 0) continue;
    for (int x = image.width - 1; x >= first; --x) {
      if (row[std::size_t(x) * 4 + 3] != 0) {
        last = x;
        break;
      }
    }
    if (top < 0) top = y;
    bottom = y;
    left = std::min(left, first);
    right = std::max(right, last);
  }
  if (top < 0) return {0, 0, std::min(image.width, 1), std::min(image.height, 1)};
  return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace tessaly
