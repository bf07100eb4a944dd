// New files put into a folder together: all of them or none, a planted link replaced rather than
// followed, stale names removed, other files kept, and a move that a kill stopped half-way
// finished by the next run there, even when its journal cannot be read.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "files/leftovers.h"
#include "files/staged_folder.h"
#include "support/test_support.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

std::set<std::string> namesIn(const fs::path& dir) {
  const std::vector<std::string> names = testing::namesIn(dir);
  return {names.begin(), names.end()};
}

TEST(StagedFolder, CommitReplacesTheNamedFilesRemovesTheStaleOnesAndKeepsTheRest) {
  TempDir dir;
  writeBytes(dir.path() / "a", "old a");
  writeBytes(dir.path() / "stale", "old stale");
  writeBytes(dir.path() / "mine.txt", "the user's");
  writeBytes(dir.path() / "secret", "not to be touched");
  fs::create_symlink(dir.path() / "secret", dir.path() / "b");  // planted where b goes

  {
    StagedFolder staged;
    ASSERT_TRUE(staged.begin(dir.path().string()));
    writeBytes(fs::path(staged.path()) / "a", "new a");
    writeBytes(fs::path(staged.path()) / "b", "new b");
    EXPECT_EQ(readBytes(dir.path() / "a"), "old a") << "nothing moves before the commit";
    EXPECT_EQ(staged.commit({"stale"}), std::nullopt);
  }
  EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"a", "b", "mine.txt", "secret"}));
  EXPECT_EQ(readBytes(dir.path() / "a"), "new a");
  EXPECT_FALSE(fs::is_symlink(dir.path() / "b"));
  EXPECT_EQ(readBytes(dir.path() / "b"), "new b");
  EXPECT_EQ(readBytes(dir.path() / "secret"), "not to be touched");
}

TEST(StagedFolder, AStagingFolderDroppedUncommittedLeavesTheFolderAsItWas) {
  TempDir dir;
  writeBytes(dir.path() / "a", "old a");
  {
    StagedFolder staged;
    ASSERT_TRUE(staged.begin(dir.path().string()));
    writeBytes(fs::path(staged.path()) / "a", "new a");
  }
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"a"});
  EXPECT_EQ(readBytes(dir.path() / "a"), "old a");
}

// What a process killed during its commit leaves: some files moved, the rest still staged with
// the journal, which the next run in the folder reads to finish the move.
TEST(StagedFolder, TheNextRunFinishesAMoveAKilledProcessBeganAndDropsOneThatNeverBegan) {
  const long gone = testing::goneProcessId();
  ASSERT_NE(gone, 0);
  TempDir dir;
  writeBytes(dir.path() / "a", "new a");  // already moved
  writeBytes(dir.path() / "b", "old b");
  writeBytes(dir.path() / "c", "old c");  // stale
  writeBytes(dir.path() / "mine.txt", "the user's");
  const fs::path begun = dir.path() / (".tessaly-" + std::to_string(gone) + "-1");
  fs::create_directory(begun);
  writeBytes(begun / "b", "new b");
  writeBytes(begun / ".journal", "tessaly staged move\nc\n../mine.txt\n");
  const fs::path unstarted = dir.path() / (".tessaly-" + std::to_string(gone) + "-2");
  fs::create_directory(unstarted);
  writeBytes(unstarted / "b", "other b");

  removeLeftovers(dir.path().string());
  EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"a", "b", "mine.txt"}));
  EXPECT_EQ(readBytes(dir.path() / "b"), "new b");
  EXPECT_EQ(readBytes(dir.path() / "mine.txt"), "the user's");
}

// A journal whose reading fails (here a link to /proc/self/mem, whose reads fail with an I/O
// error) still says the move began: the staged files are moved, and nothing is removed as stale.
TEST(StagedFolder, AJournalThatCannotBeReadFinishesTheMoveRemovingNothing) {
  const long gone = testing::goneProcessId();
  ASSERT_NE(gone, 0);
  TempDir dir;
  writeBytes(dir.path() / "b", "old b");
  writeBytes(dir.path() / "c", "old c");
  const fs::path begun = dir.path() / (".tessaly-" + std::to_string(gone) + "-1");
  fs::create_directory(begun);
  writeBytes(begun / "b", "new b");
  fs::create_symlink("/proc/self/mem", begun / ".journal");

  removeLeftovers(dir.path().string());
  EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"b", "c"}));
  EXPECT_EQ(readBytes(dir.path() / "b"), "new b");
}

}  // namespace
}  // namespace tessaly
