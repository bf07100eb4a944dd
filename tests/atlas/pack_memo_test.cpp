// The remembered packing: the same rectangles and limits take the remembered places without
// packing; any other sizes, order or limits are packed again and remembered instead.
#include "atlas/pack_memo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaly {
namespace {

const std::vector<PackSize> kSizes = {{30, 10}, {12, 12}, {5, 40}, {20, 20}};
const PackLimits kLimits = {64, 1, false, false};

// A memo of kSizes and kLimits whose places no packing would give: what it answers shows
// whether it packed.
PackMemo rememberedOnly() {
  PackedPages made;
  made.pages = {{100, 100}};
  made.places = {{0, 0, 0}, {0, 50, 0}, {0, 0, 50}, {0, 50, 50}};
  return {kSizes, kLimits, made};
}

TEST(PackMemo, TheSameRectanglesAndLimitsTakeTheRememberedPlaces) {
  PackMemo memo = rememberedOnly();
  EXPECT_EQ(packRemembered(kSizes, kLimits, memo), rememberedOnly().packed);
  EXPECT_EQ(memo, rememberedOnly());
}

TEST(PackMemo, OtherSizesOrderOrLimitsArePackedAgainAndRemembered) {
  std::vector<PackSize> grown = kSizes;
  grown[2].h = 41;
  const std::vector<PackSize> reordered = {kSizes[1], kSizes[0], kSizes[2], kSizes[3]};
  const std::vector<PackSize> fewer(kSizes.begin(), kSizes.end() - 1);
  const struct {
    std::string name;
    std::vector<PackSize> sizes;
    PackLimits limits;
  } cases[] = {
      {"a size", grown, kLimits},
      {"the order", reordered, kLimits},
      {"a rectangle fewer", fewer, kLimits},
      {"the spacing", kSizes, {64, 2, false, false}},
      {"the page side", kSizes, {128, 1, false, false}},
      {"powers of two", kSizes, {64, 1, true, false}},
      {"several pages", kSizes, {64, 1, false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PackMemo memo = rememberedOnly();
    const PackedPages packed = packRectangles(c.sizes, c.limits);
    EXPECT_EQ(packRemembered(c.sizes, c.limits, memo), packed);
    EXPECT_EQ(memo, (PackMemo{c.sizes, c.limits, packed}));
  }
}

TEST(PackMemo, AnEmptyMemoPacksAndRemembers) {
  PackMemo memo;
  const PackedPages packed = packRectangles(kSizes, kLimits);
  EXPECT_EQ(packRemembered(kSizes, kLimits, memo), packed);
  EXPECT_EQ(memo, (PackMemo{kSizes, kLimits, packed}));
}

}  // namespace
}  // namespace tessaly
