#include "app/window_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "app/ids.h"
#include "app/zoom.h"
#include "support/test_support.h"

namespace tessaly {
namespace {

using testing::TestProgram;

TEST(RelayoutWindow, FitsTheControlsToTheWindowAfterStartUp) {
  TestProgram t;  // 640 x 480 with a 20 pixel status bar
  relayoutWindow(t.program);

  EXPECT_EQ(t.ui.controlGeometry(control::kPanel), (Rect{2, 2, 196, 430}));
  EXPECT_EQ(t.ui.controlGeometry(control::kScrollArea), (Rect{200, 76, 430, 354}));
  EXPECT_EQ(t.ui.scrollInner[control::kScrollArea], (Rect{0, 0, 356, 356}));
  EXPECT_EQ(t.ui.controlGeometry(control::kSheetCanvas), (Rect{10, 10, 256, 256}));
  EXPECT_EQ(t.ui.controlGeometry(control::kPreviewCanvas), (Rect{200, 2, 69, 69}));
  EXPECT_EQ(t.program.previewCanvas.width, 65) << "the sunken border takes 2 pixels a side";
  EXPECT_EQ(t.ui.controlValue(control::kSheetWidth), 256);
  EXPECT_EQ(t.ui.controlValue(control::kSheetHeight), 256);
  EXPECT_EQ(t.ui.controlValue(control::kLineCount), 4);
  EXPECT_EQ(t.ui.controlValue(control::kFramesPerLine), 4);
}

TEST(RelayoutWindow, FollowsTheFrameAndSheetSizes) {
  TestProgram t;
  t.doc.frameW = 32;
  t.doc.frameH = 100;
  t.doc.sheetWidth = 128;
  t.doc.sheetHeight = 96;
  t.ui.width = 900;
  t.ui.height = 700;
  relayoutWindow(t.program);

  EXPECT_EQ(t.ui.controlGeometry(control::kScrollArea), (Rect{200, 112, 690, 538}));
  EXPECT_EQ(t.ui.scrollInner[control::kScrollArea], (Rect{0, 0, 228, 196}));
  EXPECT_EQ(t.ui.controlGeometry(control::kSheetCanvas), (Rect{10, 10, 128, 96}));
  EXPECT_EQ(t.ui.controlGeometry(control::kPreviewCanvas), (Rect{200, 2, 37, 105}));
}

TEST(RelayoutWindow, ZoomShowsThePreviewLargerAndTheViewStartsFivePixelsBelowIt) {
  TestProgram t;  // 64 x 64 frames in a 640 x 480 window
  t.doc.sheetWidth = 64;
  t.doc.sheetHeight = 64;
  for (const int zoom : {1, 2, 7, 16}) {
    t.program.shell.zoom = zoom;
    relayoutWindow(t.program);
    // The preview canvas stands 2 pixels down; its border of 2 a side stays, its picture (the
    // frame and the 1-pixel margin inside the border) is shown zoom times larger.
    const Rect preview = t.ui.controlGeometry(control::kPreviewCanvas);
    const int previewBottom = preview.y + 4 + (preview.height - 4) * zoom;
    if (zoom == 1) {
      EXPECT_EQ(previewBottom + 5, 64 + 12) << "as specified at zoom 1";
    }
    const Rect scroll = t.ui.controlGeometry(control::kScrollArea);
    EXPECT_EQ(scroll.y, previewBottom + 5) << "zoom " << zoom;
    EXPECT_EQ(scroll.height, std::max(430 - scroll.y, 0)) << "zoom " << zoom;
  }
}

TEST(RelayoutWindow, ZoomToFitCountsTheRoomTheLargerPreviewTakes) {
  // 430 pixels of client height: at zoom 4 the sheet view would start at 271 and keep 159 pixels,
  // too few for 256 + 40; at zoom 2 it starts at 141 and keeps 289, enough for 128 + 40.
  TestProgram t;
  t.doc.sheetWidth = 64;
  t.doc.sheetHeight = 64;
  relayoutWindow(t.program);
  const int fit = fittingZoom(t.program);
  EXPECT_EQ(fit, 2);
  setZoom(t.program, fit);
  EXPECT_EQ(fittingZoom(t.program), fit) << "fitting again keeps the zoom";
  const Rect scroll = t.ui.controlGeometry(control::kScrollArea);
  EXPECT_LE(64 * fit + 40, scroll.height);
}

TEST(RelayoutWindow, TooSmallAWindowOnlyRefreshesTheSpins) {
  // Width 238 gives w = 28 and height 93 gives h = 43: both at the limit.
  for (const auto& [width, height] : {std::pair{238, 480}, std::pair{640, 93}}) {
    TestProgram t;
    t.ui.width = width;
    t.ui.height = height;
    t.doc.sheetWidth = 300;
    t.doc.lineCount = 7;
    const Rect scroll = t.ui.controlGeometry(control::kScrollArea);
    relayoutWindow(t.program);
    EXPECT_EQ(t.ui.controlGeometry(control::kScrollArea), scroll) << width << "x" << height;
    EXPECT_EQ(t.ui.controlGeometry(control::kPreviewCanvas).width, 256);
    EXPECT_EQ(t.ui.scrollInner.count(control::kScrollArea), 0u);
    EXPECT_EQ(t.ui.controlValue(control::kSheetWidth), 300);
    EXPECT_EQ(t.ui.controlValue(control::kLineCount), 7);
  }
  TestProgram t;
  t.ui.width = 239;
  t.ui.height = 94;
  relayoutWindow(t.program);
  EXPECT_EQ(t.ui.controlGeometry(control::kPreviewCanvas).width, 69) << "just above the limit";
}

TEST(RelayoutWindow, AFrameTallerThanTheWindowLeavesAnEmptyScrollArea) {
  TestProgram t;
  t.doc.frameH = 2000;
  relayoutWindow(t.program);
  const Rect scroll = t.ui.controlGeometry(control::kScrollArea);
  EXPECT_EQ(scroll.y, 2012);
  EXPECT_EQ(scroll.height, 0);
}

}  // namespace
}  // namespace tessaly
