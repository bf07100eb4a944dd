// PNG encoding through libpng.
#pragma once

#include <cstdio>

#include "raster/raster.h"

namespace tessaly {

// Writes the image to an open file as 8-bit RGBA (a 24-bit image gets alpha 255), no interlace,
// row filter None for every row, zlib level 9, chunks IHDR, IDAT and IEND only. False when
// libpng reports an error or a write fails; the file is then left partly written.
bool writePng(const Image& image, std::FILE* file);

}  // namespace tessaly
