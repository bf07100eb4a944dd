// What an atlas page's pixels may go through before they are encoded: premultiplied alpha, or
// alpha bleeding. Both work on 32-bit (RGBA) pages in place and are exact integer arithmetic.
#pragma once

#include <cstdint>

#include "raster/raster.h"

namespace tessaly {

// round(channel x alpha / 255), exactly: (channel x alpha + 127) / 255 in integers (255 is odd,
// so no product lies halfway between two results).
constexpr std::uint8_t premultipliedChannel(std::uint32_t channel, std::uint32_t alpha) {
  return std::uint8_t((channel * alpha + 127) / 255);
}

// Every pixel's red, green and blue become premultipliedChannel of themselves and its alpha;
// alpha stays.
void premultiplyAlpha(Image& image);

// Gives every fully transparent pixel the colour of the nearest visible pixels (alpha above 0),
// so a filter sampling across a frame's edge blends in the frame's own colours, not black. The
// transparent pixels are filled in rings outward from the visible ones: each pixel of a ring takes
// the average (rounded) of its 8 neighbours that are visible or filled by an earlier ring, until
// the page is filled. Alpha stays 0 and visible pixels are never changed. A page without a visible
// pixel is left as it is.
void bleedAlpha(Image& image);

}  // namespace tessaly
