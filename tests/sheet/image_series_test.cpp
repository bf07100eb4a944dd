#include "sheet/image_series.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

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

// A fixture folder: each file a 24-bit bitmap whose width tells it apart, whatever its extension;
// names ending in "/" are made as folders.
void writeFiles(const TempDir& dir, const std::vector<std::string>& names) {
  int width = 1;
  for (const std::string& name : names) {
    if (name.ends_with('/')) {
      std::filesystem::create_directories(dir.path() / name);
    } else {
      std::filesystem::create_directories((dir.path() / name).parent_path());
      writeBmp(dir.file(name), *makeImage(width++, 2, 24, packRGB(1, 2, 3)));
    }
  }
}

std::vector<AnimationTag> tagsOver(
    std::initializer_list<std::tuple<std::string, std::int32_t, std::int32_t>> ranges) {
  std::vector<AnimationTag> tags;
  for (const auto& [name, first, last] : ranges)
    tags.push_back({name, first, last, PlayDirection::Forward, 0});
  return tags;
}

// Subfolders are one series in the natural order of the folders, then of their files, one level
// deep; each subfolder with images tags its frames. Without being asked that happens only for a
// folder without images of its own.
TEST(ImageSeries, SubfoldersMakeOneSeriesTaggedByFolder) {
  TempDir dir;
  writeFiles(dir, {"walk10/2.png", "walk10/10.png", "walk2/1.png", "empty/", "walk2/deep/9.png",
                   "walk2/notes.png.txt"});
  writeBytes(dir.file("empty/notes.txt"), "no image");
  const std::string folder = dir.path().string() + "/";
  const std::vector<std::string> subfolderFiles = {"walk2/1.png", "walk10/2.png", "walk10/10.png"};

  for (const SeriesTags tags : {SeriesTags::Automatic, SeriesTags::Folders}) {
    const ImageSeriesListing listing = listImageSeries(folder, tags);
    EXPECT_FALSE(listing.error);
    EXPECT_EQ(listing.names, subfolderFiles);
    EXPECT_EQ(listing.tags, tagsOver({{"walk2", 0, 0}, {"walk10", 1, 2}}));
    EXPECT_TRUE(listing.untagged.empty());
  }
  EXPECT_TRUE(listImageSeries(folder, SeriesTags::None).names.empty());

  Document doc;
  const ImageSeriesLoad load = loadImageSeries(doc, folder);
  EXPECT_EQ(load.files, 3);
  ASSERT_EQ(doc.frameCount, 3);
  EXPECT_EQ(*doc.seriesFiles, subfolderFiles);
  EXPECT_EQ(widthOf(doc.frames[2].image), 2);  // walk10/10.png
  EXPECT_EQ(doc.tags.all(), tagsOver({{"walk2", 0, 0}, {"walk10", 1, 2}}));

  // Images of its own: the folder is the series it always was, unless folders are asked for,
  // which puts its own images first, untagged.
  writeBmp(dir.file("cover.png"), *makeImage(9, 2, 24, packRGB(1, 2, 3)));
  EXPECT_EQ(listImageSeries(folder, SeriesTags::Automatic).names,
            std::vector<std::string>{"cover.png"});
  EXPECT_TRUE(listImageSeries(folder, SeriesTags::Automatic).tags.empty());
  const ImageSeriesListing both = listImageSeries(folder, SeriesTags::Folders);
  EXPECT_EQ(both.names, (std::vector<std::string>{"cover.png", "walk2/1.png", "walk10/2.png",
                                                  "walk10/10.png"}));
  EXPECT_EQ(both.tags, tagsOver({{"walk2", 1, 1}, {"walk10", 2, 3}}));
}

// A subfolder whose name cannot be a tag still gives its frames, untagged and listed as such; a
// name that is not UTF-8 is read as ISO-8859-1, so it may meet a UTF-8 name it cannot share.
TEST(ImageSeries, SubfoldersThatCannotNameATagGiveUntaggedFrames) {
  TempDir dir;
  writeFiles(dir, {"caf\xC3\xA9/1.png", "caf\xE9/1.png", "caf\xE9/2.png", "idle /1.png",
                   "tab\tname/1.png", std::string(200, '\xE9') + "/1.png", "walk/1.png"});
  const ImageSeriesListing listing =
      listImageSeries(dir.path().string() + "/", SeriesTags::Automatic);
  ASSERT_EQ(listing.names.size(), 7u);
  // The UTF-8 name sorts first (byte C3 before E9), so it takes the tag.
  std::map<std::string, std::string> tagged;  // name -> its first file
  for (const AnimationTag& tag : listing.tags)
    tagged[tag.name] = listing.names[static_cast<std::size_t>(tag.first)];
  EXPECT_EQ(tagged, (std::map<std::string, std::string>{{"caf\xC3\xA9", "caf\xC3\xA9/1.png"},
                                                        {"walk", "walk/1.png"}}));
  using Why = UntaggedFrames::Why;
  using Untagged = std::tuple<Why, std::string, std::string>;  // why, name, last file
  std::map<std::string, Untagged> untagged;                    // by first file
  for (const UntaggedFrames& frames : listing.untagged)
    untagged[frames.firstFile] = {frames.why, frames.name, frames.lastFile};
  // 200 bytes of Latin-1 are 400 of UTF-8: too long for a tag.
  const std::string longName(200, '\xE9');
  std::string longTag;
  for (int i = 0; i < 200; ++i)
    longTag += "\xC3\xA9";
  EXPECT_EQ(untagged, (std::map<std::string, Untagged>{
                          {"caf\xE9/1.png", {Why::NameTaken, "caf\xC3\xA9", "caf\xE9/2.png"}},
                          {"idle /1.png", {Why::InvalidName, "idle ", "idle /1.png"}},
                          {"tab\tname/1.png", {Why::InvalidName, "tab\tname", "tab\tname/1.png"}},
                          {longName + "/1.png", {Why::InvalidName, longTag, longName + "/1.png"}},
                      }));
}

TEST(ImageSeries, TagStemsLeaveOutTheTrailingNumberAndItsSeparator) {
  const struct {
    std::string file;
    std::string stem;
  } cases[] = {
      {"walk_01.png", "walk"},
      {"walk-2.PNG", "walk"},
      {"walk.3.png", "walk"},
      {"walk 4.jpg", "walk"},
      {"walk.png", "walk"},
      {"walk__-07.png", "walk"},
      {"v2_01.png", "v2"},
      {"a.b_1.png", "a.b"},
      {"walk_01_.png", "walk_01"},
      {"01.png", ""},
      {"_01.png", ""},
      {"idle/jump1.png", "jump"},
      {"left\\b1.png", "left\\b"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tagStemOf(c.file), c.stem) << c.file;
}

// Consecutive files of one stem share a tag; a stem met again after another gets no second tag
// of the same name: those frames stay untagged and are listed.
TEST(ImageSeries, NamesTagRunsOfOneStemOnce) {
  TempDir dir;
  writeFiles(dir, {"run_1.png", "run_2.png", "run_2b_1.png", "run_3.png", "jump-01.png",
                   "jump-02.png", "07.png", "sub/skip_1.png"});
  const ImageSeriesListing listing = listImageSeries(dir.path().string() + "/", SeriesTags::Names);
  EXPECT_EQ(listing.names,
            (std::vector<std::string>{"07.png", "jump-01.png", "jump-02.png", "run_1.png",
                                      "run_2.png", "run_2b_1.png", "run_3.png"}));
  EXPECT_EQ(listing.tags, tagsOver({{"jump", 1, 2}, {"run", 3, 4}, {"run_2b", 5, 5}}));
  ASSERT_EQ(listing.untagged.size(), 1u);
  EXPECT_EQ(listing.untagged[0].why, UntaggedFrames::Why::NameTaken);
  EXPECT_EQ(listing.untagged[0].name, "run");
  EXPECT_EQ(listing.untagged[0].firstFile, "run_3.png");
  EXPECT_EQ(listing.untagged[0].lastFile, "run_3.png");
}

// A file that does not decode leaves its place to the next: the tags follow the frames that
// loaded, and a tag none of whose files loaded is gone.
TEST(ImageSeries, TagsFollowTheFramesThatLoaded) {
  TempDir dir;
  writeFiles(dir, {"a/1.png", "b/2.png", "c/1.png", "c/3.png"});
  writeBytes(dir.file("a/2.png"), "not a picture");
  writeBytes(dir.file("b/1.png"), "not a picture");
  writeBytes(dir.file("c/2.png"), "not a picture");
  Document doc;
  const ImageSeriesLoad load = loadImageSeries(doc, dir.path().string() + "/");
  EXPECT_EQ(load.files, 7);
  EXPECT_EQ(load.unreadable, 3);
  EXPECT_EQ(doc.frameCount, 7);
  EXPECT_EQ(doc.tags.all(), tagsOver({{"a", 0, 0}, {"b", 1, 1}, {"c", 2, 3}}));
  EXPECT_EQ(widthOf(doc.frames[3].image), 4);  // c/3.png

  TempDir gone;
  writeFiles(gone, {"a/1.png"});
  writeBytes(gone.file("b/1.png"), "not a picture");
  Document partly;
  loadImageSeries(partly, gone.path().string() + "/");
  EXPECT_EQ(partly.tags.all(), tagsOver({{"a", 0, 0}}));
}

}  // namespace
}  // namespace tessaly
