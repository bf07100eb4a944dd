#include "sheet/sheet_layout.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace tessaly {
namespace {

using testing::makeImage;

TEST(SheetLayout, TheOtherCountIsTheRoundedQuotient) {
  const struct {
    std::int32_t frames;
    std::uint8_t divisor;
    std::uint8_t quotient;
  } cases[] = {
      {10, 4, 3},    // 2.5 rounds away from zero
      {9, 4, 2},     // 2.25
      {0, 4, 0},     // no frames
      {7, 0, 0},     // no divisor: 0, not infinity
      {600, 1, 88},  // low 8 bits of 600
      {-5, 2, 253},  // -2.5 rounds to -3, kept modulo 256
  };
  for (const auto& c : cases) {
    EXPECT_EQ(roundedLayoutQuotient(c.frames, c.divisor), c.quotient)
        << c.frames << " / " << int(c.divisor);
  }
  Document doc;
  doc.frameCount = 10;
  setFramesPerLine(doc, 4);
  EXPECT_EQ(doc.lineCount, 3);
  setLineCount(doc, 5);
  EXPECT_EQ(doc.framesPerLine, 2);
  doc.lineCount = 0;  // counts as one line
  fitFramesPerLineToLines(doc);
  EXPECT_EQ(doc.framesPerLine, 10);
}

TEST(SheetLayout, FramesGoLineByLineAtTheirOwnSizesAndFrameZeroSizesTheSheet) {
  Document doc;
  doc.frames.resize(4);
  doc.frames[0].image = makeImage(16, 8, 32, 0);
  doc.frames[1].image = makeImage(10, 20, 32, 0);
  doc.frames[2].image = makeImage(16, 8, 32, 0);
  doc.frameCount = 3;
  doc.framesPerLine = 2;
  ASSERT_TRUE(layOutFrames(doc));
  EXPECT_EQ(doc.frames[1].x, 10);  // column 1 times its own width
  EXPECT_EQ(doc.frames[2].x, 0);
  EXPECT_EQ(doc.frames[2].y, 8);
  EXPECT_EQ(doc.sheetWidth, 32);
  EXPECT_EQ(doc.sheetHeight, 16);

  doc.framesPerLine = 0;  // one column rather than a division by zero
  ASSERT_TRUE(layOutFrames(doc));
  EXPECT_EQ(doc.frames[2].y, 16);
  EXPECT_EQ(doc.sheetWidth, 16);
  EXPECT_EQ(doc.sheetHeight, 24);
}

TEST(SheetLayout, ATableOfOneEntryIsLeftAsItIs) {
  Document doc;
  doc.frames[0].image = makeImage(16, 8, 32, 0);
  doc.frames[0].x = 5;
  doc.frameCount = 1;
  doc.sheetWidth = 99;
  EXPECT_FALSE(layOutFrames(doc));
  EXPECT_EQ(doc.frames[0].x, 5);
  EXPECT_EQ(doc.sheetWidth, 99);
}

}  // namespace
}  // namespace tessaly
