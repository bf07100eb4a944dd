// Mirroring an image left to right, in place.
#pragma once

#include "raster/raster.h"

namespace tessaly {

// A 24-bit image is reversed as a whole. In a 32-bit image the pixel (W-1-x, y) takes the pixel
// (x, y) when that one's alpha is above 0; otherwise it keeps its own red, green and blue and
// gets alpha 0.
void mirrorImage(Image& image);

}  // namespace tessaly
