#include "atlas/maxrects_bin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>

namespace tessaly {
namespace {

bool contains(const AtlasRect& outer, const AtlasRect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// MaxRects in its plain form: the first best-scored free rectangle takes the new one; the remains
// of every free rectangle it overlaps (left, right, top, bottom) come first in the list, the
// untouched ones after them, and any rectangle inside another is dropped (of equal ones, the
// later).
class PlainBin {
 public:
  PlainBin(int width, int height) : free_{{0, 0, width, height}} {}

  std::optional<AtlasRect> insert(int w, int h, FitHeuristic heuristic) {
    std::int64_t best1 = std::numeric_limits<std::int64_t>::max(), best2 = best1;
    std::optional<AtlasRect> placed;
    for (const AtlasRect& f : free_) {
      if (f.w < w || f.h < h) continue;
      const std::int64_t shortSide = std::min(f.w - w, f.h - h);
      const std::int64_t longSide = std::max(f.w - w, f.h - h);
      const std::int64_t area = std::int64_t{f.w} * f.h - std::int64_t{w} * h;
      const std::int64_t score1 = heuristic == FitHeuristic::ShortSide ? shortSide : area;
      const std::int64_t score2 = heuristic == FitHeuristic::ShortSide ? longSide : shortSide;
      if (score1 < best1 || (score1 == best1 && score2 < best2)) {
        best1 = score1;
        best2 = score2;
        placed = AtlasRect{f.x, f.y, w, h};
      }
    }
    if (!placed) return placed;
    const AtlasRect u = *placed;
    std::vector<AtlasRect> remains, untouched;
    for (const AtlasRect& f : free_) {
      if (u.x >= f.x + f.w || f.x >= u.x + u.w || u.y >= f.y + f.h || f.y >= u.y + u.h) {
        untouched.push_back(f);
        continue;
      }
      if (u.x > f.x) remains.push_back({f.x, f.y, u.x - f.x, f.h});
      if (u.x + u.w < f.x + f.w) remains.push_back({u.x + u.w, f.y, f.x + f.w - u.x - u.w, f.h});
      if (u.y > f.y) remains.push_back({f.x, f.y, f.w, u.y - f.y});
      if (u.y + u.h < f.y + f.h) remains.push_back({f.x, u.y + u.h, f.w, f.y + f.h - u.y - u.h});
    }
    remains.insert(remains.end(), untouched.begin(), untouched.end());
    free_.clear();
    for (std::size_t i = 0; i < remains.size(); ++i) {
      bool inside = false;
      for (std::size_t j = 0; j < remains.size() && !inside; ++j) {
        inside = j != i && contains(remains[j], remains[i]) && (remains[j] != remains[i] || j < i);
      }
      if (!inside) free_.push_back(remains[i]);
    }
    return placed;
  }

 private:
  std::vector<AtlasRect> free_;
};

// Rectangles of 1 to largest pixels a side, longest first as the packer orders them, or as drawn.
std::vector<AtlasRect> randomSizes(unsigned seed, int count, int largest, bool sorted) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> side(1, largest);
  std::vector<AtlasRect> sizes;
  for (int i = 0; i < count; ++i) {
    const int w = side(random);
    sizes.push_back({0, 0, w, side(random)});
  }
  if (sorted) {
    std::stable_sort(sizes.begin(), sizes.end(), [](const AtlasRect& a, const AtlasRect& b) {
      return std::max(a.w, a.h) > std::max(b.w, b.h);
    });
  }
  return sizes;
}

TEST(MaxRectsBin, PlacesExactlyAsThePlainForm) {
  // Small pages with many equal sizes make ties and misses common.
  const struct {
    unsigned seed;
    int count, largest, width, height;
    bool sorted, allFit;
  } cases[] = {
      {1, 300, 40, 300, 280, true, false},      {2, 300, 40, 300, 280, false, false},
      {3, 400, 6, 40, 40, true, false},         {4, 200, 12, 64, 100, false, false},
      {5, 600, 60, 700, 650, true, false},      {6, 100, 90, 100, 100, true, false},
      {7, 300, 3000, 60000, 50000, true, true},  // free areas beyond an int
  };
  for (const auto& c : cases) {
    const std::vector<AtlasRect> sizes = randomSizes(c.seed, c.count, c.largest, c.sorted);
    // The least width and height from each rectangle on, as the packer tells the bin.
    std::vector<AtlasRect> smallest(sizes.size());
    AtlasRect least{0, 0, c.largest, c.largest};
    for (std::size_t k = sizes.size(); k-- > 0;) {
      least = {0, 0, std::min(least.w, sizes[k].w), std::min(least.h, sizes[k].h)};
      smallest[k] = least;
    }
    for (const FitHeuristic heuristic : {FitHeuristic::ShortSide, FitHeuristic::Area}) {
      SCOPED_TRACE(testing::Message() << "seed " << c.seed << " heuristic " << int(heuristic));
      PlainBin plain(c.width, c.height);
      MaxRectsBin bin(c.width, c.height);
      int placed = 0;
      for (std::size_t k = 0; k < sizes.size(); ++k) {
        bin.expectAtLeast(smallest[k].w, smallest[k].h);
        const std::optional<AtlasRect> expected = plain.insert(sizes[k].w, sizes[k].h, heuristic);
        ASSERT_EQ(bin.insert(sizes[k].w, sizes[k].h, heuristic), expected) << k;
        placed += expected.has_value();
      }
      EXPECT_GT(placed, 0);
      EXPECT_EQ(placed == c.count, c.allFit);
    }
  }
}

}  // namespace
}  // namespace tessaly
