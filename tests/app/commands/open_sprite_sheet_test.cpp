/*
 * Tests the sprite-sheet command. In Ask mode it asks for a frame width and a frame height, parsed
 * by readSizeAnswer and accepted only from 1 to 2048, then for an image file. It loads that file
 * as the document's one source sheet and cuts it into frames row by row. Reopen skips all three
 * questions and uses the document's own source file and frame size. A cancel or a failed load at
 * any step leaves the earlier document in place; giveFrames sets that document up and
 * expectTheEarlierDocument checks it.
 */
#include "app/commands/open_sprite_sheet.h"

#include <gtest/gtest.h>

#include "app/dispatch.h"
#include "app/ids.h"
#include "support/test_support.h"

namespace tessaly {
namespace {

using testing::makeImage;
using testing::Message;
using testing::TempDir;
using testing::TestProgram;

// Shown once for each refused width or height answer; the text is compared exactly as it stands.
const Message kWidthMessage{"Infos", "The width must be > 0 and < 2049"};
const Message kHeightMessage{"Infos", "The height must be > 0 and < 2049"};

// The reader skips leading blanks, takes one sign, then $ for hex or % for binary, and reads
// digits until the first one the base does not allow: %102 reads 10 and gives 2, and "4 8" gives
// 4. A sign not followed at once by a digit, or no digits at all, gives 0.
TEST(SizeAnswer, ReadsSignBaseAndLeadingDigits) {
  struct Case {
    const char* text;
    std::int32_t value;
  };
  // Saturating matters because wrapping would give a size that passes the range check: 4294967344
  // is 2^32 + 48 and $100000030 is 2^32 + $30, and both would wrap to 48.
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

// A sheet image of 128 x 64 in dir.
std::string writeSheet(const TempDir& dir) {
  // A 24-bit 128 x 64 bitmap; these tests only need it to load.
  const std::string path = dir.file("sheet.bmp");
  testing::writeBmp(path, *makeImage(128, 64, 24, packRGB(200, 100, 50)));
  return path;
}

// Each side gets the case's answer, and a refused answer is followed by 16. A refusal therefore
// costs one more request per side: 2 + 2 + 1 open = 5 requests instead of 3, with the width
// message and then the height message shown once each. An empty answer is refused like any other
// non-number; it is not a cancel.
TEST(OpenSpriteSheet, AnswersOutsideTheRangeShowTheMessageAndAskAgain) {
  struct Case {
    const char* answer;
    int side;  // 0: refused, so the next answer (16) is taken
  };
  const Case cases[] = {
      {"48", 48}, {"$40", 64}, {"+32", 32}, {"1", 1},    {"2048", 2048},
      {"0", 0},   {"-8", 0},   {"abc", 0},  {"2049", 0}, {"", 0},
  };
  TempDir dir;
  const std::string path = writeSheet(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    TestProgram t;
    t.ui.messages.clear();
    for (int side = 0; side < 2; ++side) {
      t.ui.textAnswers.push_back(c.answer);
      if (c.side == 0) t.ui.textAnswers.push_back("16");
    }
    t.ui.openAnswers = {path};
    ASSERT_TRUE(openSpriteSheet(t.program, OpenMode::Ask));
    const int side = c.side == 0 ? 16 : c.side;
    EXPECT_EQ(t.doc.frameW, side);
    EXPECT_EQ(t.doc.frameH, side);
    const std::vector<Message> expected =
        c.side == 0 ? std::vector<Message>{kWidthMessage, kHeightMessage} : std::vector<Message>{};
    EXPECT_EQ(t.ui.messages, expected);
    EXPECT_EQ(t.ui.requests.size(), c.side == 0 ? 5u : 3u);
  }
}

// A document of three frames of 32 x 32 whose sheet came from elsewhere.
void giveFrames(TestProgram& t) {
  testing::addFrames(t.doc, 3);
  t.doc.frameW = 32;
  t.doc.frameH = 32;
  t.doc.sourceFile = "earlier.png";
  t.ui.messages.clear();
}

void expectTheEarlierDocument(const TestProgram& t) {
  EXPECT_EQ(t.doc.frameCount, 3);
  EXPECT_EQ(t.doc.frameW, 32);
  EXPECT_EQ(t.doc.frameH, 32);
  EXPECT_EQ(t.doc.sourceFile, "earlier.png");
  // Besides the earlier frames and source file, no sheet is added and the sheet list control stays
  // empty.
  EXPECT_TRUE(t.doc.sheets.empty());
  EXPECT_TRUE(t.ui.controls.at(control::kSheetList).items.empty());
}

// Running out of answers cancels. With none, one or two text answers the command stops at the
// width, the height or the open dialog, so it makes one more request than it had answers, returns
// false and shows no message.
TEST(OpenSpriteSheet, CancelAtAnyQuestionKeepsTheDocument) {
  const std::vector<std::vector<std::string>> answers{{}, {"40"}, {"40", "24"}};
  for (const std::vector<std::string>& given : answers) {
    SCOPED_TRACE(given.size());
    TestProgram t;
    giveFrames(t);
    t.ui.textAnswers.assign(given.begin(), given.end());
    EXPECT_FALSE(openSpriteSheet(t.program, OpenMode::Ask));
    EXPECT_EQ(t.ui.requests.size(), given.size() + 1);
    EXPECT_TRUE(t.ui.messages.empty());
    expectTheEarlierDocument(t);
  }

  // With no open answer the run stops at the file dialog, which is far enough to check the text of
  // all three requests: both sizes suggest 64, and the dialog filters on jpg, png and bmp.
  TestProgram t;
  t.ui.textAnswers = {"40", "24"};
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
}

TEST(OpenSpriteSheet, AnImageThatDoesNotLoadIsToldAndKeepsTheDocument) {
  TempDir dir;
  testing::writeBytes(dir.file("fake.png"), "not a picture");
  // A file that is not an image, a file that is missing and a file whose read fails each give the
  // image error with the path and the reason, and the earlier document stays.
  const std::pair<std::string, std::string> cases[] = {
      {dir.file("fake.png"), "not a PNG, JPEG or BMP image, or damaged"},
      {dir.file("missing.png"), "No such file or directory"},
      {"/proc/self/mem", "Input/output error"},  // a regular file whose read fails
  };
  for (const auto& [path, reason] : cases) {
    TestProgram t;
    giveFrames(t);
    t.ui.textAnswers = {"64", "64"};
    t.ui.openAnswers = {path};
    EXPECT_FALSE(openSpriteSheet(t.program, OpenMode::Ask));
    EXPECT_EQ(
        t.ui.messages,
        (std::vector<Message>{{"Error", "Unable to load the image (" + path + "): " + reason}}));
    expectTheEarlierDocument(t);
  }
}

// 4096 cells at the new document's 4 frames per line would make a sheet 32768 pixels tall.
TEST(OpenSpriteSheet, ASheetWhoseLayoutWouldNotFitOpensInItsOwnGrid) {
  TempDir dir;
  const std::string path = dir.file("big.bmp");
  testing::writeBmp(path, *makeImage(2048, 2048, 24, packRGB(10, 20, 30)));
  TestProgram t;
  t.ui.textAnswers = {"32", "32"};
  t.ui.openAnswers = {path};
  // Run through the menu dispatch, so the status note and the sheet height control are checked as
  // the menu leaves them.
  runMenuCommand(t.program, menu::kOpenSpriteSheet);
  // (2048 / 32)^2 = 4096 cells. At 4 per line that is 1024 lines of 32 pixels, past the limit, so
  // the frames take the source's own 64 x 64 grid and the last frame sits at 63 x 32 = 2016 on
  // both axes.
  ASSERT_EQ(t.doc.frameCount, 4096);
  EXPECT_EQ(t.doc.framesPerLine, 64);
  EXPECT_EQ(t.doc.lineCount, 64);
  EXPECT_EQ(t.doc.sheetWidth, 2048);
  EXPECT_EQ(t.doc.sheetHeight, 2048);
  EXPECT_EQ(t.doc.frames[4095].x, 2016);
  EXPECT_EQ(t.doc.frames[4095].y, 2016);
  EXPECT_EQ(t.ui.controlValue(control::kSheetHeight), 2048);
  EXPECT_EQ(t.ui.statusTexts[status::kNote],
            "The sheet at 4 per line would be 128 x 32768 pixels: laid out as its source, 64 per "
            "line");
}

TEST(OpenSpriteSheet, LoadsListsAndSlicesTheChosenSheet) {
  TempDir dir;
  const std::string path = dir.file("hero.png");  // a bitmap under another name loads all the same
  testing::writeBmp(path, *makeImage(128, 32, 24, packRGB(200, 100, 50)));
  TestProgram t;
  t.ui.textAnswers = {"32", "16"};
  t.ui.openAnswers = {path};
  // With 32 x 16 cells the 128 x 32 image gives 4 columns and 2 rows, 8 frames in all, the last at
  // (96, 16).
  openSpriteSheet(t.program, OpenMode::Ask);

  EXPECT_EQ(t.doc.sourceFile, path);
  EXPECT_EQ(t.doc.sourceDirectory, dir.path().string() + "/");
  EXPECT_EQ(t.doc.docType, DocType::SpriteSheet);
  ASSERT_EQ(t.doc.sheets.size(), 1u);
  const SourceSheet& sheet = t.doc.sheets[0];
  EXPECT_EQ(t.doc.sheets.currentIndex(), 0);
  EXPECT_EQ(sheet.index, 0);
  // The sheet name is the file name without its folder.
  EXPECT_EQ(sheet.name, "hero.png");
  EXPECT_EQ(sheet.width, 128);
  EXPECT_EQ(sheet.height, 32);
  ASSERT_TRUE(imageExists(sheet.image));

  ASSERT_EQ(t.doc.frameCount, 8);
  EXPECT_EQ(t.doc.frames[7].x, 96);
  EXPECT_EQ(t.doc.frames[7].y, 16);
  EXPECT_EQ(widthOf(t.doc.frames[7].image), 32);
  // The frame's far corner pixel (31, 15) carries the sheet's colour at full alpha, because the
  // 24-bit source has no alpha of its own.
  EXPECT_EQ(testing::pixelAt(*t.doc.frames[7].image, 31, 15), packRGBA(200, 100, 50, 255));
  EXPECT_EQ(t.doc.previewStart, 0);
  EXPECT_EQ(t.doc.previewEnd, 7);
}

TEST(OpenSpriteSheet, ReopenOfASheetThatDoesNotLoadTellsAndLeavesNoFrames) {
  TestProgram t;
  t.ui.messages.clear();
  t.doc.sourceFile = "C:\\art\\hero.png";
  // A reopen that fails still records the sheet, by name and with no image, and leaves no frames.
  // The folder is the path up to its last backslash, so the backslash counts as a separator.
  openSpriteSheet(t.program, OpenMode::Reopen);

  EXPECT_EQ(t.ui.messages,
            (std::vector<Message>{{"Error",
                                   "Unable to load the image (C:\\art\\hero.png): No "
                                   "such file or directory"}}));
  EXPECT_EQ(t.doc.sourceDirectory, "C:\\art\\");
  ASSERT_EQ(t.doc.sheets.size(), 1u);
  EXPECT_EQ(t.doc.sheets[0].name, "hero.png");
  EXPECT_FALSE(imageExists(t.doc.sheets[0].image));
  EXPECT_EQ(t.doc.frameCount, 0);
  EXPECT_EQ(t.doc.previewEnd, 0);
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
  // Cells of 32 x 48 on a 96 x 96 image give 3 per line over 2 lines: 6 frames, the last at (64,
  // 48). The 32-bit source keeps its alpha of 4 in the frames.
  openSpriteSheet(t.program, OpenMode::Reopen);

  EXPECT_TRUE(t.ui.requests.empty());
  EXPECT_TRUE(t.ui.messages.empty());
  EXPECT_EQ(t.doc.frameCount, 6);
  EXPECT_EQ(t.doc.frames[5].x, 64);
  EXPECT_EQ(t.doc.frames[5].y, 48);
  EXPECT_EQ(testing::pixelAt(*t.doc.frames[0].image, 0, 0), packRGBA(1, 2, 3, 4));
  EXPECT_EQ(t.doc.docType, DocType::SpriteSheet);
}

TEST(OpenSpriteSheet, ReopenWithoutAFileKeepsTheDocumentType) {
  TestProgram t;
  t.doc.docType = DocType{7};
  // With no source file set, Reopen adds no sheet and leaves the raw type value 7 in place;
  // previewEnd reads 15.
  openSpriteSheet(t.program, OpenMode::Reopen);
  EXPECT_TRUE(t.doc.sheets.empty());
  EXPECT_EQ(t.doc.docType, DocType{7});
  EXPECT_EQ(t.doc.previewEnd, 15);
}

}  // namespace
}  // namespace tessaly
