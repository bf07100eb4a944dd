// Windows bitmap decoding, from a file already read into memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "files/decode_budget.h"
#include "raster/raster.h"

namespace tessaly {

// Reads 1, 2, 4, 8, 16, 24 and 32 bits per pixel, uncompressed, RLE8, RLE4 and bit-field files,
// stored bottom-up or top-down, with a core (12-byte) or an info header (40, 52, 56, 108 or 124
// bytes). 32-bit files give 32-bit images whose alpha is the fourth byte (or the alpha bit field),
// set to 255 everywhere when it is 0 everywhere; every other depth gives a 24-bit image. Null for
// any other header, any size that the file cannot hold, and truncated data.
// A picture past the decoding limit or the memory is noted in problem when given.
ImageHandle readBmp(const std::uint8_t* data, std::size_t size, LoadProblem* problem = nullptr);
// How many bytes from its start a bitmap whose first kBmpHeadBytes bytes (or all of them, when
// fewer) are head can use: its pixels' offset and what its rows, or its run-length codes, take at
// most. Nothing past them is read.
inline constexpr std::size_t kBmpHeadBytes = 14 + 20;
std::uint64_t bmpBytesUsed(const std::uint8_t* head, std::size_t size);

}  // namespace tessaly
