#include "atlas/atlas_summary.h"

#include <gtest/gtest.h>

namespace tessaly::testing {
namespace {

AtlasFrame frameAt(int x, int y, int w, int h) {
  AtlasFrame frame;
  frame.frame = {x, y, w, h};
  return frame;
}

// Occupancy is told two ways: the frames' own pixels over the pages', and, with spacing, each
// stored picture with its extruded border and the padding on its right and bottom over the pages
// grown by that padding, which a perfect packing fills to 100%.
TEST(AtlasSummary, OccupancyIsToldWithAndWithoutTheSpacing) {
  Atlas atlas;
  atlas.border = 1;
  atlas.padding = 2;
  // Two pictures of 10x10 and 4x6 side by side in cells of 12x12 and 6x8, 2 pixels apart, the
  // second stored once for two frames.
  atlas.pages.push_back({"", 20, 12, {frameAt(1, 1, 10, 10), frameAt(15, 1, 4, 6)}});
  atlas.pages[0].frames.push_back(frameAt(15, 1, 4, 6));
  const AtlasCoverage coverage = coverageOf(atlas);
  EXPECT_EQ(coverage.frames, 3);
  EXPECT_EQ(coverage.coveredPixels, 10u * 10 + 4 * 6);
  EXPECT_TRUE(coverage.spaced);
  EXPECT_EQ(coverage.spacedPixels, 14u * 14 + 8 * 10);
  EXPECT_EQ(coverage.spacedPagePixels, 22u * 14);
  EXPECT_EQ(coverageText(coverage), "3 frames on 1 page of 20x12, 51% occupied, 89% with spacing");

  atlas.border = atlas.padding = 0;
  EXPECT_EQ(coverageText(coverageOf(atlas)), "3 frames on 1 page of 20x12, 51% occupied");
}

}  // namespace
}  // namespace tessaly::testing
