#include "app/document_reset.h"

#include <gtest/gtest.h>

#include <optional>

#include "app/ids.h"
#include "support/test_support.h"

namespace tessaly {
namespace {

using testing::TestProgram;

TEST(Narrow, KeepsTheLowBitsThatFit) {
  EXPECT_EQ(narrow<std::int16_t>(40000), -25536);
  EXPECT_EQ(narrow<std::uint8_t>(-1), 255);
  EXPECT_EQ(narrow<std::uint8_t>(300), 44);
  EXPECT_EQ(narrow<std::int16_t>(-32768), -32768);
  EXPECT_EQ(narrow<std::int16_t>(70000), 4464);
  EXPECT_EQ(narrow<std::int32_t>(0x1'0000'0005LL), 5);
}

TEST(Document, StartUpState) {
  TestProgram t;
  const Document& doc = t.doc;
  EXPECT_EQ(doc.frameCount, 0);
  EXPECT_EQ(doc.frames.length(), 1u);
  EXPECT_EQ(doc.previewStart, 0);
  EXPECT_EQ(doc.previewEnd, 15);
  EXPECT_EQ(doc.previewDelay, 30);
  EXPECT_EQ(doc.shadowOn, 0);
  EXPECT_EQ(doc.exportMode, ExportMode::Whole);
  EXPECT_EQ(doc.exportX, 0);
  EXPECT_EQ(doc.exportY, 0);
  EXPECT_EQ(doc.sheetWidth, 256);
  EXPECT_EQ(doc.frameW, 64);
  EXPECT_EQ(doc.gridColour, 120u);
  EXPECT_TRUE(t.ui.messages.empty()) << "the default shadow loads from data/";
  EXPECT_TRUE(imageExists(doc.shadowSource));
  EXPECT_EQ(doc.shadowSourceW, widthOf(doc.shadowSource));
  EXPECT_TRUE(imageExists(doc.crossImage));
  EXPECT_EQ(t.ui.controlValue(control::kPreviewEnd), 15);
  EXPECT_EQ(t.ui.controlValue(control::kFrameW), 64);
}

TEST(Document, ResetKeepsViewStateAndReleasesFrames) {
  TestProgram t;
  Document& doc = t.doc;
  doc.frames.resize(3);
  doc.frames[0].image = testing::makeImage(2, 2, 32, 0);
  doc.frameCount = 2;
  doc.shadowOn = 1;
  doc.showGrid = 1;
  doc.previewDelay = 7;
  doc.exportMode = ExportMode::Resize;
  doc.currentFrame = 10;
  doc.sheets.add().name = "a.png";

  resetDocument(t.program);

  EXPECT_EQ(doc.frameCount, 0);
  EXPECT_EQ(doc.frames.length(), 1u);
  EXPECT_FALSE(imageExists(doc.frames[0].image));
  EXPECT_TRUE(doc.sheets.empty());
  EXPECT_EQ(doc.shadowOn, 1);
  EXPECT_EQ(doc.showGrid, 1);
  EXPECT_EQ(doc.previewDelay, 7);
  EXPECT_EQ(doc.exportMode, ExportMode::Resize);
  EXPECT_EQ(doc.currentFrame, 10);
  EXPECT_FALSE(doc.namesFrame(10));
  EXPECT_EQ(doc.frameImage(10), nullptr);
}

TEST(Document, MissingDefaultShadowIsReportedWithItsPath) {
  testing::TempDir dir;
  std::optional<TestProgram> started;
  {
    testing::WorkingDirectory inside(dir.path());
    started.emplace();
  }
  TestProgram& t = *started;
  ASSERT_EQ(t.ui.messages.size(), 1u);
  EXPECT_EQ(t.ui.messages[0].title, "Error");
  EXPECT_EQ(t.ui.messages[0].text,
            "Unable to load the shadow (" + dir.path().string() + "/data/shado1.png)");
  EXPECT_FALSE(imageExists(t.doc.shadowSource));
  EXPECT_FALSE(imageExists(t.doc.crossImage));
}

TEST(SourceSheetList, AddsAfterTheCurrentEntry) {
  SourceSheetList list;
  EXPECT_EQ(list.currentIndex(), -1);
  list.add().name = "a";
  list.add().name = "b";
  list.setCurrentIndex(0);
  list.add().name = "c";
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].name, "a");
  EXPECT_EQ(list[1].name, "c");
  EXPECT_EQ(list[2].name, "b");
  EXPECT_EQ(list.currentIndex(), 1);
}

}  // namespace
}  // namespace tessaly
