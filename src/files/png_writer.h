// PNG encoding through libpng, with the image data compressed on several cores.
#pragma once

#include <cstdio>
#include <vector>

#include "files/parallel_deflate.h"

#include "raster/parallel_for.h"
#include "raster/raster.h"

namespace tessaly {

// Writes the image to an open file as 8-bit RGBA (a 24-bit image gets alpha 255), no interlace,
// row filter None for every row, chunks IHDR, IDAT and IEND only. libpng writes the signature and
// the chunks; the image data is one zlib stream at level 9 and memLevel 9 compressed in fixed
// blocks on up to `workers` threads (deflateInBlocks), the same bytes for any number of them.
// False when libpng reports an error or a write fails; the file is then left partly written.
// With kept, the image data's blocks compressed for an earlier image are taken where its data is
// the same, and kept then holds this image's (deflateInBlocks).
bool writePng(const Image& image, std::FILE* file, int workers = workerCount(),
              std::vector<DeflatedBlock>* kept = nullptr);

}  // namespace tessaly
