// How an atlas's frames fill its pages, told in words: "12 frames on 2 pages of 256x256 and
// 256x128, 42% occupied, 47% with spacing". The command line's summary line and the window's
// atlas dialog say it so.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "atlas/atlas.h"

namespace tessaly {

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

struct AtlasCoverage {
  int frames = 0;
  std::vector<PixelSize> pages;
  std::uint64_t coveredPixels = 0;  // the pixels of the pages the frames take
  // With a border or padding: the pixels the frames take with them, and those of the pages
  // grown by the padding on their right and bottom, which no packing can exceed.
  bool spaced = false;
  std::uint64_t spacedPixels = 0;
  std::uint64_t spacedPagePixels = 0;
};

// The frames of atlas on its pages; a picture stored once for several frames covers its pixels
// once.
AtlasCoverage coverageOf(const Atlas& atlas);

// "1 frame", "3 frames".
std::string countText(std::size_t count, const char* noun);
// "1 page of 64x64", "2 pages of 64x64 and 32x32"; more than two pages of different sizes are
// told by the largest: "4 pages of up to 64x64".
std::string pagesText(const std::vector<PixelSize>& pages);
// The share of the pages' pixels covered, rounded down, so 100 means every pixel; 0 without pages.
std::uint64_t occupiedPercent(std::uint64_t coveredPixels, const std::vector<PixelSize>& pages);
// "12 frames on 2 pages of 256x256 and 256x128, 42% occupied", and with spacing, the share
// counting it: "..., 42% occupied, 47% with spacing".
std::string coverageText(const AtlasCoverage& coverage);

}  // namespace tessaly
