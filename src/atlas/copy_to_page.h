// Putting a stored picture on an atlas page. Pictures on a page never overlap and the page starts
// transparent, so blending each one onto the page is the same as copying its pixels, except that
// a transparent pixel stays all zero (whatever colour it holds) and a 24-bit pixel gets alpha 255.
#pragma once

#include "raster/raster.h"

namespace tessaly {

// Writes picture onto the 32-bit page with its top-left pixel at (x, y), each pixel as blending
// it onto a transparent pixel gives, and its edge pixels repeated border pixels outward, corners
// included. The picture and its border lie inside the page; nothing else of the page is written,
// so pictures whose areas do not meet may be copied on several threads at once.
void copyToPage(const Image& picture, int x, int y, int border, Image& page);

}  // namespace tessaly
