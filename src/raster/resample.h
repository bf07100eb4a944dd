// Separable resampling of an image's bytes to a new size: the Mitchell-Netravali filter (used for
// 32-bit images) and an area-averaging stretch (used for 24-bit images). Both work on every byte
// of a pixel as an independent channel and leave the source untouched.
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

}  // namespace tessaly
