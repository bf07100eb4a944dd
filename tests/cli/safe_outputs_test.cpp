// The command line never destroys an output it did not replace whole, follows no link planted in
// a folder it fills, and leaves no litter, also when a run fails or a killed one left some.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "cli_test_files.h"

namespace tessaly::testing {
namespace {

namespace fs = std::filesystem;

// A folder of four 8 x 8 images in dir/art.
std::string writeArt(const TempDir& dir) {
  fs::create_directory(dir.path() / "art");
  for (int i = 0; i < 4; ++i)
    writePng(dir.file("art/a" + std::to_string(i) + ".png"), 8, 8, packRGBA(i, 2, 3, 255));
  return dir.file("art");
}

TEST(SafeOutputs, AFailedAtlasKeepsTheEarlierSheet) {
  TempDir dir;
  const std::string art = writeArt(dir);
  ASSERT_EQ(runCommandLine({"pack", art, "-o", dir.file("good.png")}).status, 0);
  const std::string sheet = readText(dir.file("good.png"));
  fs::create_directory(dir.path() / "isdir.json");

  const CliRun run = runCommandLine({"pack", art, "--per-line", "1", "-o", dir.file("good.png"),
                                     "--json", dir.file("isdir.json")});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot write " + dir.file("isdir.json") + ": Is a directory"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(readText(dir.file("good.png")), sheet);

  // The same file spelled two ways is one file: a wrong command line, nothing written.
  const CliRun same = runCommandLine(
      {"pack", art, "-o", dir.file("good.png"), "--json", dir.path().string() + "/./good.png"});
  EXPECT_EQ(same.status, 2);
  EXPECT_EQ(readText(dir.file("good.png")), sheet);
  EXPECT_EQ(namesUnder(dir.path()).count("isdir.json"), 1u);
}

TEST(SafeOutputs, AFolderAsTheOutputIsAWrongCommandLine) {
  TempDir dir;
  const std::string art = writeArt(dir);
  fs::create_directory(dir.path() / "outd");
  const CliRun run = runCommandLine({"pack", art, "-o", dir.file("outd") + "/"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("must name a file"), std::string::npos) << run.err;
  EXPECT_TRUE(fs::is_empty(dir.path() / "outd"));
}

TEST(SafeOutputs, ALinkTheUserNamesIsFollowedAndKept) {
  TempDir dir;
  const std::string art = writeArt(dir);
  writeText(dir.file("real.png"), "earlier");
  fs::create_symlink(dir.file("real.png"), dir.file("link.png"));
  ASSERT_EQ(runCommandLine({"pack", art, "-o", dir.file("link.png")}).status, 0);
  EXPECT_TRUE(fs::is_symlink(dir.file("link.png")));
  EXPECT_NE(loadImage(dir.file("real.png")), nullptr);
}

TEST(SafeOutputs, SliceReplacesPlantedLinksInsteadOfWritingThroughThem) {
  TempDir dir;
  writePng(dir.file("sheet.png"), 16, 8, packRGBA(5, 6, 7, 255));
  fs::create_directory(dir.path() / "frames");
  writeText(dir.file("secret"), "not yours");
  fs::create_symlink(dir.file("secret"), dir.file("frames/frame_0000.png"));
  ASSERT_EQ(
      runCommandLine({"slice", dir.file("sheet.png"), "--frame", "8x8", "-o", dir.file("frames")})
          .status,
      0);
  EXPECT_EQ(readText(dir.file("secret")), "not yours");
  EXPECT_FALSE(fs::is_symlink(dir.file("frames/frame_0000.png")));
  EXPECT_NE(loadImage(dir.file("frames/frame_0000.png")), nullptr);
}

TEST(SafeOutputs, AFailedSliceKeepsTheEarlierFramesAndAShorterOneDropsTheStaleOnes) {
  TempDir dir;
  writePng(dir.file("wide.png"), 32, 8, packRGBA(5, 6, 7, 255));
  writePng(dir.file("narrow.png"), 16, 8, packRGBA(9, 9, 9, 255));
  const std::string out = dir.file("frames");
  ASSERT_EQ(runCommandLine({"slice", dir.file("wide.png"), "--frame", "8x8", "-o", out}).status, 0);
  writeText(dir.file("frames/notes.txt"), "mine");
  const std::string earlier = readText(dir.file("frames/frame_0003.png"));
  {
    FileSizeLimit limit(60);  // every frame file needs more
    ASSERT_TRUE(limit.active());
    const CliRun run =
        runCommandLine({"slice", dir.file("narrow.png"), "--frame", "4x8", "-o", out, "-j", "2"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("File too large"), std::string::npos) << run.err;
  }
  EXPECT_EQ(namesUnder(dir.path() / "frames"),
            (std::set<std::string>{"frame_0000.png", "frame_0001.png", "frame_0002.png",
                                   "frame_0003.png", "notes.txt"}));
  EXPECT_EQ(readText(dir.file("frames/frame_0003.png")), earlier);

  ASSERT_EQ(runCommandLine({"slice", dir.file("narrow.png"), "--frame", "8x8", "-o", out}).status,
            0);
  EXPECT_EQ(namesUnder(dir.path() / "frames"),
            (std::set<std::string>{"frame_0000.png", "frame_0001.png", "notes.txt"}));

  // A folder where a frame goes is found before any frame is moved: all stay as they were.
  fs::create_directory(dir.path() / "frames/frame_0002.png");
  const std::string kept = readText(dir.file("frames/frame_0000.png"));
  const CliRun blocked =
      runCommandLine({"slice", dir.file("wide.png"), "--frame", "8x8", "-o", out});
  EXPECT_EQ(blocked.status, 1);
  EXPECT_NE(blocked.err.find("frame_0002.png: Is a directory"), std::string::npos) << blocked.err;
  EXPECT_EQ(readText(dir.file("frames/frame_0000.png")), kept);
  EXPECT_EQ(
      namesUnder(dir.path() / "frames"),
      (std::set<std::string>{"frame_0000.png", "frame_0001.png", "frame_0002.png", "notes.txt"}));
}

TEST(SafeOutputs, WhatKilledRunsLeftIsRemovedByTheNextRunThere) {
  const long gone = goneProcessId();
  ASSERT_NE(gone, 0);
  TempDir dir;
  const std::string art = writeArt(dir);
  const std::string prefix = ".tessaly-" + std::to_string(gone) + "-";
  writeText(dir.file(prefix + "1234.tmp"), "half a sheet");
  fs::create_directory(dir.path() / (prefix + "5678"));
  writeText(dir.file(prefix + "5678/frame_0000.png"), "half a frame");
  const std::string alive = ".tessaly-" + std::to_string(::getpid()) + "-99.tmp";
  writeText(dir.file(alive), "still being written");

  ASSERT_EQ(runCommandLine({"pack", art, "-o", dir.file("s.png")}).status, 0);
  const std::set<std::string> names = namesUnder(dir.path());
  EXPECT_EQ(names.count(prefix + "1234.tmp"), 0u);
  EXPECT_EQ(names.count(prefix + "5678"), 0u);
  EXPECT_EQ(names.count(alive), 1u);
}

TEST(SafeOutputs, RunsWritingIntoOneFolderWaitForEachOther) {
  TempDir dir;
  const std::string art = writeArt(dir);
  fs::create_directory(dir.path() / "out");
  const int folder = ::open(dir.file("out").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  ASSERT_EQ(::flock(folder, LOCK_EX), 0);  // as another run putting its files in place

  const std::string command = "'" TESSALY_CLI_PATH "' pack '" + art + "' -o '" +
                              dir.file("out/s.png") + "' --json '" + dir.file("out/s.json") + "'";
  std::thread run([&command] { EXPECT_EQ(std::system(command.c_str()), 0); });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_FALSE(fs::exists(dir.file("out/s.png"))) << "the run did not wait for the lock";
  ::flock(folder, LOCK_UN);
  ::close(folder);
  run.join();
  EXPECT_NE(loadImage(dir.file("out/s.png")), nullptr);
  EXPECT_TRUE(fs::exists(dir.file("out/s.json")));
}

}  // namespace
}  // namespace tessaly::testing
