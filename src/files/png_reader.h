// PNG decoding through libpng, reading the file only as far as its end chunk.
#pragma once

#include "files/decode_budget.h"
#include "files/image_source.h"
#include "raster/raster.h"

namespace tessaly {

// A 24-bit image for a PNG without alpha or "tRNS", otherwise a 32-bit one; samples expanded to
// 8 bits (palette to RGB, grey repeated, 16-bit keeps the high byte), de-interlaced, no gamma.
// Null for anything libpng refuses. Only IHDR, PLTE, tRNS, IDAT and IEND are read: text, colour
// profiles and every other chunk are skipped without being inflated or kept. source begins with
// the PNG signature (the caller chose by it); nothing after IEND is read.
// A picture past the decoding limit or the memory is noted in problem when given.
ImageHandle readPng(ImageSource& source, LoadProblem* problem = nullptr);

}  // namespace tessaly
