// An image of at most 256 colours as a palette and one index a pixel, for indexed PNG.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "raster/raster.h"

namespace tessaly {

inline constexpr std::size_t kMaxPaletteColours = 256;

struct IndexedImage {
  // R, G, B, A each; the colours with alpha below 255 first, then the opaque ones, each group in
  // the order the colours first appear (rows top to bottom, pixels left to right).
  std::vector<std::array<std::uint8_t, 4>> palette;
  std::size_t translucent = 0;        // how many palette entries come before the first opaque one
  std::vector<std::uint8_t> indices;  // width x height, row by row
};

// The fewest bits an index needs for `colours` palette entries: 1, 2, 4 or 8.
int indexBits(std::size_t colours);

// The indices of a width x height image packed as PNG packs them at `bits` bits a pixel: each row
// starting on a byte, its leftmost pixel in the highest bits, the rest of its last byte 0.
std::vector<std::uint8_t> packedIndices(const std::vector<std::uint8_t>& indices, int width,
                                        int height, int bits);

// The image as palette and indices when it has at most 256 distinct RGBA colours (two colours
// that differ in alpha alone are distinct; a 24-bit image is opaque); nullopt as soon as a 257th
// colour is found.
std::optional<IndexedImage> indexedImage(const Image& image);

}  // namespace tessaly
