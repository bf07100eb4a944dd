// MaxRects packing of rectangles onto pages: every free area is kept as the maximal rectangles
// it holds, and each rectangle goes where a heuristic scores it best. Deterministic: the same
// sizes give the same places.
#pragma once

#include <vector>

namespace tessaly {

struct PackSize {
  int w = 0;
  int h = 0;
  bool operator==(const PackSize&) const = default;
};

struct PackPlace {
  int page = 0;
  int x = 0;
  int y = 0;
  bool operator==(const PackPlace&) const = default;
};

struct PackLimits {
  int maxSize = 4096;       // the largest page side
  int spacing = 0;          // pixels between two rectangles (none at the page edge)
  bool powerOfTwo = false;  // page sides rounded up to powers of two
  bool multipage = false;   // more pages when one does not hold every rectangle
  bool operator==(const PackLimits&) const = default;
};

struct PackedPages {
  std::vector<PackPlace> places;  // by rectangle index
  std::vector<PackSize> pages;    // the size of each page; none when they could not be packed
  // Why they could not be: the first rectangle larger than a page, or (one page asked for) how
  // many fit one page. pageSide is the page side used then.
  int tooLarge = -1;
  int fitOnOnePage = -1;
  int pageSide = 0;
  bool operator==(const PackedPages&) const = default;
};

// Packs the rectangles, sorted by longest side, then area, then height (largest first, the
// input order last), onto the smallest page found among widths around the square of the total
// area, trying best-short-side-fit and best-area-fit. When they do not fit one page of maxSize,
// pages of that size are filled in turn and the last one is packed as small as it can be.
PackedPages packRectangles(const std::vector<PackSize>& sizes, const PackLimits& limits);

}  // namespace tessaly
