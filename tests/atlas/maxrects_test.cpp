#include "atlas/maxrects.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace tessaly {
namespace {

std::vector<PackSize> randomSizes(unsigned seed, int count, int largest) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> side(1, largest);
  std::vector<PackSize> sizes;
  for (int i = 0; i < count; ++i)
    sizes.push_back({side(random), side(random)});
  return sizes;
}

bool isPowerOfTwo(int value) {
  return value > 0 && (value & (value - 1)) == 0;
}

// Every rectangle lies on its page, and any two on one page are at least spacing apart.
void expectValidPlaces(const std::vector<PackSize>& sizes, const PackedPages& packed,
                       const PackLimits& limits) {
  ASSERT_EQ(packed.places.size(), sizes.size());
  ASSERT_FALSE(packed.pages.empty());
  for (const PackSize& page : packed.pages) {
    EXPECT_LE(page.w, limits.maxSize);
    EXPECT_LE(page.h, limits.maxSize);
    if (limits.powerOfTwo) {
      EXPECT_TRUE(isPowerOfTwo(page.w) && isPowerOfTwo(page.h));
    }
  }
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const PackPlace& a = packed.places[i];
    ASSERT_LT(std::size_t(a.page), packed.pages.size());
    const PackSize& page = packed.pages[std::size_t(a.page)];
    EXPECT_GE(a.x, 0);
    EXPECT_GE(a.y, 0);
    EXPECT_LE(a.x + sizes[i].w, page.w) << i;
    EXPECT_LE(a.y + sizes[i].h, page.h) << i;
    for (std::size_t j = 0; j < i; ++j) {
      const PackPlace& b = packed.places[j];
      if (a.page != b.page) continue;
      const bool apart =
          a.x + sizes[i].w + limits.spacing <= b.x || b.x + sizes[j].w + limits.spacing <= a.x ||
          a.y + sizes[i].h + limits.spacing <= b.y || b.y + sizes[j].h + limits.spacing <= a.y;
      ASSERT_TRUE(apart) << i << " and " << j;
    }
  }
}

TEST(MaxRects, PlacesEveryRectangleApartOnPagesWithinTheLimits) {
  const struct {
    unsigned seed;
    int count, largest;
    PackLimits limits;
  } cases[] = {
      {1, 200, 40, {4096, 0, false, false}}, {2, 300, 60, {4096, 2, false, false}},
      {3, 150, 50, {4096, 3, true, false}},  {4, 400, 70, {256, 2, false, true}},  // several pages
      {5, 120, 64, {64, 0, true, true}},  // pages of exactly the largest rectangle
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seed);
    const std::vector<PackSize> sizes = randomSizes(c.seed, c.count, c.largest);
    const PackedPages packed = packRectangles(sizes, c.limits);
    expectValidPlaces(sizes, packed, c.limits);
    if (!c.limits.multipage) {
      EXPECT_EQ(packed.pages.size(), 1u);
    }
    // The same sizes give the same places.
    const PackedPages again = packRectangles(sizes, c.limits);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      EXPECT_EQ(again.places[i].x, packed.places[i].x);
      EXPECT_EQ(again.places[i].y, packed.places[i].y);
      EXPECT_EQ(again.places[i].page, packed.places[i].page);
    }
  }
}

TEST(MaxRects, PacksTightly) {
  // 64 squares of 16 fill 128 x 128 exactly; with 2 pixels between them, 142 x 142.
  const std::vector<PackSize> squares(64, PackSize{16, 16});
  PackedPages packed = packRectangles(squares, {4096, 0, false, false});
  ASSERT_EQ(packed.pages.size(), 1u);
  EXPECT_EQ(std::int64_t{packed.pages[0].w} * packed.pages[0].h, 128 * 128);
  packed = packRectangles(squares, {4096, 2, false, false});
  EXPECT_EQ(std::int64_t{packed.pages[0].w} * packed.pages[0].h, 142 * 142);

  // Mixed sizes fill at least 90 % of their page.
  const std::vector<PackSize> mixed = randomSizes(9, 500, 48);
  packed = packRectangles(mixed, {4096, 0, false, false});
  std::int64_t area = 0;
  for (const PackSize& s : mixed)
    area += std::int64_t{s.w} * s.h;
  EXPECT_GE(double(area) / (std::int64_t{packed.pages[0].w} * packed.pages[0].h), 0.9);
}

TEST(MaxRects, SaysWhatDoesNotFit) {
  std::vector<PackSize> sizes = randomSizes(6, 50, 30);
  sizes.push_back({70, 10});
  PackedPages packed = packRectangles(sizes, {64, 0, false, true});
  EXPECT_EQ(packed.tooLarge, 50);
  EXPECT_TRUE(packed.pages.empty());
  // With --pot a limit of 100 means pages of 64.
  packed = packRectangles({{80, 8}}, {100, 0, true, false});
  EXPECT_EQ(packed.tooLarge, 0);
  EXPECT_EQ(packed.pageSide, 64);

  // Twenty 30 x 30 squares do not fit one 64 x 64 page: four do.
  const std::vector<PackSize> squares(20, PackSize{30, 30});
  packed = packRectangles(squares, {64, 0, false, false});
  EXPECT_EQ(packed.fitOnOnePage, 4);
  EXPECT_TRUE(packed.pages.empty());
  packed = packRectangles(squares, {64, 0, false, true});
  EXPECT_EQ(packed.pages.size(), 5u);
  expectValidPlaces(squares, packed, {64, 0, false, true});
}

}  // namespace
}  // namespace tessaly
