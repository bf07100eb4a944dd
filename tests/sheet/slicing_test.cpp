#include "sheet/slicing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "support/test_support.h"

namespace tessaly {
namespace {

using testing::makeImage;
using testing::pixelAt;
using testing::setPixelAt;

// The slicing works on a document alone.
struct OneDocument {
  OneDocument() { resetDocumentFields(doc); }
  Document doc;
};

// A sheet whose every pixel differs, with all kinds of alpha (0 among them) in a 32-bit one.
ImageHandle noisySheet(int width, int height, int depth) {
  ImageHandle sheet = makeImage(width, height, depth, 0);
  std::mt19937 random(7);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      setPixelAt(*sheet, x, y, random());
  }
  return sheet;
}

// Every frame holds exactly its cell: colours and alpha where the sheet's alpha is above 0,
// transparent black where it is 0, alpha 255 from a 24-bit sheet.
void expectFramesAreCells(const Document& doc, const Image& sheet) {
  for (std::int32_t i = 0; i < doc.frameCount; ++i) {
    const FrameEntry& frame = doc.frames[static_cast<std::size_t>(i)];
    ASSERT_TRUE(imageExists(frame.image));
    ASSERT_EQ(frame.image->depth, 32);
    ASSERT_EQ(widthOf(frame.image), doc.frameW);
    ASSERT_EQ(heightOf(frame.image), doc.frameH);
    for (int y = 0; y < doc.frameH; ++y) {
      for (int x = 0; x < doc.frameW; ++x) {
        const Colour source = pixelAt(sheet, frame.x + x, frame.y + y);
        const Colour expected = alphaOf(source) == 0 ? 0 : source;
        ASSERT_EQ(pixelAt(*frame.image, x, y), expected)
            << "frame " << i << " at " << x << "," << y;
      }
    }
  }
}

TEST(Slicing, WholeCellsLineByLineWithThePreviewRangeOverThem) {
  struct Case {
    int sheetW, sheetH, frameW, frameH;
    int columns, frames;
  };
  const Case cases[] = {
      {256, 128, 64, 64, 4, 8},  // two full lines
      {200, 100, 64, 64, 3, 3},  // partial cells on the right and bottom belong to no frame
      {50, 50, 64, 64, 0, 0},    // smaller than one cell
      {128, 32, 32, 16, 4, 8},  {64, 64, 0, 64, 0, 0},  // a frame size below 1 has no cells
      {64, 64, 64, -8, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.sheetW << "x" << c.sheetH << " at " << c.frameW << "x" << c.frameH);
    OneDocument t;
    t.doc.frameW = static_cast<std::int16_t>(c.frameW);
    t.doc.frameH = static_cast<std::int16_t>(c.frameH);
    const ImageHandle sheet = noisySheet(c.sheetW, c.sheetH, 32);
    sliceSheet(t.doc, sheet.get());

    EXPECT_EQ(t.doc.frameCount, c.frames);
    EXPECT_EQ(t.doc.frames.length(), std::size_t(c.frames == 0 ? 1 : c.frames));
    for (int i = 0; i < c.frames; ++i) {
      EXPECT_EQ(t.doc.frames[std::size_t(i)].x, (i % c.columns) * c.frameW) << i;
      EXPECT_EQ(t.doc.frames[std::size_t(i)].y, (i / c.columns) * c.frameH) << i;
    }
    EXPECT_EQ(t.doc.previewStart, 0);
    EXPECT_EQ(t.doc.previewEnd, std::max(c.frames - 1, 0));
    expectFramesAreCells(t.doc, *sheet);
  }
}

TEST(Slicing, TransparentPixelsLoseTheirColourAndOthersKeepTheirAlpha) {
  OneDocument t;
  t.doc.frameW = 2;
  t.doc.frameH = 1;
  const ImageHandle sheet = makeImage(2, 1, 32, 0);
  setPixelAt(*sheet, 0, 0, packRGBA(10, 20, 30, 0));
  setPixelAt(*sheet, 1, 0, packRGBA(10, 20, 30, 77));
  sliceSheet(t.doc, sheet.get());

  ASSERT_EQ(t.doc.frameCount, 1);
  EXPECT_EQ(pixelAt(*t.doc.frames[0].image, 0, 0), packRGBA(0, 0, 0, 0));
  EXPECT_EQ(pixelAt(*t.doc.frames[0].image, 1, 0), packRGBA(10, 20, 30, 77));
}

TEST(Slicing, CellsOfAFullColourSheetAreOpaqueCopies) {
  OneDocument t;
  t.doc.frameW = 16;
  t.doc.frameH = 8;
  const ImageHandle sheet = noisySheet(40, 20, 24);
  sliceSheet(t.doc, sheet.get());
  ASSERT_EQ(t.doc.frameCount, 4);
  expectFramesAreCells(t.doc, *sheet);  // a 24-bit pixel reads alpha 255
}

TEST(Slicing, MissingSheetGivesNoFramesAndAnEmptyPreviewRange) {
  OneDocument t;
  sliceSheet(t.doc, nullptr);
  EXPECT_EQ(t.doc.frameCount, 0);
  EXPECT_EQ(t.doc.frames.length(), 1u);
  EXPECT_EQ(t.doc.previewStart, 0);
  EXPECT_EQ(t.doc.previewEnd, 0) << "never below the first frame";
}

TEST(Slicing, TinyCellsStopAtTheCellLimit) {
  OneDocument t;
  t.doc.frameW = 1;
  t.doc.frameH = 1;
  const ImageHandle sheet = makeImage(257, 256, 24, packRGB(1, 2, 3));
  sliceSheet(t.doc, sheet.get());

  ASSERT_EQ(t.doc.frameCount, kMaxSliceCells);
  EXPECT_EQ(t.doc.frames.length(), std::size_t(kMaxSliceCells));
  // 257 * 255 = 65535: the last frame made opens line 255.
  const FrameEntry& last = t.doc.frames[std::size_t(kMaxSliceCells - 1)];
  EXPECT_EQ(last.x, 0);
  EXPECT_EQ(last.y, 255);
  EXPECT_EQ(pixelAt(*last.image, 0, 0), packRGBA(1, 2, 3, 255));
  EXPECT_EQ(t.doc.previewEnd, narrow<std::int16_t>(kMaxSliceCells - 1));
}

// Two listed sheets of different sizes, "a.png" 256 x 128 (current after slicing) and
// "b.png" 128 x 64, so the frame count tells which one was sliced.
struct ListedSheets : ::testing::Test {
  void SetUp() override {
    SourceSheet& a = t.doc.sheets.add();
    a.name = "a.png";
    a.image = noisySheet(256, 128, 32);
    SourceSheet& b = t.doc.sheets.add();
    b.name = "b.png";
    b.image = noisySheet(128, 64, 32);
    t.doc.sheets.setCurrentIndex(0);
    sliceSheet(t.doc, t.doc.sheets[0].image.get());
    t.doc.currentFrame = 6;
  }
  OneDocument t;
  ImageHandle argument = noisySheet(64, 64, 32);
};

TEST_F(ListedSheets, WiderFramesKeepThePreviewRangeAndCurrentFrame) {
  ASSERT_EQ(t.doc.frameCount, 8);
  t.doc.frameW = 128;
  resliceSheet(t.doc, "a.png", argument.get());

  ASSERT_EQ(t.doc.frameCount, 4);
  EXPECT_EQ(t.doc.frames.length(), 4u);
  const std::pair<int, int> positions[] = {{0, 0}, {128, 0}, {0, 64}, {128, 64}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(t.doc.frames[i].x, positions[i].first) << i;
    EXPECT_EQ(t.doc.frames[i].y, positions[i].second) << i;
  }
  EXPECT_EQ(t.doc.previewStart, 0);
  EXPECT_EQ(t.doc.previewEnd, 7);
  EXPECT_EQ(t.doc.currentFrame, 6);
  EXPECT_FALSE(t.doc.namesFrame(6));
  expectFramesAreCells(t.doc, *t.doc.sheets[0].image);
}

TEST_F(ListedSheets, SheetFoundByExactFileNameBecomesCurrent) {
  struct Case {
    const char* sheetName;
    int frames;
    int current;
  };
  const Case cases[] = {
      {"b.png", 2, 1}, {"C:\\art\\b.png", 2, 1}, {"/home/art/a.png", 8, 0},
      {"B.png", 1, 1},  // case-sensitive: no match, the argument is sliced, last entry current
      {"", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheetName);
    t.doc.sheets.setCurrentIndex(0);
    resliceSheet(t.doc, c.sheetName, argument.get());
    EXPECT_EQ(t.doc.frameCount, c.frames);
    EXPECT_EQ(t.doc.sheets.currentIndex(), c.current);
  }
}

}  // namespace
}  // namespace tessaly
