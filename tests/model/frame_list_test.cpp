/*
 * Checks the optional [frames] section of the document file. documentFileText writes the section
 * after the key lines only when framesEdited reports a change, with one line per frame naming a
 * sheet cell, a series file, an empty entry or a pasted image. readDocumentFile fills
 * DocumentFileExtras::frames from this section when handed a DocumentFileExtras. On reading, bad
 * lines are counted in FrameList::damaged, at most kMaxFrames entries are kept, and series file
 * names that could point outside the series folder are refused.
 */
#include "model/frame_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/document_file.h"
#include "support/test_support.h"

namespace tessaly {
namespace {

using testing::makeImage;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

// The text up to and including the CR LF that ends the 28th key line.
std::string keyLines(const std::string& text) {
  // Each find resumes just past the last CR LF found, so after 29 rounds end is the length of the
  // key block that a frame section would follow.
  std::size_t end = 0;
  for (int line = 0; line < 29; ++line)  // the empty first line, then 28 keys
    end = text.find("\r\n", end) + 2;
  return text.substr(0, end);
}

TEST(FrameList, AnUneditedDocumentHasNoFrameSectionAndAnEditedOneListsEveryFrame) {
  Document doc = testing::openedSheetDocument(4);
  // An opened sheet whose frames are untouched writes no section at all, so its text holds no '['.
  EXPECT_FALSE(framesEdited(doc));
  const std::string unedited = documentFileText(doc);
  EXPECT_EQ(unedited.find('['), std::string::npos);

  doc.frames[1].mirrored = true;
  doc.frames.resize(5);
  doc.frames[4].image = makeImage(2, 2, 32, 0);  // pasted from elsewhere
  // Frame 3 becomes an entry with neither source nor image and frame 4 an image with no source;
  // they are written as the empty and pasted lines, and frameCount is raised to match the five
  // entries.
  doc.frames[3] = FrameEntry{};                  // an entry without an image
  doc.frameCount = 5;
  EXPECT_TRUE(framesEdited(doc));
  const std::string edited = documentFileText(doc);
  // Editing frames changes no key line; the section is only appended after them.
  EXPECT_EQ(keyLines(edited), keyLines(unedited));
  EXPECT_EQ(edited.substr(keyLines(edited).size()),
            "[frames]\r\n"
            "cell = 0\r\n"
            "mirroredCell = 1\r\n"
            "cell = 2\r\n"
            "empty = \r\n"
            "pasted = \r\n");
}

TEST(FrameList, SeriesFramesAreListedByFileName) {
  Document doc;
  doc.seriesFiles = std::make_shared<const std::vector<std::string>>(
      std::vector<std::string>{"walk 1.png", "walk=2.png", "idle/01.png", "left\\b/caf\xE9.png"});
  doc.frames.resize(4);
  // A File source is an index into seriesFiles, so frame 0 is walk=2.png mirrored and frame 1 is
  // walk 1.png; frames need not follow the list's order.
  doc.frames[0].source = FrameSource{FrameSource::Kind::File, 1};
  doc.frames[0].mirrored = true;
  doc.frames[1].source = FrameSource{FrameSource::Kind::File, 0};
  doc.frames[2].source = FrameSource{FrameSource::Kind::File, 2};
  doc.frames[3].source = FrameSource{FrameSource::Kind::File, 3};
  doc.frameCount = 4;
  // savedFrames, taken before writing, is what reading the file must give back.
  const std::vector<SavedFrame> saved = savedFrames(doc);
  TempDir dir;
  Document written = doc;
  ASSERT_TRUE(writeDocumentFile(written, dir.file("walk.anf")));

  Document read;
  DocumentFileExtras extras;
  const FrameList& list = extras.frames;
  // Passing extras makes readDocumentFile also report the frame section, through the list
  // reference into it.
  ASSERT_TRUE(readDocumentFile(dir.file("walk.anf"), read, &extras));
  EXPECT_TRUE(list.present);
  EXPECT_EQ(list.damaged, 0);
  EXPECT_EQ(list.frames, saved);
  ASSERT_EQ(list.frames.size(), 4u);
  EXPECT_EQ(list.frames[0].file, "walk=2.png");
  EXPECT_TRUE(list.frames[0].mirrored);
  EXPECT_EQ(list.frames[1].file, "walk 1.png");
  // A subfolder's file keeps its folder, and a name that is not UTF-8 its bytes.
  EXPECT_EQ(list.frames[2].file, "idle/01.png");
  EXPECT_EQ(list.frames[3].file, "left\\b/caf\xE9.png");
}

// A file line of a hostile document can only name a file inside the series folder: any name
// that could lead elsewhere (absolute, a drive, "." or ".." parts, empty parts, "\" taken as a
// separator as other systems do) is a damaged line.
TEST(FrameList, FileNamesThatCouldLeaveTheSeriesFolderAreDamagedLines) {
  const std::vector<std::string> refused = {
      "/etc/passwd.png",
      "\\server\\share\\x.png",
      "../x.png",
      "idle/../../x.png",
      "idle/./01.png",
      "..\\x.png",
      "idle\\..\\..\\x.png",
      "C:\\x.png",
      "c:x.png",
      "idle//01.png",
      "idle/",
      ".",
      "..",
      "idle\\",
  };
  const std::vector<std::string> kept = {"walk.png",      "idle/01.png", "..x.png",
                                         "idle/.png.png", "a\\b.png",    "x..png"};
  std::string text = "[frames]\r\n";
  for (const std::string& name : refused)
    text += "mirroredFile = " + name + "\r\n";
  for (const std::string& name : kept)
    text += "file = " + name + "\r\n";
  TempDir dir;
  writeBytes(dir.file("hostile.anf"), text);
  Document doc;
  DocumentFileExtras extras;
  ASSERT_TRUE(readDocumentFile(dir.file("hostile.anf"), doc, &extras));
  // Every refused line adds one to damaged without ending the read, and the kept names come back
  // in file order.
  EXPECT_EQ(extras.frames.damaged, static_cast<std::int32_t>(refused.size()));
  std::vector<std::string> read;
  for (const SavedFrame& frame : extras.frames.frames)
    read.push_back(frame.file);
  EXPECT_EQ(read, kept);
}

TEST(FrameList, DamagedLinesAreCountedAndTheKeysStillRead) {
  TempDir dir;
  // Inside the section the word matches in any case (CELL), cells -1 and 65536 and the non-number
  // x are refused, a file name must not be empty, and frame is not a known word. The line without
  // '=' is not counted, and [other] ends the section, so its cell = 9 is not read: 3, 7 and a.png
  // remain.
  writeBytes(dir.file("damaged.anf"),
             "FrameW = 48\r\n[frames]\r\ncell = 3\r\nCELL = 7\r\ncell = -1\r\ncell = x\r\n"
             "cell = 65536\r\nfile = \r\nframe = 2\r\nmirroredFile = a.png\r\nno equals here\r\n"
             "[other]\r\ncell = 9\r\n");
  Document doc;
  DocumentFileExtras extras;
  const FrameList& list = extras.frames;
  ASSERT_TRUE(readDocumentFile(dir.file("damaged.anf"), doc, &extras));
  EXPECT_EQ(doc.frameW, 48);
  EXPECT_EQ(list.damaged, 5);  // -1, x, 65536, an empty file name, an unknown word
  ASSERT_EQ(list.frames.size(), 3u);
  EXPECT_EQ(list.frames[1].cell, 7);
  EXPECT_EQ(list.frames[2].kind, SavedFrame::Kind::File);
  EXPECT_TRUE(list.frames[2].mirrored);

  writeBytes(dir.file("plain.anf"), "FrameW = 48\r\n[other]\r\ncell = 1\r\n");
  // extras is reused: a file without a frames section clears present and the earlier frames, so
  // each read replaces what the previous one left.
  ASSERT_TRUE(readDocumentFile(dir.file("plain.anf"), doc, &extras));
  EXPECT_FALSE(list.present);
  EXPECT_TRUE(list.frames.empty());
}

TEST(FrameList, LinesPastTheFrameLimitAreCountedNotKept) {
  std::string text = "[frames]\r\n";
  // Of kMaxFrames + 3 lines, the first kMaxFrames are kept and the 3 past the limit count as
  // damaged.
  for (std::int32_t i = 0; i < kMaxFrames + 3; ++i)
    text += "cell = 0\r\n";
  TempDir dir;
  writeBytes(dir.file("long.anf"), text);
  Document doc;
  DocumentFileExtras extras;
  const FrameList& list = extras.frames;
  ASSERT_TRUE(readDocumentFile(dir.file("long.anf"), doc, &extras));
  EXPECT_EQ(list.frames.size(), std::size_t(kMaxFrames));
  EXPECT_EQ(list.damaged, 3);
}

}  // namespace
}  // namespace tessaly
