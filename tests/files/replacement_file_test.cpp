#include "files/replacement_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "files/leftovers.h"
#include "support/broken_placement.h"
#include "support/test_support.h"

namespace tessaly {
namespace {

using testing::BrokenPlacement;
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
}

// A followed link whose file does not exist yet has that file made, in the target's folder, and
// stays a link. Relative targets are read from the link's folder, through further links.
TEST(ReplacementFile, AFollowedLinkToNoFileYetMakesItsTarget) {
  TempDir dir;
  fs::create_directory(dir.path() / "out");
  fs::create_symlink("out/second", dir.file("first"));
  fs::create_symlink("new", dir.file("out/second"));
  ReplacementFile file;
  ASSERT_TRUE(save(file, dir.file("first"), "made through two links"));
  EXPECT_EQ(file.targetPath(), dir.file("out/new"));
  ASSERT_TRUE(file.commit());
  EXPECT_TRUE(fs::is_symlink(dir.file("first")));
  EXPECT_TRUE(fs::is_symlink(dir.file("out/second")));
  EXPECT_EQ(readBytes(dir.file("out/new")), "made through two links");

  const struct {
    const char* link;
    std::string target;
    const char* failure;
  } refused[] = {
      {"into a missing folder", dir.file("gone/new"), "No such file or directory"},
      {"a loop", dir.file("a loop"), "Too many levels of symbolic links"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.link);
    fs::create_symlink(c.target, dir.file(c.link));
    ReplacementFile failed;
    EXPECT_FALSE(failed.begin(dir.file(c.link)));
    EXPECT_EQ(failed.failure(), c.failure);
  }
  EXPECT_FALSE(fs::exists(dir.path() / "gone"));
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

// Two targets that exist and one that does not, committed together while renames fail.
struct ThreeTargets {
  ThreeTargets() {
    writeBytes(dir.file("sheet.png"), "old sheet");
    writeBytes(dir.file("sheet.json"), "old data");
  }
  bool commit(int firstFailing, int failing) {
    ReplacementFile sheet;
    ReplacementFile data;
    ReplacementFile css;
    if (!save(sheet, dir.file("sheet.png"), "new sheet") ||
        !save(data, dir.file("sheet.json"), "new data") ||
        !save(css, dir.file("sheet.css"), "new css")) {
      ADD_FAILURE() << "the saves did not begin";
      return false;
    }
    const BrokenPlacement broken(firstFailing, failing);
    const bool committed = ReplacementFile::commitTogether({&sheet, &data, &css});
    for (const ReplacementFile* file : {&sheet, &data, &css}) {
      if (!file->earlierKeptAs().empty()) keptAs.push_back(file->earlierKeptAs());
    }
    return committed;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> names = namesIn(dir.path());
    std::sort(names.begin(), names.end());
    return names;
  }
  TempDir dir;
  std::vector<std::string> keptAs;
};

// Where no hard link keeps the earlier files, a commit that fails at any of its renames gives every
// target its earlier content back and leaves nothing else.
TEST(ReplacementFile, WithoutHardLinksAFailedCommitGivesEveryTargetItsEarlierContentBack) {
  for (int failing = 1; failing <= 8; ++failing) {
    SCOPED_TRACE("rename " + std::to_string(failing) + " fails");
    ThreeTargets targets;
    // Two earlier files set aside and three new ones put in place: five renames.
    const bool committed = targets.commit(failing, 1);
    EXPECT_EQ(committed, failing > 5);
    if (committed) {
      EXPECT_EQ(readBytes(targets.dir.file("sheet.png")), "new sheet");
      EXPECT_EQ(readBytes(targets.dir.file("sheet.json")), "new data");
      EXPECT_EQ(readBytes(targets.dir.file("sheet.css")), "new css");
      EXPECT_EQ(targets.names(),
                (std::vector<std::string>{"sheet.css", "sheet.json", "sheet.png"}));
      continue;
    }
    EXPECT_EQ(readBytes(targets.dir.file("sheet.png")), "old sheet");
    EXPECT_EQ(readBytes(targets.dir.file("sheet.json")), "old data");
    EXPECT_EQ(targets.names(), (std::vector<std::string>{"sheet.json", "sheet.png"}));
    EXPECT_TRUE(targets.keptAs.empty());
  }
}

// When the renames that would give the earlier content back fail too, that content is still
// there, and the file says where: nothing that existed before is lost.
TEST(ReplacementFile, AnEarlierFileThatCannotBePutBackIsKeptAndNamed) {
  for (int failing = 1; failing <= 8; ++failing) {
    SCOPED_TRACE("renames from " + std::to_string(failing) + " on fail");
    ThreeTargets targets;
    const bool committed = targets.commit(failing, 100);
    EXPECT_EQ(committed, failing > 5);
    if (committed) continue;
    std::vector<std::string> earlier;
    for (const char* name : {"sheet.png", "sheet.json"}) {
      const std::string path = targets.dir.file(name);
      if (fs::exists(path) && readBytes(path).starts_with("old"))
        earlier.push_back(readBytes(path));
    }
    for (const std::string& kept : targets.keptAs)
      earlier.push_back(readBytes(kept));
    std::sort(earlier.begin(), earlier.end());
    EXPECT_EQ(earlier, (std::vector<std::string>{"old data", "old sheet"}));
  }
}

// A run killed between setting an earlier file aside and putting the new one in place leaves the
// target missing: the next run in the folder gives the file back. Where the new file got in, the
// one set aside is a leftover.
TEST(ReplacementFile, AFileSetAsideByAKilledRunIsGivenBackWhenItsTargetIsMissing) {
  const long gone = testing::goneProcessId();
  ASSERT_NE(gone, 0);
  const auto asideOfGoneRun = [gone](const std::string& target) {
    std::string name = asideName(target);
    const std::string ours = "-" + std::to_string(::getpid()) + "-";
    return name.replace(name.find(ours), ours.size(), "-" + std::to_string(gone) + "-");
  };
  TempDir dir;
  writeBytes(dir.file(asideOfGoneRun("sheet.png")), "old sheet");
  writeBytes(dir.file(asideOfGoneRun("sheet.json")), "old data");
  writeBytes(dir.file("sheet.json"), "new data");
  removeLeftovers(dir.path().string());
  std::vector<std::string> names = namesIn(dir.path());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"sheet.json", "sheet.png"}));
  EXPECT_EQ(readBytes(dir.file("sheet.png")), "old sheet");
  EXPECT_EQ(readBytes(dir.file("sheet.json")), "new data");
}

}  // namespace
}  // namespace tessaly
