/*
 * Tests saving and opening .anf documents through a scripted UI and temporary folders. The save
 * tests check the exact bytes and key order, the extension rule, replacing without a question, and
 * that failed writes leave the old file. The open tests check the round trip into fields and
 * controls, that unreadable files change nothing, that sheet and series documents reload their
 * frames without asking, the defaults an empty file gives, and that a document moved with its art
 * folder finds its sources.
 */
#include "app/commands/document_commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/dispatch.h"
#include "app/ids.h"
#include "files/program_paths.h"
#include "support/test_support.h"

namespace tessaly {
namespace {

using testing::Message;
using testing::namesIn;
using testing::readBytes;
using testing::TempDir;
using testing::TestProgram;
using testing::WorkingDirectory;
using testing::writeBytes;
namespace fs = std::filesystem;

// Queues path as the answer to the next open request, then opens; an empty path stands for a
// cancelled request.
void openDocumentFile(TestProgram& t, const std::string& path) {
  t.ui.openAnswers.push_back(path);
  openDocument(t.program);
}

// Every saved field set to a value that differs from both its reset value and its default.
void setDistinctValues(Document& doc) {
  // The non-ASCII bytes and the space check that paths are written byte for byte.
  doc.sourceDirectory = "/art/\xC3\xA9/";
  doc.sourceFile = "/art/\xC3\xA9/hero sheet.png";
  doc.lineCount = 3;
  doc.framesPerLine = 200;
  doc.sheetWidth = 320;
  // Negative values such as -2 check that keys are written signed.
  doc.sheetHeight = -2;
  doc.sheetX = 12;
  doc.sheetY = -7;
  doc.sheetAlpha = 128;
  doc.docType = DocType::SpriteSheet;
  doc.frameW = 32;
  doc.frameH = 48;
  doc.shadowOn = 2;
  doc.shadowAlpha = 90;
  doc.shadowSize = 150;
  doc.shadowX = -5;
  doc.shadowY = 6;
  doc.centreX = 16;
  doc.centreY = 40;
  doc.bboxX0 = 4;
  doc.bboxY0 = 5;
  doc.bboxX1 = -20;
  doc.bboxY1 = 30;
  doc.exportW = 512;
  doc.exportH = 1024;
  // A large negative value checks that wide numbers survive the round trip.
  doc.exportBG = -123456789;
  doc.exportX = 1;
  doc.exportY = 9;
}

TEST(SaveDocument, WritesEveryKeyInOrderAsExactBytes) {
  TempDir dir;
  TestProgram t;
  setDistinctValues(t.doc);
  t.ui.saveAnswers.push_back(dir.file("level"));
  saveDocument(t.program);

  // Exactly one save request is expected, with no message.
  ASSERT_EQ(t.ui.requests.size(), 1u);
  EXPECT_EQ(t.ui.requests[0].kind, "save");
  EXPECT_EQ(t.ui.requests[0].title, "Save Document");
  EXPECT_EQ(t.ui.requests[0].patternOrPrompt, " (*.anf)|*.anf");
  EXPECT_EQ(t.ui.requests[0].defaultText, "untitled.anf");
  EXPECT_TRUE(t.ui.messages.empty());
  // The file starts with a UTF-8 byte order mark and an empty line, then one key per line with
  // CRLF endings in this fixed order; key names differ from field names, e.g. lineCount is written
  // as col and framesPerLine as frame.
  EXPECT_EQ(readBytes(dir.file("level.anf")),
            "\xEF\xBB\xBF\r\n"
            "directory = /art/\xC3\xA9/\r\n"
            "file$ = /art/\xC3\xA9/hero sheet.png\r\n"
            "col = 3\r\n"
            "frame = 200\r\n"
            "width = 320\r\n"
            "height = -2\r\n"
            "x = 12\r\n"
            "y = -7\r\n"
            "alpha = 128\r\n"
            "type = 1\r\n"
            "FrameW = 32\r\n"
            "FrameH = 48\r\n"
            "shadow = 2\r\n"
            "shadoAlpha = 90\r\n"
            "shadoSize = 150\r\n"
            "shadoX = -5\r\n"
            "shadoY = 6\r\n"
            "centreX0 = 16\r\n"
            "centreY0 = 40\r\n"
            "BBoxX0 = 4\r\n"
            "BBoxY0 = 5\r\n"
            "BBoxX1 = -20\r\n"
            "BBoxY1 = 30\r\n"
            "ExportW = 512\r\n"
            "ExportH = 1024\r\n"
            "ExportBG = -123456789\r\n"
            "ExportX = 1\r\n"
            "ExportY = 9\r\n");
}

TEST(SaveDocument, AppendsTheExtensionUnlessItIsExactlyAnf) {
  // Only the exact lower-case .anf counts: .ANF or any other extension gets .anf appended.
  const std::pair<const char*, const char*> cases[] = {
      {"level", "level.anf"},
      {"level.anf", "level.anf"},
      {"level.ANF", "level.ANF.anf"},
      {"my.level", "my.level.anf"},
  };
  for (const auto& [typed, written] : cases) {
    // Each case gets its own folder, so the listing shows only that case's file.
    TempDir dir;
    TestProgram t;
    t.ui.saveAnswers.push_back(dir.file(typed));
    saveDocument(t.program);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{written}) << typed;
  }
}

TEST(SaveDocument, CancelWritesNothingAndReplacingAsksNothing) {
  TempDir dir;
  TestProgram t;
  // With no queued answer the request is cancelled: nothing is written and nothing is said.
  saveDocument(t.program);
  EXPECT_TRUE(namesIn(dir.path()).empty());
  EXPECT_TRUE(t.ui.messages.empty());

  writeBytes(dir.file("level.anf"), "old");
  t.ui.saveAnswers.push_back(dir.file("level.anf"));
  saveDocument(t.program);
  // The 17 bytes are the byte order mark, CRLF and "directory = ", so the old content was replaced
  // without a question.
  EXPECT_EQ(readBytes(dir.file("level.anf")).substr(0, 17), "\xEF\xBB\xBF\r\ndirectory = ");
  EXPECT_TRUE(t.ui.messages.empty());
}

TEST(SaveDocument, FailureShowsTheErrorAndLeavesTheOldFile) {
  TempDir dir;
  // A folder named like the document makes the write fail with "Is a directory".
  fs::create_directory(dir.path() / "folder.anf");
  const std::pair<std::string, std::string> cases[] = {
      {dir.file("missing/level.anf"), "No such file or directory"},
      {dir.file("folder.anf"), "Is a directory"},
  };
  for (const auto& [path, cause] : cases) {
    TestProgram t;
    t.ui.saveAnswers.push_back(path);
    saveDocument(t.program);
    EXPECT_EQ(
        t.ui.messages,
        (std::vector<Message>{{"Error", "Unable to save the document (" + path + "): " + cause}}));
  }
  // The folder stays empty and nothing else is left in the test folder.
  EXPECT_TRUE(fs::is_empty(dir.path() / "folder.anf"));
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"folder.anf"});
}

// A write that fails half way (here: a file size limit, as a full disk would) must not cut the
// previous document short.
TEST(SaveDocument, AWriteThatFailsKeepsThePreviousDocument) {
  TempDir dir;
  const std::string path = dir.file("level.anf");
  writeBytes(path, "previous document");
  TestProgram t;
  t.ui.saveAnswers.push_back(path);

  {
    // The limit lasts for this block; 64 bytes is less than a whole document, so the write stops
    // part way, and the ASSERT stops the test if the limit could not be set.
    const testing::FileSizeLimit limit(64);
    ASSERT_TRUE(limit.active());
    saveDocument(t.program);
  }

  EXPECT_EQ(t.ui.messages, (std::vector<Message>{{"Error", "Unable to save the document (" + path +
                                                               "): File too large"}}));
  // The old bytes survive intact and no other file remains, so the failed write left the target
  // untouched.
  EXPECT_EQ(readBytes(path), "previous document");
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"level.anf"});
}

TEST(OpenDocument, RoundTripRestoresEveryFieldAndShowsThemInTheControls) {
  TempDir dir;
  const std::string path = dir.file("level.anf");
  {
    TestProgram saver;
    setDistinctValues(saver.doc);
    // An empty file$ keeps the reopen from loading a sheet.
    saver.doc.sourceFile = "";  // a sheet document without a sheet: nothing to load
    saver.ui.saveAnswers.push_back(path);
    saveDocument(saver.program);
  }
  // Leaving only read permission shows that opening needs read access alone.
  fs::permissions(path, fs::perms::owner_read);  // reading needs no write access

  TestProgram t;
  // Anything said before the open is cleared, so only the open's messages are checked.
  t.ui.messages.clear();
  t.ui.openAnswers.push_back(path);
  runMenuCommand(t.program, menu::kOpenDocument);
  Document expected;
  setDistinctValues(expected);
  const Document& doc = t.doc;
  EXPECT_EQ(doc.sourceDirectory, expected.sourceDirectory);
  EXPECT_EQ(doc.sourceFile, "");
  // Read and expected values are compared in one loop; the index in a failure message names the
  // field by its position in this list.
  const std::vector<std::pair<std::int32_t, std::int32_t>> fields{
      {doc.lineCount, expected.lineCount},
      {doc.framesPerLine, expected.framesPerLine},
      {doc.sheetWidth, expected.sheetWidth},
      {doc.sheetHeight, expected.sheetHeight},
      {doc.sheetX, expected.sheetX},
      {doc.sheetY, expected.sheetY},
      {doc.sheetAlpha, expected.sheetAlpha},
      {std::int32_t(doc.docType), std::int32_t(expected.docType)},
      {doc.frameW, expected.frameW},
      {doc.frameH, expected.frameH},
      {doc.shadowOn, expected.shadowOn},
      {doc.shadowAlpha, expected.shadowAlpha},
      {doc.shadowSize, expected.shadowSize},
      {doc.shadowX, expected.shadowX},
      {doc.shadowY, expected.shadowY},
      {doc.centreX, expected.centreX},
      {doc.centreY, expected.centreY},
      {doc.bboxX0, expected.bboxX0},
      {doc.bboxY0, expected.bboxY0},
      {doc.bboxX1, expected.bboxX1},
      {doc.bboxY1, expected.bboxY1},
      {doc.exportW, expected.exportW},
      {doc.exportH, expected.exportH},
      {doc.exportBG, expected.exportBG},
      {doc.exportX, expected.exportX},
      {doc.exportY, expected.exportY},
  };
  for (std::size_t i = 0; i < fields.size(); ++i) {
    EXPECT_EQ(fields[i].first, fields[i].second) << "integer key " << i;
  }
  EXPECT_EQ(doc.frameCount, 0) << "type 1 with an empty file$ loads nothing";

  const std::pair<int, int> controls[] = {
      {control::kShowShadow, 2}, {control::kShadowAlpha, 90}, {control::kShadowX, -5},
      {control::kShadowY, 6},    {control::kShadowSize, 150}, {control::kSheetX, 12},
      {control::kSheetY, -7},    {control::kSheetAlpha, 128}, {control::kExportW, 512},
      {control::kExportH, 1024}, {control::kCentreX, 16},     {control::kCentreY, 40},
      {control::kBoxX0, 4},      {control::kBoxY0, 5},        {control::kBoxX1, -20},
      {control::kBoxY1, 30},     {control::kLineCount, 3},    {control::kFramesPerLine, 200},
  };
  for (const auto& [id, value] : controls)
    EXPECT_EQ(t.ui.controlValue(id), value) << id;
  ASSERT_EQ(t.ui.requests.size(), 1u) << "the re-open asks nothing";
  EXPECT_EQ(t.ui.requests[0].kind, "open");
  EXPECT_EQ(t.ui.requests[0].title, "Open Document");
  EXPECT_EQ(t.ui.requests[0].patternOrPrompt, " (*.anf)|*.anf");
  EXPECT_TRUE(t.ui.messages.empty());
}

TEST(OpenDocument, CancelOrAFileThatCannotBeReadKeepsTheDocument) {
  TempDir dir;
  fs::create_directory(dir.path() / "folder.anf");
  // The empty answer is a cancel and expects no message; the other three fail in different ways
  // and expect their reason in the message.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {dir.file("missing.anf"), "No such file or directory"},
      {dir.file("folder.anf"), "a folder, not a file"},
      {"/proc/self/mem", "Input/output error"},  // a regular file whose read fails
  };
  for (const auto& [answer, reason] : cases) {
    SCOPED_TRACE(answer);
    TestProgram t;
    t.ui.messages.clear();
    // A loaded frame, a changed field and two changed controls that a failed open must leave as
    // they are.
    t.doc.frames[0].image = testing::makeImage(2, 2, 32, 0);
    t.doc.frameCount = 1;
    t.doc.sheetWidth = 999;
    t.ui.setControlValue(control::kSheetWidth, 999);
    t.ui.setControlValue(control::kShadowAlpha, 77);
    openDocumentFile(t, answer);
    EXPECT_EQ(t.doc.frameCount, 1);
    EXPECT_NE(t.doc.frameImage(0), nullptr);
    EXPECT_EQ(t.doc.sheetWidth, 999);
    EXPECT_EQ(t.ui.controlValue(control::kSheetWidth), 999);
    EXPECT_EQ(t.ui.controlValue(control::kShadowAlpha), 77);
    const std::vector<Message> told{
        {"Error", "Unable to open the document (" + answer + "): " + reason}};
    EXPECT_EQ(t.ui.messages, answer.empty() ? std::vector<Message>{} : told);
  }
}

TEST(OpenDocument, ASheetDocumentReslicesAtItsFrameSizeWithoutAsking) {
  TempDir dir;
  testing::writeBmp(dir.file("sheet.bmp"), *testing::makeImage(128, 32, 24, packRGB(30, 20, 10)));
  const std::string path = dir.file("sheet.anf");
  // Only four keys: the 128 x 32 sheet at 32 x 16 gives 4 columns and 2 lines, so 8 frames.
  writeBytes(path, "\xEF\xBB\xBF\r\ntype = 1\r\nfile$ = " + dir.file("sheet.bmp") +
                       "\r\nFrameW = 32\r\nFrameH = 16\r\n");
  TestProgram t;
  openDocumentFile(t, path);
  EXPECT_EQ(t.doc.frameCount, 8);
  ASSERT_NE(t.doc.frameImage(7), nullptr);
  EXPECT_EQ(widthOf(t.doc.frameImage(7)), 32);
  EXPECT_EQ(heightOf(t.doc.frameImage(7)), 16);
  EXPECT_EQ(t.ui.requests.size(), 1u) << "only the document was asked for";
}

TEST(OpenDocument, ASeriesDocumentScansItsDirectory) {
  TempDir dir;
  testing::writeBmp(dir.file("a.bmp"), *testing::makeImage(24, 16, 24, packRGB(30, 20, 10)));
  testing::writeBmp(dir.file("b.bmp"), *testing::makeImage(24, 16, 24, packRGB(30, 20, 10)));
  const std::string path = dir.file("series.anf");
  // Type 0 is an image series; its folder holds two 24 x 16 images, so the test expects two frames
  // at that frame size.
  writeBytes(path, "directory = " + dir.path().string() + "/\r\ntype = 0\r\n");
  TestProgram t;
  openDocumentFile(t, path);
  EXPECT_EQ(t.doc.frameCount, 2);
  EXPECT_EQ(t.doc.frameW, 24);
  EXPECT_EQ(t.doc.frameH, 16);
  EXPECT_EQ(t.ui.requests.size(), 1u);
  EXPECT_TRUE(t.ui.messages.empty());
}

TEST(OpenDocument, AnEmptyFileReadsEveryDefaultAndScansTheWorkingDirectory) {
  TempDir dir;
  testing::writeBmp(dir.file("only.bmp"), *testing::makeImage(20, 10, 24, packRGB(30, 20, 10)));
  writeBytes(dir.file("empty.anf"), "");
  TestProgram t;
  // Both are set away from their defaults so the test sees the empty file bring them back.
  t.doc.shadowOn = 0;
  t.doc.exportX = 0;
  {
    // The working directory changes for this block only, since an empty file names no directory.
    WorkingDirectory inside(dir.path());
    openDocumentFile(t, dir.file("empty.anf"));
    EXPECT_EQ(t.doc.sourceDirectory, workingDirectoryWithSeparator());
  }
  const Document& doc = t.doc;
  EXPECT_EQ(doc.sourceFile, "");
  EXPECT_EQ(doc.docType, DocType::ImageSeries);
  EXPECT_EQ(doc.frameCount, 1) << "the series was read from the working directory";
  EXPECT_EQ(doc.frameW, 20);
  EXPECT_EQ(doc.lineCount, 8);
  EXPECT_EQ(doc.sheetWidth, 256);
  EXPECT_EQ(doc.sheetHeight, 256);
  EXPECT_EQ(doc.sheetX, 0);
  EXPECT_EQ(doc.sheetY, 0);
  EXPECT_EQ(doc.sheetAlpha, 255);
  EXPECT_EQ(doc.shadowOn, 1);
  EXPECT_EQ(doc.shadowAlpha, 255);
  EXPECT_EQ(doc.shadowSize, 100);
  EXPECT_EQ(doc.shadowX, 0);
  EXPECT_EQ(doc.shadowY, 0);
  EXPECT_EQ(doc.centreX, 32);
  EXPECT_EQ(doc.centreY, 32);
  EXPECT_EQ(doc.bboxX0, 10);
  EXPECT_EQ(doc.bboxY0, 10);
  EXPECT_EQ(doc.bboxX1, 44);
  EXPECT_EQ(doc.bboxY1, 44);
  EXPECT_EQ(doc.exportW, 256);
  EXPECT_EQ(doc.exportH, 256);
  // Each missing export key reads 256, the same default as the export size.
  EXPECT_EQ(doc.exportBG, 256);
  EXPECT_EQ(doc.exportX, 256);
  EXPECT_EQ(doc.exportY, 256);
}

// A document moved with its art folder to another place opens its sources from their new place
// under the document's folder, says nothing, and is not modified by that: opening the file
// again finds them the same way. Save writes where they are now.
TEST(OpenDocument, ADocumentMovedWithItsArtFolderOpensEveryFrameSilently) {
  // Each case saves keys naming the first folder, moves the whole folder, then opens the document
  // from its new place.
  const struct {
    const char* what;
    std::vector<std::string> images;  // under the document's folder, 16 x 16: red 10, 20, ... above
                                      // and 5 more below
    std::string keys;                 // OLD stands for the folder the document was first in
    std::vector<int> reds;            // of the opened frames, in order
    std::string source;               // the source the opened document names, under its folder
  } cases[] = {
      {"sprite sheet",
       {"art/sheet.bmp"},
       "type = 1\r\nfile$ = OLD/art/sheet.bmp\r\ndirectory = OLD/art/\r\nFrameW = 16\r\n"
       "FrameH = 8\r\n[frames]\r\ncell = 1\r\ncell = 0\r\n",
       {15, 10},
       "art/sheet.bmp"},
      {"image series",
       {"walk/a.bmp", "walk/b.bmp", "walk/c.bmp"},
       "type = 0\r\ndirectory = OLD/walk/\r\n[frames]\r\nfile = c.bmp\r\nmirroredFile = a.bmp\r\n",
       {30, 10},
       "walk/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path before = dir.path() / "home/me/game";
    for (std::size_t i = 0; i < c.images.size(); ++i) {
      fs::create_directories((before / c.images[i]).parent_path());
      // Image i is red 10 * (i + 1) in its top half and 5 more in its bottom half: the second
      // image is 20 above and 25 below.
      const auto red = static_cast<std::uint32_t>(10 * (i + 1));
      ImageHandle image = testing::makeImage(16, 16, 24, packRGB(red, 20, 30));
      for (int y = 8; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
          testing::setPixelAt(*image, x, y, packRGB(red + 5u, 20, 30));
      }
      testing::writeBmp((before / c.images[i]).string(), *image);
    }
    std::string keys = c.keys;
    // Each OLD becomes the first folder's path, so the saved paths no longer point anywhere once
    // the folder is renamed.
    for (std::size_t at; (at = keys.find("OLD")) != std::string::npos;)
      keys.replace(at, 3, before.string());
    writeBytes(before / "doc.anf", keys);
    fs::create_directories(dir.path() / "moved");
    fs::rename(before, dir.path() / "moved/game");

    TestProgram t;
    const std::string moved = dir.file("moved/game/doc.anf");
    t.ui.openAnswers.push_back(moved);
    runMenuCommand(t.program, menu::kOpenDocument);
    std::vector<int> reds;
    // Pixel (0, 0) lies in the top half, so its red tells which image and cell a frame came from:
    // in the sheet case cell 1 is the lower half (15) and cell 0 the upper (10); in the series
    // c.bmp gives 30 and the mirrored a.bmp 10.
    for (std::int32_t i = 0; i < t.doc.frameCount; ++i)
      reds.push_back(int(redOf(testing::pixelAt(*t.doc.frameImage(i), 0, 0))));
    EXPECT_EQ(reds, c.reds);
    EXPECT_TRUE(t.ui.messages.empty());
    // The title shows only the document's file name.
    EXPECT_EQ(t.ui.title, "Tessaly 0.8.1 - doc.anf");
    const std::string source = dir.file("moved/game/" + c.source);
    // A series names its folder and a sheet its file; either must now point under the moved
    // folder.
    EXPECT_EQ(t.doc.docType == DocType::ImageSeries ? t.doc.sourceDirectory : t.doc.sourceFile,
              source);
    runMenuCommand(t.program, menu::kSaveDocument);
    // Saving again writes the new location as a key's value.
    EXPECT_NE(readBytes(moved).find(" = " + source + "\r\n"), std::string::npos);
  }
}

}  // namespace
}  // namespace tessaly
