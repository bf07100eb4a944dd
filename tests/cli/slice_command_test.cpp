#include <gtest/gtest.h>

#include "cli_test_files.h"

namespace tessaly::testing {
namespace {

Colour cellColour(int column, int row) {
  return packRGBA(unsigned(column) * 60 + 10, unsigned(row) * 90 + 20, 30, 128);
}

// A 14 x 9 sheet of 4 x 4 cells: 3 whole columns and 2 whole lines, with a strip of 2 columns
// and 1 line that holds no whole cell.
void writeSheet(const std::string& path) {
  ImageHandle sheet = makeImage(14, 9, 32, packRGBA(0, 0, 0, 0));
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 14; ++x)
      setPixelAt(*sheet, x, y, cellColour(x / 4, y / 4));
  }
  ASSERT_TRUE(savePng(sheet.get(), path));
}

TEST(SliceCommand, WritesEveryWholeCellAsItsOwnFile) {
  for (const char* jobs : {"1", "2"}) {
    SCOPED_TRACE(jobs);
    TempDir work;
    writeSheet(work.file("sheet.png"));
    const CliRun run = runCommandLine({"slice", work.file("sheet.png"), "--frame", "4x4", "-o",
                                       work.file("out/frames"), "-j", jobs});
    ASSERT_EQ(run.status, 0) << run.err;

    std::set<std::string> expected;
    for (int i = 0; i < 6; ++i)
      expected.insert("frame_000" + std::to_string(i) + ".png");
    EXPECT_EQ(namesUnder(work.path() / "out/frames"), expected);  // made, and nothing else
    for (int i = 0; i < 6; ++i) {
      const ImageHandle frame =
          loadImage(work.file("out/frames/frame_000" + std::to_string(i) + ".png"));
      ASSERT_NE(frame, nullptr);
      EXPECT_EQ(frame->width, 4);
      EXPECT_EQ(frame->height, 4);
      EXPECT_EQ(pixelAt(*frame, 0, 0), cellColour(i % 3, i / 3)) << "frame " << i;
      EXPECT_EQ(pixelAt(*frame, 3, 3), cellColour(i % 3, i / 3)) << "frame " << i;
    }
  }
}

TEST(SliceCommand, BadInputFailsBeforeAnythingIsWritten) {
  const struct {
    const char* what;
    const char* sheet;  // "sheet.png" is a good sheet, "text.png" holds text
    const char* frame;
    const char* output;
    const char* message;
  } cases[] = {
      {"missing sheet", "missing.png", "4x4", "out", "cannot open"},
      {"damaged sheet", "text.png", "4x4", "out", "not a PNG, JPEG or BMP image"},
      {"frame larger than the sheet", "sheet.png", "16x4", "out", "smaller than one frame of 16x4"},
      {"output is a file", "sheet.png", "4x4", "text.png", "not a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir work;
    writeSheet(work.file("sheet.png"));
    writeText(work.file("text.png"), "not a picture");
    const std::set<std::string> before = namesUnder(work.path());
    const CliRun run = runCommandLine(
        {"slice", work.file(c.sheet), "--frame", c.frame, "-o", work.file(c.output)});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(namesUnder(work.path()), before);
  }
}

TEST(SliceCommand, AFrameSizeOutsideTheSpinsRangeIsAUsageError) {
  TempDir work;
  writeSheet(work.file("sheet.png"));
  const CliRun run = runCommandLine(
      {"slice", work.file("sheet.png"), "--frame", "3000x4", "-o", work.file("out")});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("each side 1 to 2048"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Try 'tessaly-cli slice --help'."), std::string::npos) << run.err;
  EXPECT_EQ(namesUnder(work.path()), std::set<std::string>{"sheet.png"});
}

TEST(SliceCommand, AFailedWriteRemovesTheFramesAlreadyWritten) {
  for (const char* jobs : {"1", "2"}) {
    SCOPED_TRACE(jobs);
    TempDir work;
    writeSheet(work.file("sheet.png"));
    // A folder in the place of one frame file makes its write fail.
    std::filesystem::create_directories(work.path() / "out/frame_0003.png");
    writeText(work.file("out/keep.txt"), "mine");
    const CliRun run = runCommandLine(
        {"slice", work.file("sheet.png"), "--frame", "4x4", "-o", work.file("out"), "-j", jobs});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
    EXPECT_EQ(namesUnder(work.path() / "out"),
              (std::set<std::string>{"frame_0003.png", "keep.txt"}));
  }
}

TEST(SliceCommand, AFailedSliceRemovesTheFoldersItMade) {
  TempDir work;
  writeSheet(work.file("sheet.png"));
  CliRun run;
  {
    FileSizeLimit limit(40);  // every frame file needs more
    ASSERT_TRUE(limit.active());
    run = runCommandLine(
        {"slice", work.file("sheet.png"), "--frame", "4x4", "-o", work.file("made/deeper")});
  }
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("File too large"), std::string::npos) << run.err;
  EXPECT_EQ(namesUnder(work.path()), std::set<std::string>{"sheet.png"});
}

// What a frame size leaves out of the sheet is said; the frames that fit are written.
TEST(SliceCommand, SaysWhatTheFramesLeaveOut) {
  const struct {
    const char* frame;
    int frames;
    const char* warning;  // empty: none
  } cases[] = {
      {"4x4", 6,
       "tessaly-cli: warning: frames of 4x4 leave out 2 pixels on the right and 1 at the bottom "
       "of "},
      {"7x9", 2, ""},
      {"7x4", 4, "tessaly-cli: warning: frames of 7x4 leave out 1 pixel at the bottom of "},
      {"3x9", 4, "tessaly-cli: warning: frames of 3x9 leave out 2 pixels on the right of "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame);
    TempDir work;
    writeSheet(work.file("sheet.png"));
    const CliRun run = runCommandLine(
        {"slice", work.file("sheet.png"), "--frame", c.frame, "-o", work.file("out")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(namesUnder(work.path() / "out").size(), std::size_t(c.frames));
    EXPECT_EQ(run.err,
              *c.warning == '\0' ? std::string() : c.warning + work.file("sheet.png") + "\n");
  }
}

TEST(SliceCommand, MoreFramesThanASliceWritesAreRefused) {
  TempDir work;
  const ImageHandle sheet = makeImage(257, 256, 32, packRGBA(1, 2, 3, 255));
  ASSERT_TRUE(savePng(sheet.get(), work.file("sheet.png")));
  const CliRun run =
      runCommandLine({"slice", work.file("sheet.png"), "--frame", "1x1", "-o", work.file("out")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tessaly-cli: error: the sheet " + work.file("sheet.png") +
                         " holds 65792 frames of 1x1, more than the 65536 a slice writes: "
                         "give a larger frame\n");
  EXPECT_EQ(namesUnder(work.path()), std::set<std::string>{"sheet.png"});
}

}  // namespace
}  // namespace tessaly::testing
