// How the page pictures of an atlas become files. A sheet written as Export SpriteSheet writes it
// keeps its exact bytes (PNG, 8-bit RGBA, filter None, level 9); the pages of an atlas written
// with its data are encoded for shipping.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "files/parallel_deflate.h"
#include "files/png_writer.h"
#include "model/atlas_settings.h"
#include "raster/raster.h"

namespace tessaly {

struct PageEncoding {
  // False: the page as Export SpriteSheet writes a sheet, whatever the other fields say.
  bool atlasPage = false;
  PageImage image = PageImage::Png;
  // WebP: lossy at this quality (0 to 100); lossless, every pixel exact, when unset.
  std::optional<int> webpQuality;
  // Every colour channel multiplied by its alpha before encoding (premultiplyAlpha).
  bool premultiply = false;
  // Fully transparent pixels take the colour of their nearest visible ones (bleedAlpha).
  bool bleed = false;
  // A PNG page: rows filtered adaptively, compressed at this zlib level (0 to 9)...
  int pngLevel = kDefaultPngPageLevel;
  // ... and indexed when it has at most 256 colours (Auto), or always RGBA.
  PngForm png = PngForm::Auto;
};

// How the pages of an atlas made with a document's atlas settings are encoded.
PageEncoding atlasPageEncoding(const AtlasSettings& settings);

// The extension of the page files: "png" or "webp".
const char* pageExtension(const PageEncoding& encoding);
// Where the pages of an atlas go when -o (or the page setting) says path: path itself for PNG
// pages (".png" added unless it ends so); for WebP pages its ".png" replaced by ".webp" (added
// unless it ends so).
std::string pageFilePath(const std::string& path, const PageEncoding& encoding);

// Writes page to the open stream as encoding says. False when encoding or a write fails; the
// stream is then left partly written. With kept, the compressed blocks of an earlier page are
// taken where the data is the same, and kept then holds this page's (writePng).
bool writePage(const Image& page, const PageEncoding& encoding, std::FILE* stream,
               std::vector<DeflatedBlock>* kept = nullptr);

}  // namespace tessaly
