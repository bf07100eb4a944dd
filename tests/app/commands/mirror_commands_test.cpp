/*
 * These tests check mirrorImage against a pixel-by-pixel reference built on DrawingContext. The
 * two must agree on random images, including the colour left under fully transparent pixels. They
 * also test mirrorFrame and mirrorSelectedFrames on a TestProgram whose 2 x 1 frames show their
 * name on the right once mirrored. That covers frames without an image, out-of-range and reversed
 * preview ranges, the spare entry of a series, and sheet-canvas redraw counts. The last test
 * mirrors a range once in a single call and once frame by frame, and requires the canvases,
 * animation state and shadow to come out the same.
 */
#include "app/commands/mirror_commands.h"
#include "sheet/mirror_image.h"

#include <gtest/gtest.h>

#include <random>

#include "app/ids.h"
#include "support/test_support.h"

namespace tessaly {
namespace {

using testing::makeImage;
using testing::pixelAt;
using testing::setPixelAt;
using testing::TestProgram;

// The mirror spelled out with the drawing context: read every pixel, clear the alpha, then write
// each non-zero colour in Blend mode at its mirrored place, walking each row from the right.
void mirrorThroughDrawingContext(Image& image) {
  const int w = image.width;
  const int h = image.height;
  std::vector<Colour> held(std::size_t(w) * std::size_t(h));
  DrawingContext context;
  ASSERT_TRUE(context.beginDrawing(&image));
  context.setDrawMode(DrawMode::Blend);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Colour c = context.readPixel(x, y);
      // Each pixel is repacked from its four channels before it is held.
      held[std::size_t(y) * w + x] = packRGBA(redOf(c), greenOf(c), blueOf(c), alphaOf(c));
    }
  }
  context.endDrawing();

  ASSERT_TRUE(context.beginDrawing(&image));
  context.setDrawMode(DrawMode::AlphaOnly);
  // AlphaOnly mode with a zero box clears alpha across the whole image before any write.
  context.drawBox(0, 0, w, h, packRGBA(0, 0, 0, 0));
  context.setDrawMode(DrawMode::Blend);
  for (int y = 0; y < h; ++y) {
    for (int x = w - 1; x >= 0; --x) {
      const Colour c = held[std::size_t(y) * w + x];
      // Zero pixels are skipped, so their mirrored places keep the colour the alpha clear left
      // behind.
      if (c != 0) context.writePixel(w - 1 - x, y, c);
    }
  }
  context.endDrawing();
}

// Random colours where about a third of the pixels are fully transparent (some of them with
// colour left in, some all zero) and a few are opaque.
ImageHandle randomImage(std::mt19937& random, int width, int height, int depth) {
  ImageHandle image = makeImage(width, height, depth, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Colour c = random();
      // Case 0 drops the alpha byte and keeps the colour, case 1 zeroes the pixel, case 2 sets
      // full alpha, and cases 3 to 5 keep the random value.
      switch (random() % 6) {
        case 0:
          c &= 0x00FFFFFFu;
          break;
        case 1:
          c = 0;
          break;
        case 2:
          c |= 0xFF000000u;
          break;
        default:
          break;
      }
      setPixelAt(*image, x, y, c);
    }
  }
  return image;
}

TEST(Mirror, ExampleRowKeepsTheOldColourUnderATransparentPixel) {
  // The pixel at index 2 is all zero, so nothing is written to index 0, which keeps its red with
  // alpha 0. Index 2 gets the opaque red, and the half-transparent green at index 1 maps onto
  // itself.
  ImageHandle image = makeImage(3, 1, 32, 0);
  setPixelAt(*image, 0, 0, packRGBA(255, 0, 0, 255));
  setPixelAt(*image, 1, 0, packRGBA(0, 255, 0, 128));
  setPixelAt(*image, 2, 0, packRGBA(0, 0, 0, 0));
  mirrorImage(*image);
  EXPECT_EQ(pixelAt(*image, 0, 0), packRGBA(255, 0, 0, 0));
  EXPECT_EQ(pixelAt(*image, 1, 0), packRGBA(0, 255, 0, 128));
  EXPECT_EQ(pixelAt(*image, 2, 0), packRGBA(255, 0, 0, 255));
}

TEST(Mirror, MatchesTheDrawingContextVersionOnRandomImages) {
  // A fixed seed makes every trial repeatable.
  std::mt19937 random(2024);
  for (int trial = 0; trial < 200; ++trial) {
    const int width = 1 + int(random() % 17);
    const int height = 1 + int(random() % 5);
    ImageHandle fast = randomImage(random, width, height, 32);
    ImageHandle literal = cloneImage(fast);
    mirrorImage(*fast);
    mirrorThroughDrawingContext(*literal);
    // Whole pixel buffers are compared, including the colour under transparent pixels.
    ASSERT_EQ(fast->pixels, literal->pixels) << width << "x" << height << ", trial " << trial;
  }
}

TEST(Mirror, TwiceGivesBackEveryVisiblePixel) {
  std::mt19937 random(5);
  const ImageHandle original = randomImage(random, 9, 4, 32);
  ImageHandle image = cloneImage(original);
  mirrorImage(*image);
  mirrorImage(*image);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 9; ++x) {
      const Colour before = pixelAt(*original, x, y);
      const Colour after = pixelAt(*image, x, y);
      // Only pixels with alpha are restored exactly; a transparent pixel only has to stay
      // transparent.
      if (alphaOf(before) > 0) {
        EXPECT_EQ(after, before) << x << "," << y;
      } else {
        EXPECT_EQ(alphaOf(after), 0u) << x << "," << y;
      }
    }
  }
}

TEST(Mirror, FullColourImagesAndSinglePixelsMirrorAsAWhole) {
  std::mt19937 random(11);
  for (int width : {1, 2, 5, 6}) {
    // At depth 24 every pixel moves to its mirrored place, with no skipping of transparent ones.
    const ImageHandle original = randomImage(random, width, 3, 24);
    ImageHandle image = cloneImage(original);
    mirrorImage(*image);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < width; ++x) {
        EXPECT_EQ(pixelAt(*image, width - 1 - x, y), pixelAt(*original, x, y)) << width;
      }
    }
  }
  // A single transparent pixel keeps its colour.
  ImageHandle single = makeImage(1, 1, 32, packRGBA(1, 2, 3, 0));
  mirrorImage(*single);
  EXPECT_EQ(pixelAt(*single, 0, 0), packRGBA(1, 2, 3, 0));
}

// Frames 0 .. count-1, each 2 x 1 with a left pixel that names it and a blue right pixel, so a
// mirrored frame shows its name on the right.
struct MirrorFrames : TestProgram {
  MirrorFrames(int count, bool spareEntry) {
    doc.frameCount = count;
    doc.frames.resize(std::size_t(count + (spareEntry ? 1 : 0)));
    for (int i = 0; i < count; ++i) {
      ImageHandle image = makeImage(2, 1, 32, packRGBA(0, 0, 255, 255));
      // The left pixel's red is i + 1, so after a mirror the right pixel equals it.
      setPixelAt(*image, 0, 0, packRGBA(std::uint32_t(i + 1), 0, 0, 255));
      doc.frames[std::size_t(i)].image = std::move(image);
    }
  }
  std::vector<bool> mirrored() const {
    std::vector<bool> result;
    for (std::int32_t i = 0; i < doc.frameCount; ++i) {
      const Image* image = doc.frameImage(i);
      result.push_back(image != nullptr &&
                       pixelAt(*image, 1, 0) == packRGBA(std::uint32_t(i + 1), 0, 0, 255));
    }
    return result;
  }
  int sheetRedraws() { return ui.canvasUpdates[control::kSheetCanvas]; }
};

TEST(Mirror, CurrentFrameIsMirroredAndTheViewsRedrawn) {
  // A single mirror of the current frame redraws the sheet canvas exactly once.
  MirrorFrames f(3, false);
  f.doc.currentFrame = 1;
  const int redraws = f.sheetRedraws();
  mirrorFrame(f.program);
  EXPECT_EQ(f.mirrored(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(f.sheetRedraws(), redraws + 1);
}

TEST(Mirror, NothingToMirrorMeansNoRedraw) {
  MirrorFrames f(3, true);
  // Index 1 has no image, 3 is the spare entry, and 7 and -1 name no frame, so none of them
  // mirrors or redraws anything.
  f.doc.frames[1].image.reset();
  const int redraws = f.sheetRedraws();
  for (std::int32_t current : {1, 3, 7, -1}) {
    f.doc.currentFrame = current;
    mirrorFrame(f.program);
  }
  EXPECT_EQ(f.sheetRedraws(), redraws);
  EXPECT_EQ(f.mirrored(), (std::vector<bool>{false, false, false}));
}

TEST(Mirror, SelectedRangeMirrorsEachFrameOnceAndKeepsTheCurrentFrame) {
  MirrorFrames f(6, false);
  f.doc.previewStart = 2;
  f.doc.previewEnd = 4;
  f.doc.currentFrame = 5;
  const int redraws = f.sheetRedraws();
  mirrorSelectedFrames(f.program);
  EXPECT_EQ(f.mirrored(), (std::vector<bool>{false, false, true, true, true, false}));
  EXPECT_EQ(f.doc.currentFrame, 5);
  EXPECT_GT(f.sheetRedraws(), redraws);

  const int afterRange = f.sheetRedraws();
  f.doc.previewStart = 4;
  f.doc.previewEnd = 3;
  // A start after the end mirrors nothing and does not redraw.
  mirrorSelectedFrames(f.program);
  EXPECT_EQ(f.sheetRedraws(), afterRange);
}

TEST(Mirror, RangePastTheFramesOfASeriesStopsAtTheLastFrame) {
  MirrorFrames f(8, true);
  // The spare entry at index 8 holds a black image that the range must leave untouched.
  f.doc.frames[8].image = makeImage(2, 1, 32, packRGBA(0, 0, 0, 255));  // spare entry: no frame
  f.doc.previewStart = 0;
  // The end 15 is past the last frame, so only indices 0 to 7 are mirrored.
  f.doc.previewEnd = 15;
  const int redraws = f.sheetRedraws();
  mirrorSelectedFrames(f.program);
  EXPECT_EQ(f.mirrored(), std::vector<bool>(8, true));
  EXPECT_EQ(pixelAt(*f.doc.frames[8].image, 1, 0), packRGBA(0, 0, 0, 255));
  EXPECT_GT(f.sheetRedraws(), redraws);
  EXPECT_EQ(f.doc.currentFrame, 0);
}

// The range is mirrored with one sheet-view redraw at its end instead of one per frame; both
// canvases, the animation state and the scaled shadow must end exactly as with a full redraw of
// both views after every frame, also while the animation plays.
TEST(Mirror, SelectedRangeEndsAsAFullRedrawAfterEveryFrame) {
  for (const bool playing : {false, true}) {
    std::mt19937 random(7);
    MirrorFrames literal(6, false);
    MirrorFrames fast(6, false);
    for (MirrorFrames* f : {&literal, &fast}) {
      for (int i = 0; i < 6; ++i) {
        f->doc.frames[std::size_t(i)].image = randomImage(random, 40, 30, 32);
        f->doc.frames[std::size_t(i)].x = std::int16_t(i * 40);
      }
      // Reseeding gives the second fixture the same six random images as the first.
      random.seed(7);
      f->doc.sheetWidth = 20;  // the preview keeps pixels outside the sheet area
      f->doc.sheetHeight = 20;
      f->doc.shadowOn = 1;
      f->doc.shadowSize = 50;
      f->doc.playing = playing ? 1 : 0;
      f->doc.previewDelay = 1;
      f->doc.previewStart = 1;
      f->doc.previewEnd = 4;
      f->doc.currentFrame = 5;
    }
    // The reference path mirrors each frame of the range in turn as the current frame, then
    // restores current frame 5.
    for (std::int32_t i = 1; i <= 4; ++i) {
      literal.doc.currentFrame = i;
      mirrorFrame(literal.program);
    }
    literal.doc.currentFrame = 5;
    mirrorSelectedFrames(fast.program);

    EXPECT_EQ(fast.program.sheetCanvas.rgb, literal.program.sheetCanvas.rgb) << playing;
    EXPECT_EQ(fast.program.previewCanvas.rgb, literal.program.previewCanvas.rgb) << playing;
    EXPECT_EQ(fast.doc.previewCountdown, literal.doc.previewCountdown);
    EXPECT_EQ(fast.doc.currentFrame, literal.doc.currentFrame);
    EXPECT_EQ(fast.ui.controlValue(control::kCurrentFrame),
              literal.ui.controlValue(control::kCurrentFrame));
    ASSERT_TRUE(imageExists(fast.doc.shadowScaled));
    EXPECT_EQ(fast.doc.shadowScaled->pixels, literal.doc.shadowScaled->pixels);
    for (std::int32_t i = 0; i < 6; ++i) {
      EXPECT_EQ(fast.doc.frameImage(i)->pixels, literal.doc.frameImage(i)->pixels) << i;
    }
  }
}

}  // namespace
}  // namespace tessaly
