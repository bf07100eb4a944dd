// How many pixels a file may decode to: at most 268,435,456 (16384 x 16384), and no more than
// half of the physical memory holds as 32-bit pixels, so a file that claims a huge picture is
// refused before anything is allocated for it.
#pragma once

#include <cstdint>

namespace tessaly {

inline constexpr std::uint64_t kLargestDecodedPixels = std::uint64_t{16384} * 16384;

// The limit on this machine.
std::uint64_t decodedPixelLimit();
// True when a width x height picture fits the limit.
bool fitsDecodeBudget(std::uint64_t width, std::uint64_t height);

}  // namespace tessaly
