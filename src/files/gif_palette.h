// A 32-bit picture as a GIF holds it: indices into a table of at most 256 colours, one of them
// transparent.
#pragma once

#include <cstdint>
#include <vector>

#include "raster/raster.h"

namespace tessaly {

inline constexpr int kGifOpaqueColours = 255;
// Alpha below this is transparent in a GIF, the rest opaque.
inline constexpr std::uint32_t kGifOpaqueAlpha = 128;

struct IndexedPicture {
  std::vector<Colour> colours;  // opaque colours (alpha 255), then the transparent entry if any
  int transparent = -1;         // the transparent entry's index, -1 when no pixel is transparent
  std::vector<std::uint8_t> indices;  // one per pixel, row by row
};

// The colours of a 32-bit image: its distinct opaque colours in increasing order when there are
// at most kGifOpaqueColours of them, else kGifOpaqueColours found by median cut; each pixel is
// given the index of its colour, or of the nearest the cut kept (the mean of its box).
IndexedPicture indexColours(const Image& image);

}  // namespace tessaly
