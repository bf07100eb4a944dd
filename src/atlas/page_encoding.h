// How the page pictures of an atlas become files. A sheet written as Export SpriteSheet writes it
// keeps its exact bytes (PNG, 8-bit RGBA, filter None, level 9); the pages of an atlas written
// with its data are encoded for shipping.
#pragma once

#include <cstdio>
#include <vector>

#include "files/parallel_deflate.h"

#include "raster/raster.h"

namespace tessaly {

struct PageEncoding {
  // False: the page as Export SpriteSheet writes a sheet, whatever the other fields say.
  bool atlasPage = false;
};

// Writes page to the open stream as encoding says. False when encoding or a write fails; the
// stream is then left partly written. With kept, the compressed blocks of an earlier page are
// taken where the data is the same, and kept then holds this page's (writePng).
bool writePage(const Image& page, const PageEncoding& encoding, std::FILE* stream,
               std::vector<DeflatedBlock>* kept = nullptr);

}  // namespace tessaly
