/*
 * Tests drawPreview, which paints the current frame into the preview canvas at the sheet offset
 * over a grey field, together with its shadow, collision box, centre marker and onion skin. With
 * Animation::Step a tick moves currentFrame through the previewStart..previewEnd loop, holds each
 * frame for previewDelay extra ticks and writes the frame to the current-frame control; Hold only
 * redraws. PreviewTest releases the document's cross image first so the marker stays out of pixel
 * checks, except where a test supplies its own.
 */
#include "app/commands/views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/dispatch.h"
#include "app/ids.h"
#include "support/sheet_fixture.h"

namespace tessaly::testing {
namespace {

// The preview's background, left wherever no frame, shadow, box or marker is drawn.
constexpr Colour kGrey = packRGB(80, 80, 80);

Colour frameColour(int index) {
  // Red rises by 40 per index, so each frame's colour tells it apart; alpha is always 255.
  return packRGBA(10 + 40 * static_cast<std::uint32_t>(index), 200, 30, 255);
}

// Four opaque 8 x 8 frames, each of its own colour.
void addFourFrames(Document& doc) {
  for (int i = 0; i < 4; ++i)
    addFrame(doc, makeImage(8, 8, 32, frameColour(i)));
}

class PreviewTest : public ::testing::Test {
 protected:
  void SetUp() override { releaseImage(doc.crossImage); }

  Colour at(int x, int y) const { return canvasPixel(t.program.previewCanvas, x, y); }

  TestProgram t;
  Document& doc = t.doc;
};

struct AnimationCase {
  int start;
  int end;
  int delay;
  int current;
  std::vector<int> shown;  // currentFrame after each tick
};

TEST_F(PreviewTest, TicksStepThroughTheLoopRangeAndShowEachFrame) {
  // With delay 0 the frame advances every tick and wraps from the end back to the start; with
  // delay 2 each frame shows for three ticks. From 0 or from 3, both outside the 1..2 range, the
  // first tick lands on the start.
  const AnimationCase cases[] = {
      {1, 2, 0, 0, {1, 2, 1, 2, 1}},
      {1, 2, 2, 0, {1, 1, 1, 2, 2, 2, 1}},
      {1, 2, 0, 3, {1, 2, 1}},  // above the range: jumps to the start
  };
  for (const AnimationCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "delay " << c.delay << " current " << c.current);
    TestProgram p;
    releaseImage(p.doc.crossImage);
    addFourFrames(p.doc);
    p.doc.previewStart = static_cast<std::int16_t>(c.start);
    p.doc.previewEnd = static_cast<std::int16_t>(c.end);
    p.doc.previewDelay = static_cast<std::int16_t>(c.delay);
    // A countdown of 0 makes the first tick move at once.
    p.doc.previewCountdown = 0;
    p.doc.currentFrame = c.current;
    for (int expected : c.shown) {
      drawPreview(p.program, Animation::Step);
      EXPECT_EQ(p.doc.currentFrame, expected);
      EXPECT_EQ(p.ui.controlValue(control::kCurrentFrame), expected);
      // The canvas holds no alpha, so the frame colour is masked to its low 24 bits.
      EXPECT_EQ(canvasPixel(p.program.previewCanvas, 0, 0), frameColour(expected) & 0xFFFFFFu);
    }
  }
}

TEST_F(PreviewTest, WithoutTickOrWithoutFramesTheAnimationStandsStill) {
  doc.previewDelay = 0;
  doc.previewCountdown = 3;
  doc.currentFrame = 2;
  // Step with no frames changes neither the frame nor the countdown and leaves the canvas grey.
  // Hold never steps, yet the canvas is still updated: the update count stands at 2 after the two
  // draws.
  drawPreview(t.program, Animation::Step);  // no frames
  EXPECT_EQ(doc.currentFrame, 2);
  EXPECT_EQ(doc.previewCountdown, 3);
  EXPECT_EQ(at(0, 0), kGrey);

  addFourFrames(doc);
  drawPreview(t.program, Animation::Hold);
  EXPECT_EQ(doc.currentFrame, 2);
  EXPECT_EQ(doc.previewCountdown, 3);
  EXPECT_EQ(t.ui.canvasUpdates[control::kPreviewCanvas], 2);
}

TEST_F(PreviewTest, CurrentFrameBeyondTheFramesDrawsNoFrame) {
  addFourFrames(doc);
  doc.frames.resize(5);  // a spare entry after the frames is not a frame either
  doc.frames[4].image = makeImage(8, 8, 32, packRGBA(1, 2, 3, 255));
  // Only indexes below frameCount are drawn. Index 4 is the spare entry that holds an image and 10
  // lies past the table; both leave grey.
  for (int current : {4, 10}) {
    doc.currentFrame = current;
    drawPreview(t.program, Animation::Hold);
    EXPECT_EQ(at(0, 0), kGrey) << current;
  }
}

TEST_F(PreviewTest, FrameAndShadowSitAtTheSheetOffset) {
  addFrame(doc, makeImage(8, 8, 32, packRGBA(255, 0, 0, 255)));
  doc.sheetX = 10;
  doc.sheetY = 20;
  doc.shadowOn = 1;
  setShadowSource(doc, 40, 10, packRGBA(0, 0, 255, 255));
  doc.shadowScaled = cloneImage(doc.shadowSource);
  // The frame covers 10..17 by 20..27 over its shadow. The 40 x 10 shadow's corner is the sheet
  // offset less half its size, (10 - 20, 20 - 5) = (-10, 15), and the part left of 0 is cut off.
  drawPreview(t.program, Animation::Hold);

  const Colour red = packRGB(255, 0, 0);
  const Colour blue = packRGB(0, 0, 255);
  EXPECT_EQ(at(10, 20), red);
  EXPECT_EQ(at(17, 27), red);
  EXPECT_EQ(at(18, 20), blue);  // the shadow spans x -10..29, y 15..24
  EXPECT_EQ(at(0, 15), blue);
  EXPECT_EQ(at(29, 24), blue);
  EXPECT_EQ(at(30, 15), kGrey);
  EXPECT_EQ(at(0, 14), kGrey);
  EXPECT_EQ(at(9, 25), kGrey);
}

TEST_F(PreviewTest, AreaOutsideTheSheetKeepsItsPixels) {
  doc.sheetWidth = 16;
  doc.sheetHeight = 12;
  std::fill(t.program.previewCanvas.rgb.begin(), t.program.previewCanvas.rgb.end(), 7);
  // Only the sheetWidth x sheetHeight corner is cleared to grey; the rest of the canvas keeps its
  // earlier bytes, 7 here.
  drawPreview(t.program, Animation::Hold);
  EXPECT_EQ(at(15, 11), kGrey);
  EXPECT_EQ(at(16, 0), packRGB(7, 7, 7));
  EXPECT_EQ(at(0, 12), packRGB(7, 7, 7));
}

TEST_F(PreviewTest, CollisionBoxIsAnOpaqueOutlineAndTheMarkerIsCentred) {
  doc.bboxX0 = 20;
  doc.bboxY0 = 10;
  doc.bboxX1 = -6;  // a drag to the left: columns 14..19
  doc.bboxY1 = 4;
  doc.crossImage = makeImage(3, 3, 32, packRGBA(255, 255, 255, 255));
  doc.centreX = 40;
  doc.centreY = 40;
  // The box runs from (20, 10) by (-6, 4), so its outline covers columns 14..19 and rows 10..13,
  // leaving the inside and column 20 grey. The 3 x 3 marker is centred on (40, 40) and covers
  // 39..41.
  drawPreview(t.program, Animation::Hold);

  const Colour purple = packRGB(120, 0, 120);
  EXPECT_EQ(at(14, 10), purple);
  EXPECT_EQ(at(19, 13), purple);
  EXPECT_EQ(at(16, 11), kGrey);
  EXPECT_EQ(at(20, 10), kGrey);
  // Alpha 250 over grey: (255 * 250 + 80 * 5) div 255 = 251.
  EXPECT_EQ(at(39, 39), packRGB(251, 251, 251));
  EXPECT_EQ(at(41, 41), packRGB(251, 251, 251));
  EXPECT_EQ(at(38, 39), kGrey);
  EXPECT_EQ(at(42, 41), kGrey);
}

}  // namespace
}  // namespace tessaly::testing

namespace tessaly::testing {
namespace {

TEST_F(PreviewTest, OnionSkinShowsTheFramesAroundTheCurrentOneFaintlyThroughItsClearPixels) {
  addFrame(doc, makeImage(8, 8, 32, packRGBA(200, 200, 0, 255)));
  const ImageHandle middle = makeImage(8, 8, 32, packRGBA(0, 0, 0, 0));
  for (int y = 0; y < 8; ++y) {
    for (int x = 4; x < 8; ++x)
      setPixelAt(*middle, x, y, packRGBA(0, 255, 0, 255));
  }
  addFrame(doc, cloneImage(middle));
  addFrame(doc, makeImage(8, 8, 32, packRGBA(0, 200, 200, 255)));
  doc.previewEnd = 2;
  doc.currentFrame = 1;

  drawPreview(t.program, Animation::Hold);
  EXPECT_EQ(at(0, 0), kGrey);
  // The menu command both toggles onion skin and redraws. The frame before (yellow) and the frame
  // after (cyan) show tinted through the current frame's clear left half, while its opaque right
  // half is drawn as is. A second toggle removes them and unchecks the menu item.
  runMenuCommand(t.program, menu::kOnionSkin);
  const Colour onion = at(0, 0);
  EXPECT_GT(redOf(onion), redOf(kGrey));    // the frame before, tinted red
  EXPECT_GT(blueOf(onion), blueOf(kGrey));  // the frame after, tinted blue, over it
  EXPECT_EQ(at(5, 0), packRGB(0, 255, 0));  // the current frame's own pixels are untouched
  runMenuCommand(t.program, menu::kOnionSkin);
  EXPECT_EQ(at(0, 0), kGrey);
  EXPECT_EQ(t.ui.menuChecked[menu::kOnionSkin], false);
}

}  // namespace
}  // namespace tessaly::testing
