/*
 * Tests where a frame's shadow lands, and how large it is, in the three places it is drawn: the
 * sheet view canvas, the preview canvas and the sheet exported by composeSheet. The shadow image
 * is the source scaled by shadowSize percent into shadowScaled, which drawSheetView rebuilds only
 * while shadows are on. loadShadowImage replaces the source through a file dialog.
 */
#include "sheet/shadow.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>

#include "app/commands/load_shadow.h"
#include "app/commands/views.h"
#include "sheet/compose_sheet.h"
#include "support/sheet_fixture.h"

namespace tessaly::testing {
namespace {

constexpr Colour kBlue = packRGB(0, 0, 255);

// A shadow drawn as the rectangle [x, x + width) x [y, y + height); width 0 for none.
struct Placed {
  int x;
  int y;
  int width;
  int height;
  bool contains(int px, int py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
};

// Where the shadow should appear in each of the three outputs, for one size, source size and
// alpha.
struct ShadowCase {
  int size;
  int sourceW;
  int sourceH;
  int alpha;
  Placed view;
  Placed preview;
  Placed exported;
};

// Every pixel of the 64 x 64 sheet area is the shadow inside the rectangle and the background
// elsewhere.
void expectOnly(const Placed& shadow, Colour shadowColour, Colour background,
                const std::function<Colour(int, int)>& pixel) {
  // Counts every wrong pixel but reports only the first three, so one misplaced shadow does not
  // flood the log.
  int wrong = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const Colour expected = shadow.contains(x, y) ? shadowColour : background;
      if (pixel(x, y) != expected && ++wrong <= 3) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << pixel(x, y)
                      << ", expected " << expected;
      }
    }
  }
}

TEST(ShadowTest, SizeAndOffsetInTheSheetViewPreviewAndExport) {
  // One frame at (20, 20), drawn with alpha 0 so only its shadow shows.
  const ShadowCase cases[] = {
      {100, 40, 10, 255, {0, 15, 40, 10}, {0, 15, 40, 10}, {0, 15, 40, 10}},
      {50, 41, 21, 255, {10, 15, 20, 10}, {10, 15, 20, 10}, {10, 15, 20, 10}},
      {1, 64, 64, 255, {20, 20, 1, 1}, {20, 20, 1, 1}, {}},
      {0, 64, 64, 255, {20, 20, 1, 1}, {20, 20, 1, 1}, {}},
      // -50 % of 64 is -32: the preview moves the 1 x 1 image by -(-32 div 2).
      {-50, 64, 64, 255, {20, 20, 1, 1}, {36, 36, 1, 1}, {}},
      // A shadow alpha out of range from a document file is limited to 0..255.
      {100, 40, 10, 300, {0, 15, 40, 10}, {0, 15, 40, 10}, {0, 15, 40, 10}},
      {100, 40, 10, -20, {}, {}, {}},
  };
  for (const ShadowCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "size " << c.size << " alpha " << c.alpha);
    TestProgram p;
    Document& doc = p.doc;
    releaseImage(doc.crossImage);
    addFrame(doc, makeImage(8, 8, 32, packRGBA(255, 0, 0, 255)));
    doc.sheetX = 20;
    doc.sheetY = 20;
    // Sheet alpha 0 keeps the frame out of every output, so each checked pixel is either shadow or
    // background.
    doc.sheetAlpha = 0;
    doc.sheetWidth = 64;
    doc.sheetHeight = 64;
    // Moves the selection box outside the 64 x 64 area being checked.
    doc.selectedCellX = 100;
    doc.shadowOn = 1;
    doc.shadowSize = static_cast<std::int16_t>(c.size);
    doc.shadowAlpha = static_cast<std::int16_t>(c.alpha);
    setShadowSource(doc, c.sourceW, c.sourceH, packRGBA(0, 0, 255, 255));

    drawSheetView(p.program, Layout::Keep);
    expectOnly(c.view, kBlue, packRGB(90, 120, 120),
               [&](int x, int y) { return canvasPixel(p.program.sheetCanvas, x, y); });
    expectOnly(c.preview, kBlue, packRGB(80, 80, 80),
               [&](int x, int y) { return canvasPixel(p.program.previewCanvas, x, y); });
    const ImageHandle sheet = composeSheet(doc);
    ASSERT_TRUE(imageExists(sheet));
    // The export leaves uncovered pixels fully transparent (0) and keeps the shadow's alpha.
    expectOnly(c.exported, packRGBA(0, 0, 255, 255), 0,
               [&](int x, int y) { return pixelAt(*sheet, x, y); });
  }
}

TEST(ShadowTest, ScaledShadowIsRebuiltOnlyWhileShadowsAreOn) {
  TestProgram p;
  Document& doc = p.doc;
  setShadowSource(doc, 41, 21, packRGBA(0, 0, 255, 255));
  doc.shadowOn = 1;
  doc.shadowSize = 50;
  drawSheetView(p.program, Layout::Keep);
  // 41 x 21 at 50 % truncates to 20 x 10. With shadows off, the next draw keeps that image
  // although the size changed; with no source, the scaled image is dropped.
  EXPECT_EQ(widthOf(doc.shadowScaled), 20);
  EXPECT_EQ(heightOf(doc.shadowScaled), 10);

  doc.shadowOn = 0;
  doc.shadowSize = 100;
  drawSheetView(p.program, Layout::Keep);
  EXPECT_EQ(widthOf(doc.shadowScaled), 20);

  releaseImage(doc.shadowSource);  // a source that failed to load leaves no scaled shadow
  doc.shadowOn = 1;
  drawSheetView(p.program, Layout::Keep);
  EXPECT_FALSE(imageExists(doc.shadowScaled));
}

TEST(ShadowTest, LoadReplacesTheSourceAndAFailedLoadKeepsTheRecordedSize) {
  TestProgram p;
  Document& doc = p.doc;
  setShadowSource(doc, 40, 10, packRGBA(0, 0, 255, 255));
  // Kept to show that a cancelled dialog leaves the very same source image in place.
  const Image* before = doc.shadowSource.get();
  const std::size_t messagesBefore = p.ui.messages.size();

  loadShadowImage(p.program);  // cancelled
  ASSERT_EQ(p.ui.requests.size(), 1u);
  EXPECT_EQ(p.ui.requests[0].kind, "open");
  EXPECT_EQ(p.ui.requests[0].title, "Open an image for the shadow");
  EXPECT_EQ(p.ui.requests[0].patternOrPrompt, "Images |*.jpg;*.png;*.bmp");
  EXPECT_EQ(doc.shadowSource.get(), before);

  p.ui.openAnswers.push_back("data/cross1.png");
  // Loading this 11 x 11 image records its size in shadowSourceW and shadowSourceH.
  loadShadowImage(p.program);
  ASSERT_TRUE(imageExists(doc.shadowSource));
  EXPECT_EQ(doc.shadowSourceW, 11);
  EXPECT_EQ(doc.shadowSourceH, 11);

  TempDir dir;
  std::ofstream(dir.file("not-an-image.png")) << "text";
  p.ui.openAnswers.push_back(dir.file("not-an-image.png"));
  // A failed load drops the source image, keeps the last recorded size and adds no message.
  loadShadowImage(p.program);
  EXPECT_FALSE(imageExists(doc.shadowSource));
  EXPECT_EQ(doc.shadowSourceW, 11);
  EXPECT_EQ(doc.shadowSourceH, 11);
  EXPECT_EQ(p.ui.messages.size(), messagesBefore);  // failing is silent
}

}  // namespace
}  // namespace tessaly::testing
