// PNG encoding through libpng, with the image data compressed on several cores.
#pragma once

#include <cstdio>

#include "raster/parallel_for.h"
#include "raster/raster.h"

namespace tessaly {

// Writes the image to an open file as 8-bit RGBA (a 24-bit image gets alpha 255), no interlace,
// row filter None for every row, chunks IHDR, IDAT and IEND only. libpng writes the signature and
// the chunks; the image data is one zlib stream at level 9 and memLevel 9 compressed in fixed
// blocks on up to `workers` threads (deflateInBlocks), the same bytes for any number of them.
// False when libpng reports an error or a write fails; the file is then left partly written.
bool writePng(const Image& image, std::FILE* file, int workers = workerCount());

}  // namespace tessaly
