// The row filters of PNG (None, Sub, Up, Average, Paeth) and an adaptive choice among them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessaly {

enum class PngFilter : std::uint8_t { None = 0, Sub = 1, Up = 2, Average = 3, Paeth = 4 };

// The filter that makes the row (`length` bytes, `bpp` bytes a pixel, `prior` the unfiltered row
// above it, or null for the first row) smallest by the sum of its filtered bytes read as signed
// numbers, in absolute value (libpng's heuristic); a tie goes to the lower filter type.
PngFilter chooseFilter(const std::uint8_t* row, const std::uint8_t* prior, std::size_t length,
                       std::size_t bpp);

// The image data of a PNG before compression: for each of `height` rows of `length` bytes
// starting every `stride` bytes at `pixels`, its filter type byte and the row filtered. Adaptive
// gives each row the filter chooseFilter picks, else filter None; rows are filtered on up to
// `workers` threads, with the same result for any number of them.
std::vector<std::uint8_t> filteredRows(const std::uint8_t* pixels, std::size_t stride,
                                       std::size_t length, std::size_t height, std::size_t bpp,
                                       bool adaptive, int workers);

}  // namespace tessaly
