// Resampling of an image's bytes to a new size: the separable Mitchell-Netravali filter (used for
// 32-bit images) and area-averaging stretch (used for 24-bit images), which work on every byte of
// a pixel as an independent channel, and nearest-neighbour sampling for pixel art. All leave the
// source untouched.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "raster/raster.h"

namespace tessaly {

// The pixels of the picture at width x height, or nullopt when memory is short.
std::optional<std::vector<std::uint8_t>> resampleMitchell(const Image& image, int width,
                                                          int height);
std::optional<std::vector<std::uint8_t>> stretchAreaAverage(const Image& image, int width,
                                                            int height);
// Each target pixel a copy of one source pixel, every byte kept: target x takes source
// floor((x + 0.5) * source width / width), and the same for y. At a whole factor each source
// pixel becomes an exact block.
std::optional<std::vector<std::uint8_t>> sampleNearest(const Image& image, int width, int height);

}  // namespace tessaly
