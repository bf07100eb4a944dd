#include "sheet/export_picture.h"

#include <gtest/gtest.h>

#include "files/decode_budget.h"
#include "support/test_support.h"

namespace tessaly {
namespace {

using testing::makeImage;
using testing::pixelAt;

// A 4 x 2 sheet of two 2 x 2 frames, red then blue, without shadows.
Document twoFrameSheet() {
  Document doc;
  doc.frames.resize(2);
  doc.frames[0].image = makeImage(2, 2, 32, packRGBA(255, 0, 0, 255));
  doc.frames[1].image = makeImage(2, 2, 32, packRGBA(0, 0, 255, 255));
  doc.frames[1].x = 2;
  doc.frameCount = 2;
  doc.sheetWidth = 4;
  doc.sheetHeight = 2;
  doc.sheetAlpha = 255;
  return doc;
}

TEST(ExportPicture, WholeCroppedOrResizedAsTheModeAsks) {
  Document doc = twoFrameSheet();
  ExportPicture whole = exportPicture(doc);
  ASSERT_TRUE(whole.image);
  EXPECT_EQ(whole.image->width, 4);
  EXPECT_EQ(pixelAt(*whole.image, 3, 1), packRGBA(0, 0, 255, 255));

  doc.exportMode = ExportMode::Crop;
  doc.exportX = 1;
  doc.exportY = 0;
  doc.exportW = 2;
  doc.exportH = 3;
  const ExportPicture cropped = exportPicture(doc);
  ASSERT_TRUE(cropped.image);
  EXPECT_FALSE(cropped.cropFailed);
  EXPECT_EQ(cropped.image->width, 2);
  EXPECT_EQ(pixelAt(*cropped.image, 0, 0), packRGBA(255, 0, 0, 255));
  EXPECT_EQ(pixelAt(*cropped.image, 1, 0), packRGBA(0, 0, 255, 255));
  EXPECT_EQ(pixelAt(*cropped.image, 0, 2), 0u);  // outside the sheet: transparent

  doc.exportMode = ExportMode::Resize;
  doc.exportW = 8;
  doc.exportH = 4;
  const ExportPicture resized = exportPicture(doc);
  ASSERT_TRUE(resized.image);
  EXPECT_FALSE(resized.resizeFailed);
  EXPECT_EQ(resized.image->width, 8);
  EXPECT_EQ(resized.image->height, 4);
}

TEST(ExportPicture, APixelArtModeScalesTheWholeSheetIntoExactBlocks) {
  Document doc = twoFrameSheet();
  doc.exportMode = ExportMode::ScaleX3;
  const ExportPicture scaled = exportPicture(doc);
  ASSERT_TRUE(scaled.image);
  EXPECT_EQ(scaled.image->width, 12);
  EXPECT_EQ(scaled.image->height, 6);
  EXPECT_EQ(pixelAt(*scaled.image, 5, 5), packRGBA(255, 0, 0, 255));
  EXPECT_EQ(pixelAt(*scaled.image, 6, 0), packRGBA(0, 0, 255, 255));

  // A sheet that would pass 32767 pixels a side cannot be scaled: nothing to write.
  doc.sheetWidth = 16384;
  doc.exportMode = ExportMode::ScaleX2;
  EXPECT_TRUE(exportPicture(doc).resizeFailed);
}

TEST(ExportPicture, AFailedCropKeepsTheWholeSheetAndAFailedResizeLeavesNoPicture) {
  Document doc = twoFrameSheet();
  doc.exportMode = ExportMode::Crop;
  doc.exportW = 0;  // no such crop
  doc.exportH = 2;
  const ExportPicture cropped = exportPicture(doc);
  EXPECT_TRUE(cropped.cropFailed);
  ASSERT_TRUE(cropped.image);
  EXPECT_EQ(cropped.image->width, 4);

  doc.exportMode = ExportMode::Resize;
  const ExportPicture resized = exportPicture(doc);
  EXPECT_TRUE(resized.resizeFailed);
  ASSERT_TRUE(resized.image);
  EXPECT_FALSE(resized.image->hasPicture());

  doc.sheetWidth = 0;  // nothing to compose
  EXPECT_FALSE(exportPicture(doc).image);
}

// The largest picture an export makes is measured against the pixel limit before anything is
// composed: the sheet, or the resized or scaled one when larger.
TEST(ExportPicture, APicturePastThePixelLimitIsFoundFromTheNumbers) {
  const std::uint64_t before = decodedPixelLimit();
  setDecodedPixelLimit(20);
  const struct {
    ExportMode mode;
    int width, height;  // the export size fields
    const char* refusal;
  } cases[] = {
      {ExportMode::Whole, 9, 9, ""},
      {ExportMode::Crop, 4, 5, ""},
      {ExportMode::Crop, 9, 9,  // a crop reaching past the sheet is filled, as large as asked
       "the exported sheet would be 9x9 pixels, more than the limit of 20"},
      {ExportMode::Resize, 5, 4, ""},
      {ExportMode::Resize, 7, 3,
       "the exported sheet would be 7x3 pixels, more than the limit of 20"},
      {ExportMode::ScaleX2, 1, 1,
       "the exported sheet would be 8x4 pixels, more than the limit of 20"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.mode));
    Document doc = twoFrameSheet();
    doc.exportMode = c.mode;
    doc.exportW = std::int16_t(c.width);
    doc.exportH = std::int16_t(c.height);
    const std::string refusal = exportPastPixelLimit(doc);
    EXPECT_EQ(refusal.substr(0, std::string(c.refusal).size()), c.refusal);
    EXPECT_EQ(refusal.empty(), *c.refusal == '\0');
  }
  setDecodedPixelLimit(7);
  EXPECT_EQ(exportPastPixelLimit(twoFrameSheet()),
            "the sheet would be 4x2 pixels, more than the limit of 7 pixels (--max-pixels)");
  setDecodedPixelLimit(before);
}

}  // namespace
}  // namespace tessaly
