// The part of a frame that shows: the bounds of its pixels with alpha above 0.
#pragma once

#include "atlas/atlas.h"
#include "raster/raster.h"

namespace tessaly {

// The smallest rectangle holding every pixel with alpha above 0 (a 24-bit image is opaque
// throughout); a frame with none keeps its top-left pixel, 1 x 1.
AtlasRect opaqueBounds(const Image& image);

}  // namespace tessaly
