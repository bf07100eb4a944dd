/*
 * Tests the command that builds a document from a folder of images. It asks for one file, or for a
 * folder, or takes a given path, and lists that file's directory. It keeps the regular files with
 * an image extension, orders them by name with numbers compared by value, and loads each one as a
 * frame. SeriesRun runs the Ask path on a fresh TestProgram and reads the frame widths back;
 * writeImage makes each image as wide as the name it stands for, so a width list shows the frame
 * order. The other tests call openImageSeries directly to check frames per line, cancels,
 * unreadable folders, Reopen and tags built from subfolders.
 */
#include "app/commands/open_image_series.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/test_support.h"

namespace tessaly {
namespace {

using testing::makeImage;
using testing::Message;
using testing::TempDir;
using testing::TestProgram;

// Compared word for word with what the command reports when a folder holds no image that loads,
// whether it has no image names at all or only names that fail to decode.
const Message kNoImageMessage{"info", "Not image found in the directory"};

// Image files are bitmaps whatever their names say (the content picks the reader); each is
// width pixels wide so a frame tells which file it came from.
void writeImage(const TempDir& dir, const std::string& name, int width, int height = 8) {
  // Every image is 24-bit and one colour; the default height of 8 is the frame height the first
  // test expects.
  testing::writeBmp(dir.file(name), *makeImage(width, height, 24, packRGB(9, 8, 7)));
}

// Writes text that no image reader accepts. Named notes.txt it is skipped for its extension; named
// 2.png it is taken and then fails to decode.
void writeText(const TempDir& dir, const std::string& name) {
  std::ofstream(dir.file(name)) << "not an image";
}

// Runs the menu command on a fresh document, choosing chosenName in dir.
struct SeriesRun {
  // The chosen file only picks the folder to list. It need not be an image (notes.txt) and need
  // not exist (no a.png in the numbered test). Messages are cleared first so the checks see only
  // what this run reports.
  explicit SeriesRun(const TempDir& dir, const std::string& chosenName = "a.png") {
    t.ui.messages.clear();
    t.ui.openFilesAnswers = {dir.file(chosenName)};
    openImageSeries(t.program, OpenMode::Ask, "");
  }
  std::vector<int> frameWidths() const {
    std::vector<int> widths;
    // Reads only up to frameCount, because the table can hold entries past it (six entries for
    // five frames in the first test); an entry with no image reads as width 0.
    for (std::int32_t i = 0; i < t.doc.frameCount; ++i) {
      widths.push_back(widthOf(t.doc.frames[std::size_t(i)].image));
    }
    return widths;
  }
  TestProgram t;
};

// Of these names only a, b, c, d and e load. .png is only an extension, frame.png old does not end
// in one, notes.txt has none, x.png is a folder and pipe.png is not a regular file.
TEST(OpenImageSeries, TakesRegularFilesWithImageExtensionsInAnyCaseInOrder) {
  TempDir dir;
  writeImage(dir, "d.jpeg", 40);
  writeImage(dir, "b.jpg", 20);
  writeImage(dir, "a.png", 10);
  writeImage(dir, "c.bmp", 30);
  writeImage(dir, "e.PNG", 50);
  writeImage(dir, ".png", 60);
  writeImage(dir, "frame.png old", 70);
  writeText(dir, "notes.txt");
  std::filesystem::create_directory(dir.path() / "x.png");
  ASSERT_EQ(mkfifo(dir.file("pipe.png").c_str(), 0600), 0);  // opening it would block
  SeriesRun run(dir, "notes.txt");
  const Document& doc = run.t.doc;

  EXPECT_TRUE(run.t.ui.messages.empty());
  // Widths 10 to 50 give the order a, b, c, d, e, so e.PNG counts despite its upper-case
  // extension.
  EXPECT_EQ(run.frameWidths(), (std::vector<int>{10, 20, 30, 40, 50}));
  // Six entries for five frames: one empty entry follows the last frame.
  EXPECT_EQ(doc.frames.length(), 6u);
  EXPECT_FALSE(imageExists(doc.frames[5].image));
  EXPECT_EQ(doc.previewCountdown, 5);
  // The source directory keeps a trailing separator.
  EXPECT_EQ(doc.sourceDirectory, dir.path().string() + "/");
  // The frame size comes from the first frame, a.png, which is 10 x 8.
  EXPECT_EQ(doc.frameW, 10);
  EXPECT_EQ(doc.frameH, 8);

  // Exactly one request is made: open files, titled Open, with pattern *.* and no default text.
  ASSERT_EQ(run.t.ui.requests.size(), 1u);
  EXPECT_EQ(run.t.ui.requests[0].kind, "openFiles");
  EXPECT_EQ(run.t.ui.requests[0].title, "Open");
  EXPECT_EQ(run.t.ui.requests[0].patternOrPrompt, "*.*");
  EXPECT_EQ(run.t.ui.requests[0].defaultText, "");
}

TEST(OpenImageSeries, NumberedFramesFollowTheirNumbers) {
  TempDir dir;
  for (int i = 1; i <= 11; ++i)
    writeImage(dir, "frame" + std::to_string(i) + ".png", i);
  SeriesRun run(dir);
  // frame10 and frame11 come after frame9, so the digits are compared as numbers; compared as
  // plain text, frame10 would follow frame1.
  EXPECT_EQ(run.frameWidths(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST(OpenImageSeries, FramesKeepTheirOwnSizesAndTheFirstGivesTheFrameSize) {
  TempDir dir;
  writeImage(dir, "1.png", 64, 64);
  writeImage(dir, "2.png", 32, 48);
  SeriesRun run(dir);
  const Document& doc = run.t.doc;
  // frameW and frameH come from 1.png (64 x 64), while 2.png keeps its own 32 x 48 image.
  ASSERT_EQ(doc.frameCount, 2);
  EXPECT_EQ(doc.frameW, 64);
  EXPECT_EQ(doc.frameH, 64);
  EXPECT_EQ(widthOf(doc.frames[1].image), 32);
  EXPECT_EQ(heightOf(doc.frames[1].image), 48);
}

// 2.png is taken for its name but fails to decode. It still counts in frameCount and in the
// message, while the loaded images close up: 3.png becomes frame 1 and the third entry is empty.
TEST(OpenImageSeries, UndecodableFilesCountButLeaveTheLastEntriesEmpty) {
  TempDir dir;
  writeImage(dir, "1.png", 10);
  writeText(dir, "2.png");
  writeImage(dir, "3.png", 30);
  SeriesRun run(dir);
  const Document& doc = run.t.doc;
  EXPECT_EQ(run.t.ui.messages,
            (std::vector<Message>{{"Error",
                                   "Unable to load 1 of the 3 images (2.png): not a PNG, JPEG or "
                                   "BMP image, or damaged"}}));
  ASSERT_EQ(doc.frameCount, 3);
  EXPECT_EQ(run.frameWidths(), (std::vector<int>{10, 30, 0}));
  EXPECT_EQ(doc.frames.length(), 4u);
}

TEST(OpenImageSeries, FramesPerLineIsTheRoundedQuotientByTheLineCount) {
  struct Case {
    int images;
    int lineCount;
    int framesPerLine;
  };
  // Further examples: 5 / 4 = 1.25 gives 1, 1 / 4 = 0.25 gives 0 and 7 / 2 = 3.5 gives 4. A line
  // count of 0 sets frames per line to the image count.
  const Case cases[] = {
      {6, 4, 2},                                   // 1.5 rounds up
      {5, 4, 1}, {1, 4, 0}, {7, 2, 4}, {3, 0, 3},  // no line count: all frames on one line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.images << " images, " << c.lineCount << " lines");
    TempDir dir;
    for (int i = 0; i < c.images; ++i)
      writeImage(dir, std::to_string(i) + ".bmp", 4);
    TestProgram t;
    t.doc.lineCount = static_cast<std::uint8_t>(c.lineCount);
    // Reopen with a file inside the folder lists that folder without asking.
    openImageSeries(t.program, OpenMode::Reopen, dir.file("0.bmp"));
    EXPECT_EQ(t.doc.frameCount, c.images);
    EXPECT_EQ(t.doc.framesPerLine, c.framesPerLine);
  }
}

TEST(OpenImageSeries, CancelAndFoldersWithoutAnImageThatLoadsKeepTheDocument) {
  TempDir empty;
  writeText(empty, "notes.txt");
  TempDir fakes;
  writeText(fakes, "1.png");
  writeText(fakes, "2.jpg");
  struct Case {
    const char* what;
    OpenMode mode;
    std::string answer;
    std::vector<Message> messages;
  };
  // Each case fails before the document changes. For the unreadable folders, the error names the
  // path up to its last separator and gives the system's text for the failure.
  const Case cases[] = {
      {"cancel", OpenMode::Ask, "", {}},
      {"no image", OpenMode::Ask, empty.file("notes.txt"), {kNoImageMessage}},
      {"no image that loads", OpenMode::Ask, fakes.file("1.png"), {kNoImageMessage}},
      // A folder that cannot be listed is not taken for one without images.
      {"missing directory",
       OpenMode::Ask,
       empty.file("gone/a.png"),
       {{"Error",
         "Unable to read the folder (" + empty.file("gone/") + "): No such file or directory"}}},
      {"a file named as the folder",
       OpenMode::Given,
       empty.file("notes.txt/a.png"),
       {{"Error",
         "Unable to read the folder (" + empty.file("notes.txt/") + "): Not a directory"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram t;
    // Two frames, a sprite-sheet type and two frames per line make a document that a failed open
    // must leave as it is.
    testing::addFrames(t.doc, 2);
    t.doc.docType = DocType::SpriteSheet;
    t.doc.framesPerLine = 2;
    t.ui.messages.clear();
    t.ui.scrollInner.clear();
    t.ui.openFilesAnswers = {c.answer};
    // Ask reads its path from the dialog answer, while Given takes it as the third argument.
    // scrollInner staying empty shows that no layout reached the scroll area.
    EXPECT_FALSE(openImageSeries(t.program, c.mode, c.mode == OpenMode::Ask ? "" : c.answer));

    EXPECT_EQ(t.doc.docType, DocType::SpriteSheet);
    EXPECT_EQ(t.doc.frameCount, 2);
    EXPECT_EQ(t.doc.framesPerLine, 2);
    EXPECT_EQ(t.ui.messages, c.messages);
    EXPECT_TRUE(t.ui.scrollInner.empty());
  }
}

// Reopen asks nothing and leaves sourceDirectory as it was ("kept"), whereas an Ask run sets it to
// the listed folder.
TEST(OpenImageSeries, ReopenScansTheDirectoryPartWithoutAsking) {
  TempDir dir;
  writeImage(dir, "walk1.png", 12);
  writeImage(dir, "walk2.png", 13);
  TestProgram t;
  t.ui.messages.clear();
  t.doc.sourceDirectory = "kept";
  // Without a trailing separator the last component is dropped: "dir/walk1.png" lists dir.
  openImageSeries(t.program, OpenMode::Reopen, dir.file("walk1.png"));
  EXPECT_TRUE(t.ui.requests.empty());
  EXPECT_TRUE(t.ui.messages.empty());
  EXPECT_EQ(t.doc.frameCount, 2);
  EXPECT_EQ(t.doc.sourceDirectory, "kept");

  TempDir emptied;
  TestProgram again;
  again.ui.messages.clear();
  // A path that ends in a separator lists that folder itself; this one is empty, so it yields no
  // frames and the no-image message.
  openImageSeries(again.program, OpenMode::Reopen, emptied.path().string() + "/");
  EXPECT_EQ(again.doc.frameCount, 0);
  EXPECT_EQ(again.ui.messages, std::vector<Message>{kNoImageMessage});

  // As a series document reopens its folder: one that is gone is told as such.
  TestProgram gone;
  gone.ui.messages.clear();
  // A folder that is gone returns false with the read error instead of the no-image message.
  EXPECT_FALSE(openImageSeries(gone.program, OpenMode::Reopen, emptied.file("gone/")));
  EXPECT_EQ(gone.doc.frameCount, 0);
  EXPECT_EQ(gone.ui.messages,
            (std::vector<Message>{{"Error", "Unable to read the folder (" + emptied.file("gone/") +
                                                "): No such file or directory"}}));
}

// Open Folder of Images asks for the folder itself, so a folder whose images all lie in
// subfolders opens as one series tagged by them; a cancel keeps the document.
TEST(OpenImageSeries, AskingForAFolderOpensItsSubfoldersAsTags) {
  TempDir dir;
  for (const char* name : {"anim/walk/1.png", "anim/walk/2.png", "anim/idle/1.png"}) {
    std::filesystem::create_directories((dir.path() / name).parent_path());
    writeImage(dir, name, 4);
  }
  TestProgram t;
  t.ui.folderAnswers = {dir.file("anim") + "/"};
  EXPECT_TRUE(openImageSeries(t.program, OpenMode::AskFolder, ""));
  ASSERT_EQ(t.ui.requests.size(), 1u);
  EXPECT_EQ(t.ui.requests[0].kind, "folder");
  EXPECT_TRUE(t.ui.messages.empty());
  EXPECT_EQ(t.doc.frameCount, 3);
  EXPECT_EQ(t.doc.tags.all(), (std::vector<AnimationTag>{{"idle", 0, 0}, {"walk", 1, 2}}));

  // No folder answer is left, which acts as a cancel: the call returns false and the three frames
  // stay.
  EXPECT_FALSE(openImageSeries(t.program, OpenMode::AskFolder, ""));  // cancelled
  EXPECT_EQ(t.doc.frameCount, 3);
}

}  // namespace
}  // namespace tessaly
