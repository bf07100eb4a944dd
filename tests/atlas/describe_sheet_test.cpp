#include "atlas/describe_sheet.h"

#include "atlas/atlas_format.h"

#include <gtest/gtest.h>

#include <utility>

#include "model/document.h"
#include "support/strict_json.h"
#include "support/test_support.h"

namespace tessaly {
namespace {

using tessaly::testing::JsonValue;
using tessaly::testing::makeImage;
using tessaly::testing::StrictJsonReader;

// Frames of 16 x 8 at 2 per line, as a relayout places them.
Document documentWithFrames(int count) {
  Document doc;
  doc.frameCount = count;
  doc.frames.resize(std::size_t(count));
  for (int i = 0; i < count; ++i) {
    doc.frames[std::size_t(i)].image = makeImage(16, 8, 32, packRGBA(1, 2, 3, 255));
    doc.frames[std::size_t(i)].x = std::int16_t(i % 2 * 16);
    doc.frames[std::size_t(i)].y = std::int16_t(i / 2 * 8);
  }
  doc.sheetWidth = 32;
  doc.sheetHeight = std::int16_t((count + 1) / 2 * 8);
  doc.previewStart = 0;
  doc.previewEnd = std::int16_t(count - 1);
  return doc;
}

TEST(DescribeSheet, PivotAndHitboxAreRelativeToTheFrameAsThePreviewDrawsIt) {
  Document doc = documentWithFrames(2);
  // The preview draws the frame at (sheetX, sheetY); centre and box are canvas pixels.
  doc.sheetX = 2;
  doc.sheetY = 1;
  doc.sheetWidth = 40;
  doc.sheetHeight = 20;
  doc.centreX = 10;  // 8 into the frame of 16
  doc.centreY = 7;   // 6 into the frame of 8
  doc.bboxX0 = 12;   // a box dragged up and left: width -6, height -4
  doc.bboxY0 = 6;
  doc.bboxX1 = -6;
  doc.bboxY1 = -4;

  const Atlas atlas = describeSheet(doc, "walk");
  ASSERT_EQ(atlas.pages[0].frames.size(), 2u);
  const AtlasFrame& second = atlas.pages[0].frames[1];
  EXPECT_EQ(second.name, "frame_0001.png");
  EXPECT_EQ(second.frame, (AtlasRect{18, 1, 16, 8}));
  EXPECT_FALSE(second.trimmed);
  EXPECT_EQ(second.spriteSourceSize, (AtlasRect{0, 0, 16, 8}));
  EXPECT_DOUBLE_EQ(second.pivotX, 0.5);
  EXPECT_DOUBLE_EQ(second.pivotY, 0.75);
  EXPECT_EQ(second.hitbox, (AtlasRect{4, 1, 6, 4}));
  EXPECT_EQ(atlas.pages[0].width, 40);
  EXPECT_EQ(atlas.pages[0].height, 20);
}

TEST(DescribeSheet, EachFrameLastsThePreviewDelayPlusOneTickOfAMillisecond) {
  for (const auto& [delay, ms] : {std::pair{0, 1}, std::pair{41, 42}, std::pair{-5, 1}}) {
    Document doc = documentWithFrames(2);
    doc.previewDelay = std::int16_t(delay);
    const Atlas atlas = describeSheet(doc, "walk");
    EXPECT_EQ(atlas.pages[0].frames[1].durationMs, ms) << "delay " << delay;
    const auto json = StrictJsonReader::read(
        atlasDataFiles(atlas, AtlasFormat::JsonHash, "walk.json", {"walk.png"}).files[0].text);
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ((*json)["frames"]["frame_0001.png"]["duration"].number(), ms);
  }
}

TEST(DescribeSheet, FramesCutByTheImageEdgeAreTrimmedAndFramesOutsideAreLeftOut) {
  Document doc = documentWithFrames(4);
  doc.sheetX = -4;              // frames 0 and 2 lose 4 columns on the left
  doc.frames[3].x = 100;        // frame 3 lies past the right edge
  doc.frames[1].image.reset();  // a frame whose file did not load
  doc.previewStart = 0;
  doc.previewEnd = 20;  // reaches past the frames, as after opening a series

  const Atlas atlas = describeSheet(doc, "s");
  ASSERT_EQ(atlas.pages[0].frames.size(), 2u);
  EXPECT_EQ(atlas.pages[0].frames[0].name, "frame_0000.png");
  EXPECT_EQ(atlas.pages[0].frames[0].frame, (AtlasRect{0, 0, 12, 8}));
  EXPECT_TRUE(atlas.pages[0].frames[0].trimmed);
  EXPECT_EQ(atlas.pages[0].frames[0].spriteSourceSize, (AtlasRect{4, 0, 12, 8}));
  EXPECT_EQ(atlas.pages[0].frames[0].sourceW, 16);
  EXPECT_EQ(atlas.pages[0].frames[1].name, "frame_0002.png");
  // The frames left are numbered anew; the animation runs over both.
  EXPECT_EQ(atlas.pages[0].frames[1].index, 1);
  EXPECT_EQ(atlas.animations, (std::vector<AtlasAnimation>{{"s", 0, 1}}));
}

TEST(DescribeSheet, CropShiftsAndResizeScalesIntoTheWrittenImage) {
  struct Case {
    std::uint8_t mode;
    int x, y, w, h;  // export rectangle or size
    AtlasRect frame1;
    AtlasRect hitbox;
    int width, height;
  };
  const Case cases[] = {
      {0, 256, 256, 256, 256, {16, 0, 16, 8}, {2, 2, 4, 4}, 32, 16},
      {1, 8, 4, 20, 10, {8, 0, 12, 4}, {2, 2, 4, 4}, 20, 10},   // frame 1 cut to 12 x 4
      {2, 0, 0, 64, 8, {32, 0, 32, 4}, {4, 1, 8, 2}, 64, 8},    // twice as wide, half as high
      {2, 0, 0, 45, 16, {23, 0, 22, 8}, {3, 2, 5, 4}, 45, 16},  // 32 -> 45: edges rounded
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mode));
    Document doc = documentWithFrames(4);
    doc.exportMode = ExportMode{c.mode};
    doc.exportX = std::int16_t(c.x);
    doc.exportY = std::int16_t(c.y);
    doc.exportW = std::int16_t(c.w);
    doc.exportH = std::int16_t(c.h);
    doc.bboxX0 = 2;
    doc.bboxY0 = 2;
    doc.bboxX1 = 4;
    doc.bboxY1 = 4;
    const Atlas atlas = describeSheet(doc, "s");
    EXPECT_EQ(atlas.pages[0].width, c.width);
    EXPECT_EQ(atlas.pages[0].height, c.height);
    ASSERT_GE(atlas.pages[0].frames.size(), 2u);
    EXPECT_EQ(atlas.pages[0].frames[1].frame, c.frame1);
    EXPECT_EQ(atlas.pages[0].frames[1].hitbox, c.hitbox);
  }
}

TEST(DescribeSheet, WritesTheJsonHashLayoutThatAStrictParserAccepts) {
  Document doc = documentWithFrames(3);
  doc.centreX = 4;
  doc.centreY = 2;
  doc.previewStart = 1;
  doc.previewEnd = 2;
  Atlas atlas = describeSheet(doc, "walk\tcycle");
  atlas.pages[0].image = "art/\"odd\"\\name.png";
  const std::string text = jsonAtlasText(atlas, false);

  const auto json = StrictJsonReader::read(text);
  ASSERT_TRUE(json.has_value()) << text;
  const JsonValue& frame = (*json)["frames"]["frame_0002.png"];
  EXPECT_EQ(frame["frame"]["x"].number(), 0);
  EXPECT_EQ(frame["frame"]["y"].number(), 8);
  EXPECT_EQ(frame["frame"]["w"].number(), 16);
  EXPECT_FALSE(frame["rotated"].boolean());
  EXPECT_FALSE(frame["trimmed"].boolean());
  EXPECT_EQ(frame["spriteSourceSize"]["h"].number(), 8);
  EXPECT_EQ(frame["sourceSize"]["w"].number(), 16);
  EXPECT_DOUBLE_EQ(frame["pivot"]["x"].number(), 0.25);
  EXPECT_DOUBLE_EQ(frame["pivot"]["y"].number(), 0.25);
  EXPECT_EQ(frame["hitbox"]["w"].number(), 0);
  const auto& walk = (*json)["animations"]["walk\tcycle"].array();
  ASSERT_EQ(walk.size(), 2u);
  EXPECT_EQ(walk[0].text(), "frame_0001.png");
  const JsonValue& meta = (*json)["meta"];
  EXPECT_EQ(meta["image"].text(), "art/\"odd\"\\name.png");
  EXPECT_EQ(meta["format"].text(), "RGBA8888");
  EXPECT_EQ(meta["scale"].text(), "1");
  EXPECT_EQ(meta["size"]["w"].number(), 32);
  EXPECT_EQ(meta["size"]["h"].number(), 16);
}

// The preview range is 16-bit; a sheet of more frames whose range ends at its last frame still
// animates over every one of them.
TEST(DescribeSheet, TheAnimationOfMoreThan32768FramesListsEveryFrame) {
  constexpr int kCount = 40000;
  Document doc;
  doc.frameCount = kCount;
  doc.frames.resize(std::size_t(kCount));
  const SharedImage pixel = makeImage(1, 1, 32, packRGBA(1, 2, 3, 255));
  for (int i = 0; i < kCount; ++i) {
    doc.frames[std::size_t(i)].image = pixel;
    doc.frames[std::size_t(i)].x = std::int16_t(i % 200);
    doc.frames[std::size_t(i)].y = std::int16_t(i / 200);
  }
  doc.sheetWidth = 200;
  doc.sheetHeight = 200;
  doc.previewStart = 0;
  doc.previewEnd = narrow<std::int16_t>(kCount - 1);
  const Atlas atlas = describeSheet(doc, "s");
  EXPECT_EQ(atlas.pages[0].frames.size(), std::size_t(kCount));
  EXPECT_EQ(atlas.animations, (std::vector<AtlasAnimation>{{"s", 0, kCount - 1}}));

  doc.previewEnd = 9;  // a range the user chose stays as it is
  EXPECT_EQ(describeSheet(doc, "s").animations, (std::vector<AtlasAnimation>{{"s", 0, 9}}));
}

// The JSON checks above mean something only if the reader refuses what a lenient parser takes.
TEST(StrictJsonReader, RefusesNearJson) {
  for (const char* text : {"{\"a\":1,}", "{'a':1}", "{\"a\":01}", "[1 2]", "{\"a\":1}{",
                           "{\"a\":\"tab\there\"}", "{\"a\":1,\"a\":2}", "{\"a\":.5}"}) {
    EXPECT_FALSE(StrictJsonReader::read(text).has_value()) << text;
  }
  EXPECT_TRUE(
      StrictJsonReader::read(" {\"a\": [1, -0.5e3, true, null, \"\\u0009\"]} ").has_value());
}

}  // namespace
}  // namespace tessaly
