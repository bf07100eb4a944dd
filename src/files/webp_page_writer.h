// Still WebP pictures through libwebp: the pages of an atlas.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "raster/raster.h"

namespace tessaly {

// Why a picture of width x height cannot be a WebP (more than 16383 pixels a side), naming its
// size; empty when it can.
std::string webpSizeRefusal(int width, int height);

// Writes image to the open stream as a still WebP with alpha. Without quality it is lossless and
// decodes to exactly the pixels given, fully transparent ones' colours included (libwebp's
// `exact`); with quality (0 to 100) it is lossy (VP8), its alpha still lossless and transparent
// pixels' colours still encoded rather than cleared. The same image gives the same bytes. False
// when libwebp refuses the picture or a write fails.
bool writeWebpPage(const Image& image, std::optional<int> quality, std::FILE* stream);

}  // namespace tessaly
