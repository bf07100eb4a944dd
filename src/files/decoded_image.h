// The image a file reader decodes into.
#pragma once

#include "render/raster.h"

namespace tessaly {

// A new image of the given size and depth (24 or 32) with zeroed pixels; null when a side is
// outside 1..kMaxImageSide or memory is short. Never throws, so the readers may call it between
// their setjmp and the library calls that can jump back.
ImageHandle allocateImage(int width, int height, int depth) noexcept;

}  // namespace tessaly
