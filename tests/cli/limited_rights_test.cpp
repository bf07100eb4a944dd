// The command line under the limits of an ordinary user: a folder it may not write, a file it may
// not read, a cap on its threads or on file sizes. Each ends with one line naming the path and
// the system's reason, or, where fewer threads will do, with the work done.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "cli_processes.h"
#include "cli_test_files.h"

namespace tessaly::testing {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// A folder another user can work in, with a folder of four images.
struct SharedFolder {
  SharedFolder() {
    ::chmod(dir.path().c_str(), 0777);
    fs::create_directory(dir.path() / "art");
    for (int i = 0; i < 4; ++i)
      writePng(dir.file("art/a" + std::to_string(i) + ".png"), 8, 8, packRGBA(i, 2, 3, 255));
    ::chmod(dir.file("art").c_str(), 0755);
  }
  // How the program runs as an ordinary user: as nobody when the tests run as root (who passes
  // every permission check), else as the tests' own user.
  ProcessSetup asOrdinaryUser() const {
    ProcessSetup setup;
    if (::geteuid() == 0) setup.user = kNobody;
    setup.errorFile = dir.file("stderr");
    return setup;
  }
  std::string errors() const { return readText(dir.file("stderr")); }
  TempDir dir;
};

// Nobody must reach the program and the test folder to run as it.
bool ordinaryUserCanRun(const SharedFolder& folder) {
  const Ending ending = runCli({"--version"}, folder.asOrdinaryUser());
  return !ending.signalled && ending.code == 0;
}

TEST(LimitedRights, WhatMayNotBeWrittenOrReadIsNamedWithTheReasonOnOneLine) {
  SharedFolder folder;
  if (!ordinaryUserCanRun(folder)) GTEST_SKIP() << "cannot run the program as another user here";
  fs::create_directory(folder.dir.path() / "locked");
  ::chmod(folder.dir.file("locked").c_str(), 0555);
  writePng(folder.dir.file("secret.png"), 8, 8, packRGBA(1, 1, 1, 255));
  ::chmod(folder.dir.file("secret.png").c_str(), 0600);
  // In a folder the user may write, a file it may not: replacing it would be possible, and wrong.
  writeText(folder.dir.file("readonly.png"), "kept");
  ::chmod(folder.dir.file("readonly.png").c_str(), 0444);

  const struct {
    std::vector<std::string> args;
    std::string line;
  } cases[] = {
      {{"pack", folder.dir.file("art"), "-o", folder.dir.file("locked/s.png")},
       "tessaly-cli: error: cannot write " + folder.dir.file("locked/s.png") +
           ": Permission denied\n"},
      {{"slice", folder.dir.file("secret.png"), "--frame", "4x4", "-o", folder.dir.file("out")},
       "tessaly-cli: error: cannot open " + folder.dir.file("secret.png") +
           ": Permission denied\n"},
      {{"pack", folder.dir.file("art"), "-o", folder.dir.file("readonly.png")},
       "tessaly-cli: error: cannot write " + folder.dir.file("readonly.png") +
           ": Permission denied\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const Ending ending = runCli(c.args, folder.asOrdinaryUser());
    EXPECT_EQ(ending.code, 1);
    EXPECT_EQ(folder.errors(), c.line);
  }
  EXPECT_TRUE(fs::is_empty(folder.dir.path() / "locked"));
  EXPECT_EQ(readText(folder.dir.file("readonly.png")), "kept");
}

// A folder of images the user may not list is said to be unreadable, with the system's reason,
// by pack and by the export of a document naming it: never taken for a folder without images.
TEST(LimitedRights, AnImageFolderThatMayNotBeListedIsNamedWithTheReason) {
  SharedFolder folder;
  if (!ordinaryUserCanRun(folder)) GTEST_SKIP() << "cannot run the program as another user here";
  writeText(folder.dir.file("series.anf"),
            "directory = " + folder.dir.file("art") + "/\ntype = 0\n");
  ::chmod(folder.dir.file("series.anf").c_str(), 0644);
  const std::string art = folder.dir.file("art") + "/";
  for (const mode_t mode : {0000, 0111}) {
    SCOPED_TRACE(mode);
    ::chmod(folder.dir.file("art").c_str(), mode);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"pack", folder.dir.file("art"), "-o", folder.dir.file("s.png")},
          std::vector<std::string>{"export", folder.dir.file("series.anf"), "-o",
                                   folder.dir.file("e.png")}}) {
      SCOPED_TRACE(args[0]);
      const Ending ending = runCli(args, folder.asOrdinaryUser());
      EXPECT_EQ(ending.code, 1);
      EXPECT_EQ(folder.errors(),
                "tessaly-cli: error: cannot read folder " + art + ": Permission denied\n");
    }
  }
  ::chmod(folder.dir.file("art").c_str(), 0755);
  EXPECT_FALSE(fs::exists(folder.dir.file("s.png")));
  EXPECT_FALSE(fs::exists(folder.dir.file("e.png")));
}

TEST(LimitedRights, AFileSizeLimitFailsTheWriteWithItsReasonAndKeepsTheOldSheet) {
  SharedFolder folder;
  // Pictures whose sheet compresses to far more than the limit, which the error line stays under:
  // noise that no row filter predicts.
  std::uint32_t state = 7919;
  for (int i = 0; i < 4; ++i) {
    const ImageHandle noise = makeImage(64, 64, 32, 0);
    for (int p = 0; p < 64 * 64; ++p) {
      state = state * 1103515245u + 12345u;
      setPixelAt(*noise, p % 64, p / 64, packRGBA(state >> 24, (state >> 16) & 255, 9, 255));
    }
    ASSERT_TRUE(savePng(noise.get(), folder.dir.file("art/a" + std::to_string(i) + ".png")));
  }
  const std::vector<std::string> pack{
      "pack", folder.dir.file("art"), "-o", folder.dir.file("s.png"), "--per-line", "1"};
  ASSERT_EQ(runCli(pack).code, 0);
  const std::string before = readText(folder.dir.file("s.png"));
  ProcessSetup limited;
  limited.fileSize = 4096;
  limited.errorFile = folder.dir.file("stderr");
  const std::vector<std::string> wider{
      "pack", folder.dir.file("art"), "-o", folder.dir.file("s.png"), "--per-line", "4"};
  const Ending ending = runCli(wider, limited);
  EXPECT_FALSE(ending.signalled);
  EXPECT_EQ(ending.code, 1);
  EXPECT_EQ(folder.errors(),
            "tessaly-cli: error: cannot write " + folder.dir.file("s.png") + ": File too large\n");
  EXPECT_EQ(readText(folder.dir.file("s.png")), before);
}

// The process limit counts threads: with room for no second one, the slice writes its frames on
// the one it has.
TEST(LimitedRights, ASliceThatMayStartNoThreadWritesItsFramesOnTheOneItHas) {
  SharedFolder folder;
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as a user with no other process";
  if (!ordinaryUserCanRun(folder)) GTEST_SKIP() << "cannot run the program as another user here";
  const ImageHandle sheet = makeImage(64, 64, 32, packRGBA(5, 6, 7, 255));
  ASSERT_TRUE(savePng(sheet.get(), folder.dir.file("sheet.png")));
  ::chmod(folder.dir.file("sheet.png").c_str(), 0644);
  ProcessSetup setup = folder.asOrdinaryUser();
  setup.processes = 1;
  // The leak checker needs a thread of its own at exit, which the limit would refuse.
  setup.environment = {"ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"};
  const Ending ending = runCli({"slice", folder.dir.file("sheet.png"), "--frame", "8x8", "-o",
                                folder.dir.file("out"), "-j", "8"},
                               setup);
  EXPECT_FALSE(ending.signalled) << "signal " << ending.code;
  EXPECT_EQ(ending.code, 0) << folder.errors();
  EXPECT_EQ(namesUnder(folder.dir.path() / "out").size(), 64u);
}

}  // namespace
}  // namespace tessaly::testing
