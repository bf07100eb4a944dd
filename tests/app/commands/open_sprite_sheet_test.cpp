#include "app/commands/open_sprite_sheet.h"

#include <gtest/gtest.h>

#include "app/ids.h"
#include "support/test_support.h"

namespace tessaly {
namespace {

using testing::makeImage;
using testing::Message;
using testing::TempDir;
using testing::TestProgram;

const Message kWidthMessage{"Infos", "The width must be > 0 and < 2049"};
const Message kHeightMessage{"Infos", "The height must be > 0 and < 2049"};

TEST(SizeAnswer, ReadsSignBaseAndLeadingDigits) {
  struct Case {
    const char* text;
    std::int32_t value;
  };
  const Case cases[] = {
      {"48", 48},
      {"  \t48", 48},
      {"48px", 48},
      {"$40", 64},
      {"$fF", 255},
      {"%101", 5},
      {"%102", 2},
      {"+32", 32},
      {"-8", -8},
      {"-$10", -16},
      {"0", 0},
      {"abc", 0},
      {"", 0},
      {"$", 0},
      {"- 5", 0},
      {"4 8", 4},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      // Digit strings past 32 bits saturate instead of wrapping to a small value.
      {"4294967344", 2147483647},
      {"99999999999999999999999", 2147483647},
      {"-99999999999999999999999", -2147483647 - 1},
      {"$100000030", 2147483647},
  };
  for (const Case& c : cases)
    EXPECT_EQ(readSizeAnswer(c.text), c.value) << '"' << c.text << '"';
}

TEST(OpenSpriteSheet, SizeAnswersOutsideTheRangeShowTheMessageAndGive64) {
  struct Case {
    const char* answer;
    int side;
    bool message;
  };
  const Case cases[] = {
      {"48", 48, false},     {"$40", 64, false}, {"+32", 32, false}, {"1", 1, false},
      {"2048", 2048, false}, {"0", 64, true},    {"-8", 64, true},   {"abc", 64, true},
      {"2049", 64, true},    {"", 64, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    TestProgram t;
    t.ui.messages.clear();
    t.ui.textAnswers = {c.answer, c.answer};
    openSpriteSheet(t.program, OpenMode::Ask);
    EXPECT_EQ(t.doc.frameW, c.side);
    EXPECT_EQ(t.doc.frameH, c.side);
    EXPECT_EQ(t.ui.controlValue(control::kFrameW), c.side);
    EXPECT_EQ(t.ui.controlValue(control::kFrameH), c.side);
    const std::vector<Message> expected =
        c.message ? std::vector<Message>{kWidthMessage, kHeightMessage} : std::vector<Message>{};
    EXPECT_EQ(t.ui.messages, expected);
  }
}

TEST(OpenSpriteSheet, CancelledRequestersAskInOrderAndLeaveTheResetDocument) {
  TestProgram t;
  t.ui.messages.clear();
  t.ui.textAnswers = {"", "40"};  // width cancelled
  openSpriteSheet(t.program, OpenMode::Ask);

  ASSERT_EQ(t.ui.requests.size(), 3u);
  EXPECT_EQ(t.ui.requests[0].kind, "text");
  EXPECT_EQ(t.ui.requests[0].title, "Width");
  EXPECT_EQ(t.ui.requests[0].patternOrPrompt, "Width of a frame ?");
  EXPECT_EQ(t.ui.requests[0].defaultText, "64");
  EXPECT_EQ(t.ui.requests[1].title, "Height");
  EXPECT_EQ(t.ui.requests[1].patternOrPrompt, "Height of a frame ?");
  EXPECT_EQ(t.ui.requests[1].defaultText, "64");
  EXPECT_EQ(t.ui.requests[2].kind, "open");
  EXPECT_EQ(t.ui.requests[2].title, "Open");
  EXPECT_EQ(t.ui.requests[2].patternOrPrompt, "Images Files |*.jpg;*.png;*.bmp");
  EXPECT_EQ(t.ui.requests[2].defaultText, "");
  EXPECT_EQ(t.ui.messages, std::vector<Message>{kWidthMessage});

  EXPECT_EQ(t.doc.frameW, 64);
  EXPECT_EQ(t.doc.frameH, 40);
  EXPECT_EQ(t.ui.controlValue(control::kFrameH), 40);
  EXPECT_EQ(t.doc.docType, DocType::ImageSeries);
  EXPECT_EQ(t.doc.sourceFile, "");
  EXPECT_TRUE(t.doc.sheets.empty());
  EXPECT_EQ(t.doc.frameCount, 0);
  EXPECT_EQ(t.doc.previewEnd, 15);
}

TEST(OpenSpriteSheet, LoadsListsAndSlicesTheChosenSheet) {
  TempDir dir;
  const std::string path = dir.file("hero.png");  // a bitmap under another name loads all the same
  testing::writeBmp(path, *makeImage(128, 32, 24, packRGB(200, 100, 50)));
  TestProgram t;
  t.ui.textAnswers = {"32", "16"};
  t.ui.openAnswers = {path};
  openSpriteSheet(t.program, OpenMode::Ask);

  EXPECT_EQ(t.doc.sourceFile, path);
  EXPECT_EQ(t.doc.sourceDirectory, dir.path().string() + "/");
  EXPECT_EQ(t.doc.docType, DocType::SpriteSheet);
  ASSERT_EQ(t.doc.sheets.size(), 1u);
  const SourceSheet& sheet = t.doc.sheets[0];
  EXPECT_EQ(t.doc.sheets.currentIndex(), 0);
  EXPECT_EQ(sheet.index, 0);
  EXPECT_EQ(sheet.name, "hero.png");
  EXPECT_EQ(sheet.width, 128);
  EXPECT_EQ(sheet.height, 32);
  ASSERT_TRUE(imageExists(sheet.image));
  EXPECT_EQ(t.ui.controls[control::kSheetList].items, std::vector<std::string>{"hero.png"});
  EXPECT_EQ(t.ui.controlValue(control::kFrameW), 32);
  EXPECT_EQ(t.ui.controlValue(control::kFrameH), 16);

  ASSERT_EQ(t.doc.frameCount, 8);
  EXPECT_EQ(t.doc.frames[7].x, 96);
  EXPECT_EQ(t.doc.frames[7].y, 16);
  EXPECT_EQ(widthOf(t.doc.frames[7].image), 32);
  EXPECT_EQ(testing::pixelAt(*t.doc.frames[7].image, 31, 15), packRGBA(200, 100, 50, 255));
  EXPECT_EQ(t.doc.previewEnd, 7);
  EXPECT_EQ(t.ui.controlValue(control::kPreviewStart), 0);
  EXPECT_EQ(t.ui.controlValue(control::kPreviewEnd), 7);
}

TEST(OpenSpriteSheet, FileThatDoesNotLoadStillAddsAnEmptySheet) {
  TestProgram t;
  t.ui.messages.clear();
  t.ui.textAnswers = {"64", "64"};
  t.ui.openAnswers = {"C:\\art\\hero.png"};
  openSpriteSheet(t.program, OpenMode::Ask);

  EXPECT_TRUE(t.ui.messages.empty());
  EXPECT_EQ(t.doc.sourceFile, "C:\\art\\hero.png");
  EXPECT_EQ(t.doc.sourceDirectory, "C:\\art\\");
  ASSERT_EQ(t.doc.sheets.size(), 1u);
  EXPECT_EQ(t.doc.sheets[0].name, "hero.png");
  EXPECT_FALSE(imageExists(t.doc.sheets[0].image));
  EXPECT_EQ(t.doc.sheets[0].width, 0);
  EXPECT_EQ(t.doc.sheets[0].height, 0);
  EXPECT_EQ(t.ui.controls[control::kSheetList].items, std::vector<std::string>{"hero.png"});
  EXPECT_EQ(t.doc.frameCount, 0);
  EXPECT_EQ(t.doc.previewEnd, -1);
  EXPECT_EQ(t.doc.docType, DocType::SpriteSheet);
}

TEST(OpenSpriteSheet, ReopenUsesTheDocumentsFileAndSizeWithoutAsking) {
  TempDir dir;
  const std::string path = dir.file("walk.bmp");
  testing::writeBmp(path, *makeImage(96, 96, 32, packRGBA(1, 2, 3, 4)));
  TestProgram t;
  t.ui.messages.clear();
  t.doc.sourceFile = path;
  t.doc.frameW = 32;
  t.doc.frameH = 48;
  openSpriteSheet(t.program, OpenMode::Reopen);

  EXPECT_TRUE(t.ui.requests.empty());
  EXPECT_TRUE(t.ui.messages.empty());
  EXPECT_EQ(t.ui.controlValue(control::kFrameW), 32);
  EXPECT_EQ(t.ui.controlValue(control::kFrameH), 48);
  EXPECT_EQ(t.doc.frameCount, 6);
  EXPECT_EQ(t.doc.frames[5].x, 64);
  EXPECT_EQ(t.doc.frames[5].y, 48);
  EXPECT_EQ(testing::pixelAt(*t.doc.frames[0].image, 0, 0), packRGBA(1, 2, 3, 4));
  EXPECT_EQ(t.doc.docType, DocType::SpriteSheet);
}

TEST(OpenSpriteSheet, ReopenWithoutAFileKeepsTheDocumentType) {
  TestProgram t;
  t.doc.docType = DocType{7};
  openSpriteSheet(t.program, OpenMode::Reopen);
  EXPECT_TRUE(t.doc.sheets.empty());
  EXPECT_EQ(t.doc.docType, DocType{7});
  EXPECT_EQ(t.doc.previewEnd, 15);
}

}  // namespace
}  // namespace tessaly
