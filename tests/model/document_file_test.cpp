/*
 * Checks the document file reader and writer. Each test either writes a Document with
 * writeDocumentFile or writes hand-made text with writeBytes, then reads it back with
 * readDocumentFile and compares fields. The cases cover the full round trip and relative source
 * paths resolved against the document's own folder. They also check that failed reads and writes
 * leave the Document and any earlier file as they were, and how key lines are matched, narrowed to
 * field widths and decoded. Each test works inside its own TempDir.
 */
#include "model/document_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "support/test_support.h"

namespace tessaly {
namespace {

using testing::namesIn;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

TEST(DocumentFile, WhatIsWrittenReadsBackIntoEveryStoredField) {
  // Values outside everyday ranges, such as a negative sheetHeight, shadowOn 2 and a large
  // negative exportBG, must come back unchanged, and the non-ASCII source paths must come back
  // byte for byte.
  Document saved;
  resetDocumentFields(saved);
  saved.sourceDirectory = "/art/\xC3\xA9/";
  saved.sourceFile = "/art/\xC3\xA9/hero sheet.png";
  saved.docType = DocType{9};
  saved.lineCount = 3;
  saved.framesPerLine = 200;
  saved.sheetHeight = -2;
  saved.shadowOn = 2;
  saved.centreX = 16;
  saved.bboxX1 = -20;
  saved.exportBG = -123456789;
  saved.exportY = 9;
  TempDir dir;
  ASSERT_TRUE(writeDocumentFile(saved, dir.file("level.anf")));

  Document read;
  ASSERT_TRUE(readDocumentFile(dir.file("level.anf"), read));
  EXPECT_EQ(read.sourceDirectory, saved.sourceDirectory);
  EXPECT_EQ(read.sourceFile, saved.sourceFile);
  EXPECT_EQ(read.docType, DocType{9});
  EXPECT_EQ(read.lineCount, 3);
  EXPECT_EQ(read.framesPerLine, 200);
  EXPECT_EQ(read.sheetWidth, 256);
  EXPECT_EQ(read.sheetHeight, -2);
  EXPECT_EQ(read.shadowOn, 2);
  EXPECT_EQ(read.shadowSize, 100);
  EXPECT_EQ(read.centreX, 16);
  EXPECT_EQ(read.bboxX1, -20);
  EXPECT_EQ(read.exportBG, -123456789);
  EXPECT_EQ(read.exportY, 9);
  // Only the document is left in the folder, so writing leaves no temporary or backup file beside
  // it.
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"level.anf"});
}

TEST(DocumentFile, RelativeSourcesMissingHereAreFoundBesideTheDocument) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "game/art");
  writeBytes(dir.file("game/hero.png"), "a sheet");
  // Both paths are relative and, per the test's name, missing from the current folder, so they
  // resolve against game/, the document's folder: hero.png as a file there and art/ as its
  // subfolder.
  writeBytes(dir.file("game/doc.anf"), "file$ = hero.png\r\ndirectory = art/\r\n");
  Document doc;
  ASSERT_TRUE(readDocumentFile(dir.file("game/doc.anf"), doc));  // from the test's own folder
  EXPECT_EQ(doc.sourceFile, dir.file("game/hero.png"));
  EXPECT_EQ(doc.sourceDirectory, dir.file("game/art/"));

  // /abs/ is absolute, so it is kept as written even though no such folder exists.
  writeBytes(dir.file("game/gone.anf"), "file$ = gone.png\r\ndirectory = /abs/\r\n");
  ASSERT_TRUE(readDocumentFile(dir.file("game/gone.anf"), doc));
  EXPECT_EQ(doc.sourceFile, "gone.png");  // found nowhere: kept as written
  EXPECT_EQ(doc.sourceDirectory, "/abs/");
}

// A directory value naming a folder is that folder, written with or without its last separator;
// any other value names a file, whose folder part is meant.
TEST(DocumentFile, ADirectoryNamingAFolderEndsWithASeparator) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "game/walk");
  writeBytes(dir.file("game/walk/w1.png"), "a frame");
  // Each case pairs a directory value with what sourceDirectory reads back. An existing folder,
  // given absolute or relative, gains its last separator. The existing file w1.png stays a file
  // path. A missing path, absolute or relative, keeps its text with no separator added.
  const struct {
    std::string value;
    std::string read;
  } cases[] = {
      {dir.file("game/walk/"), dir.file("game/walk/")},
      {dir.file("game/walk"), dir.file("game/walk/")},
      {"walk", dir.file("game/walk/")},  // beside the document
      {"walk/", dir.file("game/walk/")},
      {dir.file("game/walk/w1.png"), dir.file("game/walk/w1.png")},
      {dir.file("game/gone"), dir.file("game/gone")},
      {"gone", "gone"},
  };
  const std::string path = dir.file("game/doc.anf");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    writeBytes(path, "directory = " + c.value + "\r\n");
    Document doc;
    ASSERT_TRUE(readDocumentFile(path, doc));
    EXPECT_EQ(doc.sourceDirectory, c.read);
  }
}

TEST(DocumentFile, AFileThatCannotBeReadLeavesTheDocumentAlone) {
  TempDir dir;
  // A folder named like a document exists but cannot be read as a file; the missing file and the
  // empty path are the other two inputs that must be refused.
  std::filesystem::create_directory(dir.path() / "folder.anf");
  for (const std::string& path : {dir.file("missing.anf"), dir.file("folder.anf"), std::string()}) {
    Document doc;
    doc.frameW = 17;
    doc.sourceFile = "kept";
    // Refusal happens before any field is written, so frameW and sourceFile keep the values set
    // just above.
    EXPECT_FALSE(readDocumentFile(path, doc)) << path;
    EXPECT_EQ(doc.frameW, 17);
    EXPECT_EQ(doc.sourceFile, "kept");
  }
}

TEST(DocumentFile, AFailedWriteKeepsThePreviousFile) {
  TempDir dir;
  writeBytes(dir.file("old.anf"), "the previous document");
  Document doc;
  resetDocumentFields(doc);
  {
    // While limit lives, no file can grow past 64 bytes, so writing the full document over old.anf
    // fails partway; active() confirms the limit took effect, and the scope ends it before the
    // next write.
    testing::FileSizeLimit limit(64);  // the document needs more than this
    ASSERT_TRUE(limit.active());
    EXPECT_FALSE(writeDocumentFile(doc, dir.file("old.anf")));
  }
  // A folder that does not exist is a second way for the write to fail.
  EXPECT_FALSE(writeDocumentFile(doc, dir.file("no/such/folder/new.anf")));
  // Neither failure may alter old.anf or leave a partial file behind, so the old bytes and a
  // single name remain.
  EXPECT_EQ(readBytes(dir.file("old.anf")), "the previous document");
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"old.anf"});
}

TEST(DocumentFile, ReadingToleratesSpacingAndNarrowsToTheFieldWidths) {
  struct Case {
    const char* text;  // follows a "type = 1" line
    // Fields of different widths are read through one accessor widened to std::int64_t, so one
    // table holds them all.
    std::function<std::int64_t(const Document&)> field;
    std::int64_t value;
  };
  auto frameW = [](const Document& d) { return d.frameW; };
  auto lineCount = [](const Document& d) { return d.lineCount; };
  auto sheetWidth = [](const Document& d) { return d.sheetWidth; };
  auto sheetAlpha = [](const Document& d) { return d.sheetAlpha; };
  auto exportBG = [](const Document& d) { return d.exportBG; };
  // Key names match in any case, with spaces or tabs round them. A ';' line is skipped; if it were
  // read, its 10 would win, since the first of repeated keys is kept (alpha 7, not 9). An empty or
  // non-numeric value reads 0, and an absent key leaves lineCount at 8. Numbers wrap to the field
  // width: col 300 is 300 - 256 = 44, -1 is 255, width 70000 is 70000 - 65536 = 4464, ExportBG
  // 2^32 + 1 is 1, and 12.9 drops to 12. Keys after a section header are not read, and a lone CR
  // or LF also ends a line.
  const Case cases[] = {
      {"FRAMEW=48", frameW, 48},
      {"FrameW = 48", frameW, 48},
      {"  FrameW = 48\t", frameW, 48},
      {"FrameW\t=\t48", frameW, 48},
      {"; FrameW = 10\r\nFrameW = 48", frameW, 48},
      {"col = abc", lineCount, 0},
      {"col =", lineCount, 0},
      {"", lineCount, 8},
      {"col = 300", lineCount, 44},
      {"col = -1", lineCount, 255},
      {"width = 70000", sheetWidth, 4464},
      {"width = 12.9", sheetWidth, 12},
      {"alpha = 7\r\nalpha = 9", sheetAlpha, 7},
      {"[group]\r\nalpha = 7", sheetAlpha, 255},
      {"ExportBG = 4294967297", exportBG, 1},
      {"x=1\rwidth = 99\rcol=2", sheetWidth, 99},
      {"x=1\nwidth = 98\ncol=2", sheetWidth, 98},
  };
  TempDir dir;
  const std::string path = dir.file("case.anf");
  for (const Case& c : cases) {
    writeBytes(path, std::string("type = 1\r\n") + c.text);
    Document doc;
    ASSERT_TRUE(readDocumentFile(path, doc));
    EXPECT_EQ(c.field(doc), c.value) << c.text;
  }
}

TEST(DocumentFile, ReadsPathsAsText) {
  // The first value keeps its backslashes and everything after the first '=', dropping only the
  // trailing spaces and tab. In the second, the lone high byte, which is not valid UTF-8, becomes
  // its two-byte UTF-8 form.
  const std::pair<const char*, const char*> cases[] = {
      {"directory = C:\\art\\a=b  \t", "C:\\art\\a=b"},
      {"directory = /art/caf\xE9/", "/art/caf\xC3\xA9/"},  // no mark: ISO-8859-1
  };
  TempDir dir;
  const std::string path = dir.file("case.anf");
  for (const auto& [text, directory] : cases) {
    writeBytes(path, std::string("type = 1\r\n") + text);
    Document doc;
    ASSERT_TRUE(readDocumentFile(path, doc));
    EXPECT_EQ(doc.sourceDirectory, directory) << text;
  }
}

}  // namespace
}  // namespace tessaly
