#include "files/replacement_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace tessaly {
namespace {

using testing::namesIn;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

namespace fs = std::filesystem;

bool save(ReplacementFile& file, const std::string& path, const std::string& text,
          LinkRule links = LinkRule::Follow) {
  return file.begin(path, links) &&
         std::fwrite(text.data(), 1, text.size(), file.stream()) == text.size();
}

TEST(ReplacementFile, ALinkIsFollowedOrReplacedAsTheRuleSays) {
  TempDir dir;
  writeBytes(dir.file("real"), "earlier");
  fs::create_symlink(dir.file("real"), dir.file("followed"));
  fs::create_symlink(dir.file("real"), dir.file("replaced"));

  ReplacementFile followed;
  ASSERT_TRUE(save(followed, dir.file("followed"), "through the link"));
  ASSERT_TRUE(followed.commit());
  EXPECT_TRUE(fs::is_symlink(dir.file("followed")));
  EXPECT_EQ(readBytes(dir.file("real")), "through the link");

  ReplacementFile replaced;
  ASSERT_TRUE(save(replaced, dir.file("replaced"), "in place of the link", LinkRule::Replace));
  ASSERT_TRUE(replaced.commit());
  EXPECT_FALSE(fs::is_symlink(dir.file("replaced")));
  EXPECT_EQ(readBytes(dir.file("replaced")), "in place of the link");
  EXPECT_EQ(readBytes(dir.file("real")), "through the link");

  fs::create_symlink(dir.file("nowhere"), dir.file("dangling"));
  ReplacementFile dangling;
  EXPECT_FALSE(dangling.begin(dir.file("dangling")));  // not followed into making a file
  EXPECT_FALSE(dangling.failure().empty());
}

TEST(ReplacementFile, FilesCommittedTogetherAreAllReplacedOrNone) {
  TempDir dir;
  writeBytes(dir.file("sheet.png"), "old sheet");
  ReplacementFile sheet;
  ReplacementFile data;
  ASSERT_TRUE(save(sheet, dir.file("sheet.png"), "new sheet"));
  ASSERT_TRUE(save(data, dir.file("sheet.json"), "new data"));
  // Something takes the data's place before the files are put in place.
  fs::create_directory(dir.path() / "sheet.json");
  writeBytes(dir.file("sheet.json/inside"), "x");
  EXPECT_FALSE(ReplacementFile::commitTogether({&sheet, &data}));
  EXPECT_EQ(readBytes(dir.file("sheet.png")), "old sheet");
  EXPECT_EQ(namesIn(dir.path()).size(), 2u);  // sheet.png and the folder: no temporary left

  fs::remove_all(dir.path() / "sheet.json");
  ReplacementFile sheetAgain;
  ReplacementFile dataAgain;
  ASSERT_TRUE(save(sheetAgain, dir.file("sheet.png"), "new sheet"));
  ASSERT_TRUE(save(dataAgain, dir.file("sheet.json"), "new data"));
  EXPECT_TRUE(ReplacementFile::commitTogether({&sheetAgain, &dataAgain}));
  EXPECT_EQ(readBytes(dir.file("sheet.png")), "new sheet");
  EXPECT_EQ(readBytes(dir.file("sheet.json")), "new data");
  EXPECT_EQ(namesIn(dir.path()).size(), 2u);
}

}  // namespace
}  // namespace tessaly
