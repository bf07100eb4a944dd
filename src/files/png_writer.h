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

// How writePngPage writes a page.
enum class PngForm {
  Auto,  // indexed when the image has at most 256 colours, else RGBA
  Rgba,  // 8-bit RGBA whatever the colours
};
// The last of zlib's fast levels: on a page of 1024 packed sprites, level 6 took twice its
// compression time for 6 % fewer bytes, and level 9 four times for 7 %.
inline constexpr int kDefaultPngPageLevel = 4;
struct PngPageOptions {
  int level = kDefaultPngPageLevel;  // zlib's, 0 to 9
  PngForm form = PngForm::Auto;
};

// Writes the image as a page of an atlas: no interlace, chunks IHDR, PLTE and tRNS when indexed,
// IDAT and IEND. RGBA rows each get the filter chooseFilter picks; indexed rows filter None (on
// pictures of few colours the filters that predict from neighbours rarely pay). The indexed form
// has 1, 2, 4 or 8 bits a pixel (the fewest that hold the palette) and keeps every pixel exactly:
// its palette (see indexedImage) has its translucent colours first and tRNS ends at the last of
// them. The image data is compressed as writePng compresses it, at the level given; the same bytes
// for any number of workers. False as for writePng; kept as for writePng.
bool writePngPage(const Image& image, const PngPageOptions& options, std::FILE* file,
                  int workers = workerCount(), std::vector<DeflatedBlock>* kept = nullptr);

}  // namespace tessaly
