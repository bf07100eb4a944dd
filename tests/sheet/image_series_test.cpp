#include "sheet/image_series.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_support.h"

namespace tessaly {
namespace {

using testing::makeImage;
using testing::TempDir;
using testing::writeBmp;
using testing::writeBytes;

TEST(ImageSeries, CountsTheFilesAndThoseThatDoNotDecode) {
  TempDir dir;
  writeBmp(dir.file("walk10.bmp"), *makeImage(30, 6, 24, packRGB(1, 2, 3)));
  writeBmp(dir.file("walk2.png"), *makeImage(20, 4, 24, packRGB(1, 2, 3)));
  writeBytes(dir.file("walk3.jpg"), "not a picture");
  writeBytes(dir.file("notes.txt"), "not listed");
  std::filesystem::create_directory(dir.path() / "walk1.png");  // a folder is never a frame

  EXPECT_EQ(listImageFiles(dir.path().string() + "/").names,
            (std::vector<std::string>{"walk2.png", "walk3.jpg", "walk10.bmp"}));
  Document doc;
  const ImageSeriesLoad load = loadImageSeries(doc, dir.path().string() + "/");
  EXPECT_EQ(load.files, 3);
  EXPECT_EQ(load.unreadable, 1);
  EXPECT_EQ(doc.frameCount, 3);
  ASSERT_EQ(doc.frames.length(), 4u);
  EXPECT_EQ(widthOf(doc.frames[0].image), 20);
  EXPECT_EQ(widthOf(doc.frames[1].image), 30);
  EXPECT_FALSE(imageExists(doc.frames[2].image));
  EXPECT_EQ(doc.frameW, 20);
  EXPECT_EQ(doc.frameH, 4);
  EXPECT_EQ(doc.previewCountdown, 3);
}

// The extension is matched in any case: a folder written by a camera or another system loses no
// frame.
TEST(ImageSeries, ListsImageExtensionsWrittenInAnyCase) {
  TempDir dir;
  for (const char* name : {"walk1.png", "walk2.PNG", "walk3.Png", "walk4.JPG", "walk5.Jpeg",
                           "walk6.bMp", "walk7.pngx", "walk8.PNG.txt"}) {
    writeBytes(dir.file(name), "listed by name alone");
  }
  EXPECT_EQ(listImageFiles(dir.path().string() + "/").names,
            (std::vector<std::string>{"walk1.png", "walk2.PNG", "walk3.Png", "walk4.JPG",
                                      "walk5.Jpeg", "walk6.bMp"}));
}

TEST(ImageSeries, AFolderWithoutImagesChangesOnlyTheFrameCount) {
  TempDir dir;
  writeBytes(dir.file("notes.txt"), "not listed");
  Document doc;
  doc.frames.resize(3);
  doc.frameCount = 2;
  doc.frameW = 17;
  const ImageSeriesLoad load = loadImageSeries(doc, dir.path().string() + "/");
  EXPECT_FALSE(load.unlisted);
  EXPECT_EQ(load.files, 0);
  EXPECT_EQ(doc.frameCount, 0);
  EXPECT_EQ(doc.frames.length(), 3u);
  EXPECT_EQ(doc.frameW, 17);
}

// A folder that cannot be listed gives the system's reason, not an empty list, and leaves the
// document as it was.
TEST(ImageSeries, AFolderThatCannotBeListedSaysWhyAndChangesNothing) {
  TempDir dir;
  writeBytes(dir.file("walk1.png"), "a file, not a folder");
  const struct {
    std::string folder;
    std::errc reason;
  } cases[] = {
      {dir.file("missing/"), std::errc::no_such_file_or_directory},
      {dir.file("walk1.png/"), std::errc::not_a_directory},
      {std::string(), std::errc::no_such_file_or_directory},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    const ImageFileListing listing = listImageFiles(c.folder);
    EXPECT_EQ(listing.error, std::make_error_code(c.reason));
    EXPECT_TRUE(listing.names.empty());
    Document doc;
    doc.frames.resize(3);
    doc.frameCount = 2;
    const ImageSeriesLoad load = loadImageSeries(doc, c.folder);
    EXPECT_EQ(load.unlisted, std::make_error_code(c.reason));
    EXPECT_EQ(load.files, 0);
    EXPECT_EQ(doc.frameCount, 2);
    EXPECT_EQ(doc.frames.length(), 3u);
  }
}

}  // namespace
}  // namespace tessaly
