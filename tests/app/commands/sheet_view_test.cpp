/*
 * Tests drawSheetView. With Layout::Redo, unless the table holds a single entry, it lays the
 * frames out again: frame i goes to column i mod framesPerLine and line i div framesPerLine,
 * stepped by that frame's own image size. The sheet takes its size from frame 0, and the size
 * controls, sheet canvas, preview canvas and scroll area follow it. A layout past 32767 pixels is
 * changed or clamped and explained in the status note. Each draw then paints the sheet background,
 * all shadows before the frames, the frames with sheetAlpha, the grid and the selection box, and
 * redraws the preview, stepping it while playing.
 */
#include "app/commands/views.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "app/ids.h"
#include "support/sheet_fixture.h"

namespace tessaly::testing {
namespace {

// The sheet area's own background, distinct from the grey canvas beyond the sheet.
constexpr Colour kSheetBackground = packRGB(90, 120, 120);
constexpr Colour kCanvasBackground = packRGB(120, 120, 120);
constexpr Colour kGridColour = packRGB(120, 0, 0);
constexpr Colour kRed = packRGBA(255, 0, 0, 255);
constexpr Colour kBlue = packRGBA(0, 0, 255, 255);

class SheetViewTest : public ::testing::Test {
 protected:
  void SetUp() override { releaseImage(doc.crossImage); }

  Colour at(int x, int y) const { return canvasPixel(t.program.sheetCanvas, x, y); }
  // Reads positions only for the counted frames, in index order.
  std::vector<std::pair<int, int>> positions() const {
    std::vector<std::pair<int, int>> result;
    for (int i = 0; i < doc.frameCount; ++i) {
      result.emplace_back(doc.frames[std::size_t(i)].x, doc.frames[std::size_t(i)].y);
    }
    return result;
  }

  TestProgram t;
  Document& doc = t.doc;
};

TEST_F(SheetViewTest, RelayoutPlacesFramesByIndexAndSizesSheetAndCanvases) {
  for (int i = 0; i < 10; ++i)
    addFrame(doc, makeImage(32, 32, 32, kRed));
  doc.framesPerLine = 4;
  doc.frameW = 40;
  doc.frameH = 30;
  drawSheetView(t.program, Layout::Redo);

  // Frames step by their 32-pixel images, not by frameW 40 and frameH 30: 10 frames at 4 per line
  // fill 3 lines, a 128 x 96 sheet.
  const std::vector<std::pair<int, int>> expected = {
      {0, 0}, {32, 0}, {64, 0}, {96, 0}, {0, 32}, {32, 32}, {64, 32}, {96, 32}, {0, 64}, {32, 64}};
  EXPECT_EQ(positions(), expected);
  EXPECT_EQ(doc.sheetWidth, 128);
  EXPECT_EQ(doc.sheetHeight, 96);
  EXPECT_EQ(t.ui.controlValue(control::kSheetWidth), 128);
  EXPECT_EQ(t.ui.controlValue(control::kSheetHeight), 96);
  // The scroll area's inner size is the sheet plus 100 each way; the preview canvas is the frame
  // size plus 5, 45 x 35.
  EXPECT_EQ(t.ui.scrollInner[control::kScrollArea], (Rect{0, 0, 228, 196}));
  EXPECT_EQ(t.program.sheetCanvas.width, 128);
  EXPECT_EQ(t.program.sheetCanvas.height, 96);
  EXPECT_EQ(t.ui.controlGeometry(control::kPreviewCanvas).width, 45);
  EXPECT_EQ(t.ui.controlGeometry(control::kPreviewCanvas).height, 35);
  // The last line holds two frames, covering x 0..63 down to y 95.
  EXPECT_EQ(at(63, 95), packRGB(255, 0, 0));
  EXPECT_EQ(at(64, 95), kSheetBackground);
}

TEST_F(SheetViewTest, EachFrameIsPlacedByItsOwnSizeAndTheSheetByFrameZero) {
  addFrame(doc, makeImage(16, 16, 32, kRed));
  addFrame(doc, makeImage(32, 8, 32, kRed));
  addFrame(doc, makeImage(8, 8, 32, kRed));
  addFrame(doc, nullptr, 5, 5);  // no image: placed at (0, 0)
  doc.framesPerLine = 2;
  drawSheetView(t.program, Layout::Redo);

  // A position is column times own width and line times own height: the 32 x 8 frame 1 goes to (1
  // x 32, 0) and the 8 x 8 frame 2 to (0, 1 x 8). The sheet is 2 x 16 by 2 x 16, taken from frame
  // 0.
  const std::vector<std::pair<int, int>> expected = {{0, 0}, {32, 0}, {0, 8}, {0, 0}};
  EXPECT_EQ(positions(), expected);
  EXPECT_EQ(doc.sheetWidth, 32);
  EXPECT_EQ(doc.sheetHeight, 32);
}

TEST_F(SheetViewTest, ZeroFramesPerLineLaysTheFramesOutInOneColumn) {
  for (int i = 0; i < 3; ++i)
    addFrame(doc, makeImage(16, 16, 32, kRed));
  doc.framesPerLine = 0;
  drawSheetView(t.program, Layout::Redo);
  // 0 per line puts every frame on its own line, so the sheet is 3 x 16 = 48 tall.
  const std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 16}, {0, 32}};
  EXPECT_EQ(positions(), expected);
  EXPECT_EQ(doc.sheetWidth, 16);
  EXPECT_EQ(doc.sheetHeight, 48);
}

TEST_F(SheetViewTest, NoRelayoutForATableOfOneEntryOrWhenNotAsked) {
  addFrame(doc, makeImage(16, 16, 32, kRed), 7, 9);
  doc.sheetWidth = 300;
  drawSheetView(t.program, Layout::Redo);
  // A single entry keeps (7, 9) and the sheet width even with Redo; Keep leaves two entries where
  // they were set.
  EXPECT_EQ(positions(), (std::vector<std::pair<int, int>>{{7, 9}}));
  EXPECT_EQ(doc.sheetWidth, 300);

  addFrame(doc, makeImage(16, 16, 32, kRed), 3, 4);
  drawSheetView(t.program, Layout::Keep);
  EXPECT_EQ(positions(), (std::vector<std::pair<int, int>>{{7, 9}, {3, 4}}));
  EXPECT_EQ(doc.sheetWidth, 300);
}

TEST_F(SheetViewTest, ALayoutPastSixteenBitsTakesTheFewestFramesPerLineThatFitAndSaysSo) {
  for (int i = 0; i < 201; ++i)
    addFrame(doc, makeImage(200, 1, 32, kRed));
  doc.framesPerLine = 255;  // 51000 pixels wide
  drawSheetView(t.program, Layout::Redo);
  // 255 x 200 = 51000 passes the 32767 limit; one per line gives 200 x 201, which fits, and the
  // frames-per-line control follows.
  EXPECT_EQ(doc.framesPerLine, 1);
  EXPECT_EQ(doc.lineCount, 201);
  EXPECT_EQ(doc.frames[200].y, 200);
  EXPECT_EQ(doc.sheetWidth, 200);
  EXPECT_EQ(doc.sheetHeight, 201);
  EXPECT_EQ(t.ui.controlValue(control::kFramesPerLine), 1);
  EXPECT_EQ(t.ui.statusTexts[status::kNote],
            "The sheet at 255 per line would be 51000 x 1 pixels: laid out 1 per line");
}

TEST_F(SheetViewTest, FramesThatFitNoSheetAreSaidToAndShowNoNegativeSize) {
  const SharedImage large = makeImage(2048, 2048, 32, kRed);
  for (int i = 0; i < 300; ++i) {
    addFrame(doc, nullptr);
    doc.frames[std::size_t(i)].image = large;
  }
  doc.framesPerLine = 255;
  drawSheetView(t.program, Layout::Redo);
  // No count fits 300 frames of 2048 x 2048, so 255 per line stays and values are clamped. Frame
  // 20 would be at 20 x 2048 = 40960 and sits at 32767, the width is cut to 32767, and 2 lines
  // give a height of 4096.
  EXPECT_EQ(doc.framesPerLine, 255);
  EXPECT_EQ(doc.sheetWidth, 32767);
  EXPECT_EQ(doc.sheetHeight, 4096);
  EXPECT_EQ(doc.frames[20].x, 32767);
  EXPECT_EQ(t.ui.statusTexts[status::kNote],
            "The frames do not fit a sheet of 32767 x 32767 pixels");
}

TEST_F(SheetViewTest, BackgroundsThenFramesAtTheSheetOffsetWithSheetAlpha) {
  const std::pair<int, Colour> cases[] = {
      {255, packRGB(255, 0, 0)},
      {128, packRGB(172, 59, 59)},  // (255 * 128 + 90 * 127) div 255, (120 * 127) div 255
      {0, kSheetBackground},
  };
  // The 4 x 4 frame at (10, 20) is blended over the sheet background by sheetAlpha; past the 64 x
  // 32 sheet the canvas shows its own grey.
  for (const auto& [alpha, expected] : cases) {
    TestProgram p;
    releaseImage(p.doc.crossImage);
    addFrame(p.doc, makeImage(4, 4, 32, kRed));
    p.doc.sheetWidth = 64;
    p.doc.sheetHeight = 32;
    p.doc.sheetX = 10;
    p.doc.sheetY = 20;
    p.doc.sheetAlpha = static_cast<std::uint8_t>(alpha);
    // Moves the selection box off the checked pixels.
    p.doc.selectedCellX = 200;
    drawSheetView(p.program, Layout::Keep);
    const CanvasBuffer& canvas = p.program.sheetCanvas;
    EXPECT_EQ(canvasPixel(canvas, 10, 20), expected) << alpha;
    EXPECT_EQ(canvasPixel(canvas, 13, 23), expected) << alpha;
    EXPECT_EQ(canvasPixel(canvas, 9, 20), kSheetBackground);
    EXPECT_EQ(canvasPixel(canvas, 14, 23), kSheetBackground);
    EXPECT_EQ(canvasPixel(canvas, 63, 31), kSheetBackground);
    EXPECT_EQ(canvasPixel(canvas, 64, 0), kCanvasBackground);
    EXPECT_EQ(canvasPixel(canvas, 0, 32), kCanvasBackground);
  }
}

TEST_F(SheetViewTest, EveryShadowIsDrawnBeforeTheFirstFrame) {
  // The second frame's shadow falls on the first frame, which must stay on top.
  addFrame(doc, makeImage(8, 8, 32, kRed), 0, 0);
  addFrame(doc, makeImage(8, 8, 32, kRed), 8, 0);
  doc.sheetWidth = 16;
  doc.sheetHeight = 8;
  doc.shadowOn = 1;
  setShadowSource(doc, 8, 8, kBlue);
  doc.shadowX = -4;
  doc.shadowY = 8;  // frame 1's shadow covers x 0..7, y 4..11
  doc.selectedCellX = 200;
  drawSheetView(t.program, Layout::Keep);
  // Frame 0 covers (2, 4) and stays red although frame 1's shadow lies there.
  EXPECT_EQ(at(2, 4), packRGB(255, 0, 0));
  EXPECT_EQ(at(2, 8), packRGB(0, 0, 255));  // below the frames the shadows show
}

struct GridCase {
  int frameW;
  int frameH;
  int showGrid;
  std::vector<int> columns;  // x of the vertical lines
  std::vector<int> rows;     // y of the horizontal lines
};

TEST_F(SheetViewTest, GridLinesLieOnTheCellEdgesAndNeedACellOfOneOrMore) {
  // Lines fall on multiples of the cell size up to and including the sheet edge: rows at 0, 20 and
  // 40 on a 40-tall sheet, and columns stop at 96 because 128 is past 100. A side of 0 or less
  // draws no lines on that axis, and showGrid 0 draws none at all.
  const GridCase cases[] = {
      {32, 20, 1, {0, 32, 64, 96}, {0, 20, 40}},
      {32, 20, 0, {}, {}},
      {0, 20, 1, {}, {0, 20, 40}},
      {-32, 20, 1, {}, {0, 20, 40}},
      {32, 0, 1, {0, 32, 64, 96}, {}},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.frameW << " x " << c.frameH);
    TestProgram p;
    p.doc.sheetWidth = 100;
    p.doc.sheetHeight = 40;
    p.doc.frameW = static_cast<std::int16_t>(c.frameW);
    p.doc.frameH = static_cast<std::int16_t>(c.frameH);
    p.doc.showGrid = static_cast<std::uint8_t>(c.showGrid);
    p.doc.selectedCellX = 200;
    p.doc.selectedCellY = 200;
    drawSheetView(p.program, Layout::Keep);
    std::vector<int> columns, rows;
    // Scanning row 10 and column 10 crosses every line on one axis while missing those on the
    // other.
    for (int x = 0; x < 256; ++x) {
      if (canvasPixel(p.program.sheetCanvas, x, 10) == kGridColour) columns.push_back(x);
    }
    for (int y = 0; y < 256; ++y) {
      if (canvasPixel(p.program.sheetCanvas, 10, y) == kGridColour) rows.push_back(y);
    }
    EXPECT_EQ(columns, c.columns);
    EXPECT_EQ(rows, c.rows);
  }
}

TEST_F(SheetViewTest, SelectionBoxIsALightAndADarkOutlineEvenWithoutFrames) {
  doc.frameW = 16;
  doc.frameH = 8;
  doc.selectedCellX = 32;
  doc.selectedCellY = 16;
  // The box on the selected cell (32, 16), of 16 x 8, has a light edge on its outer pixels 32..47
  // by 16..23 and a dark one just inside; it is drawn even with no frames.
  drawSheetView(t.program, Layout::Keep);
  const Colour light = packRGB(250, 250, 250);
  const Colour dark = packRGB(0, 0, 0);
  EXPECT_EQ(at(32, 16), light);
  EXPECT_EQ(at(47, 23), light);
  EXPECT_EQ(at(33, 17), dark);
  EXPECT_EQ(at(46, 22), dark);
  EXPECT_EQ(at(34, 18), kSheetBackground);
  EXPECT_EQ(at(31, 16), kSheetBackground);
  EXPECT_EQ(at(48, 23), kSheetBackground);
}

TEST_F(SheetViewTest, RedrawsThePreviewAndTicksItWhilePlaying) {
  addFrame(doc, makeImage(8, 8, 32, kRed));
  addFrame(doc, makeImage(8, 8, 32, kBlue));
  doc.previewStart = 0;
  doc.previewEnd = 1;
  doc.previewDelay = 0;
  doc.previewCountdown = 0;
  doc.currentFrame = 0;
  // Each draw also redraws the preview, but it steps only with playing set: here from frame 0 to
  // 1, with delay and countdown both 0.
  drawSheetView(t.program, Layout::Keep);
  EXPECT_EQ(doc.currentFrame, 0);
  EXPECT_EQ(canvasPixel(t.program.previewCanvas, 0, 0), packRGB(255, 0, 0));

  doc.playing = 1;
  drawSheetView(t.program, Layout::Keep);
  EXPECT_EQ(doc.currentFrame, 1);
  EXPECT_EQ(canvasPixel(t.program.previewCanvas, 0, 0), packRGB(0, 0, 255));
}

}  // namespace
}  // namespace tessaly::testing
