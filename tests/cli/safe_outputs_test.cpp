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
#include <functional>
#include <map>
#include <thread>

#include "cli_test_files.h"
#include "support/broken_placement.h"
#include "support/test_support.h"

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

// Every name under dir with a hash of its bytes: two equal snapshots mean nothing was written or
// removed.
std::map<std::string, std::size_t> snapshot(const fs::path& dir) {
  std::map<std::string, std::size_t> files;
  for (const std::string& name : namesUnder(dir)) {
    files[name] = fs::is_directory(dir / name)
                      ? 0
                      : std::hash<std::string>()(readText((dir / name).string()));
  }
  return files;
}

TEST(SafeOutputs, AnOutputThatIsOneOfTheInputsIsAWrongCommandLine) {
  TempDir dir;
  const std::string art = writeArt(dir);
  ::link(dir.file("art/a2.png").c_str(), dir.file("hard.png").c_str());
  fs::create_symlink(dir.file("art/a1.png"), dir.file("soft.png"));
  fs::create_directory(dir.path() / "frames");
  writePng(dir.file("frames/frame_0009.png"), 16, 8, packRGBA(1, 2, 3, 255));
  writePng(dir.file("frames/frame_0000.png"), 8, 8, packRGBA(4, 5, 6, 255));
  writePng(dir.file("sheet.png"), 16, 8, packRGBA(7, 8, 9, 255));
  fs::create_symlink(dir.file("sheet.png"), dir.file("frames/frame_0001.png"));
  writeText(dir.file("doc.anf"), "file$ = " + dir.file("sheet.png") +
                                     "\ntype = 1\nFrameW = 8\nFrameH = 8\nshadow = 0\n");
  // The images of subfolders are inputs wherever the command reads them: in a folder with none
  // of its own, and with --tags folders.
  fs::create_directories(dir.path() / "anim/idle");
  writePng(dir.file("anim/idle/1.png"), 8, 8, packRGBA(1, 2, 3, 255));
  fs::create_directory(dir.path() / "art/sub");
  writePng(dir.file("art/sub/s1.png"), 8, 8, packRGBA(1, 2, 3, 255));
  writeText(dir.file("anim.anf"), "directory = " + dir.file("anim/") + "\nshadow = 0\n");

  const std::vector<std::string> cases[] = {
      {"pack", art, "-o", dir.file("art/a0.png")},
      {"pack", art, "-o", dir.file("out.png"), "--json", dir.file("art/a3.png")},
      {"pack", art, "-o", dir.file("out.png"), "--format", "css", "--data", dir.file("soft.png")},
      {"pack", art, "-o", dir.file("hard.png")},
      {"pack", art, "--layout", "maxrects", "--multipack", "-o", dir.file("frames/frame.png"),
       "--data", dir.file("art/a.png")},
      {"slice", dir.file("frames/frame_0009.png"), "--frame", "8x8", "-o", dir.file("frames")},
      {"slice", dir.file("sheet.png"), "--frame", "8x8", "-o", dir.file("frames")},
      {"export", dir.file("doc.anf"), "-o", dir.file("sheet.png")},
      {"export", dir.file("doc.anf"), "-o", dir.file("out.png"), "--json", dir.file("doc.anf")},
      {"pack", dir.file("anim"), "-o", dir.file("anim/idle/1.png")},
      {"pack", art, "--tags", "folders", "-o", dir.file("out.png"), "--json",
       dir.file("art/sub/s1.png")},
      {"export", dir.file("anim.anf"), "-o", dir.file("anim/idle/1.png")},
      // A scale variant's files carry its suffix.
      {"pack", art, "--variants", "1:,2:0", "-o", dir.file("art/a.png")},
      {"pack", art, "--variants", "2:,1:3", "-o", dir.file("out.png"), "--format", "json-hash",
       "--data", dir.file("art/a.png")},
  };
  // The numbered pages and data files of a multi-page atlas are outputs too.
  ::link(dir.file("art/a0.png").c_str(), dir.file("art/a-1.png").c_str());
  const auto before = snapshot(dir.path());
  for (const std::vector<std::string>& args : cases) {
    SCOPED_TRACE(args[0] + " -o " + args[args.size() > 4 ? 4 : 2]);
    const CliRun run = runCommandLine(args);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("is the input"), std::string::npos) << run.err;
    EXPECT_EQ(snapshot(dir.path()), before);
  }
}

TEST(SafeOutputs, OutputsThatDoNotExistYetAreOneFileHoweverTheyAreSpelled) {
  TempDir dir;
  const std::string art = writeArt(dir);
  const WorkingDirectory inside(dir.path());
  for (const std::string& data :
       {std::string("./out.png"), dir.file("out.png"), std::string("art/../out.png")}) {
    SCOPED_TRACE(data);
    const CliRun run = runCommandLine({"pack", "art", "-o", "out.png", "--json", data});
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_FALSE(fs::exists(dir.file("out.png")));
  }
}

TEST(SafeOutputs, AMultipackWhoseDataNamesOneOfItsPagesWritesNothing) {
  TempDir dir;
  const std::string art = writeArt(dir);
  const auto before = snapshot(dir.path());
  for (const char* page : {"s-0.png", "s-2.png"}) {
    SCOPED_TRACE(page);
    const CliRun run =
        runCommandLine({"pack", art, "--layout", "maxrects", "--multipack", "--max-size", "8", "-o",
                        dir.file("s.png"), "--data", dir.file(page)});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("cannot write " + dir.file(page)), std::string::npos) << run.err;
    EXPECT_EQ(snapshot(dir.path()), before);
  }
}

TEST(SafeOutputs, AMultipackRemovesThePagesAnEarlierLargerOneLeftAndNothingElse) {
  TempDir dir;
  const std::string art = writeArt(dir);
  fs::create_directory(dir.path() / "few");
  for (int i = 0; i < 2; ++i)
    writePng(dir.file("few/f" + std::to_string(i) + ".png"), 8, 8, packRGBA(9, 9, 9, 255));
  const auto pack = [&](const std::string& folder) {
    return runCommandLine({"pack", folder, "--layout", "maxrects", "--multipack", "--max-size", "8",
                           "-o", dir.file("out/s.png"), "--format", "json-array", "--data",
                           dir.file("out/s.json")});
  };
  fs::create_directory(dir.path() / "out");
  ASSERT_EQ(pack(art).status, 0);
  const std::set<std::string> mine{"s-00.png", "s-old.png", "s-9.txt", "s-+5.png", "s.png"};
  for (const std::string& name : mine)
    writeText(dir.file("out/" + name), "mine");
  ASSERT_EQ(namesUnder(dir.path() / "out").size(), 8 + mine.size());

  ASSERT_EQ(pack(dir.file("few")).status, 0);
  std::set<std::string> expected{"s-0.png", "s-1.png", "s-0.json", "s-1.json"};
  expected.insert(mine.begin(), mine.end());
  EXPECT_EQ(namesUnder(dir.path() / "out"), expected);
}

// Without hard links, and with every rename failing once the sheet is in place, the sheet cannot
// get its earlier content back: the message says which file is new and where the earlier one is.
TEST(SafeOutputs, AFailedCommitSaysWhichFilesAreNewAndWhereTheEarlierOnesAre) {
  TempDir dir;
  const std::string art = writeArt(dir);
  const std::vector<std::string> pack{
      "pack", art, "-o", dir.file("o.png"), "--json", dir.file("o.json")};
  ASSERT_EQ(runCommandLine(pack).status, 0);
  const std::string sheet = readText(dir.file("o.png"));
  const std::string data = readText(dir.file("o.json"));
  writeText(dir.file("o.json"), data + " ");  // so the new data differs from the earlier

  CliRun run;
  {
    const BrokenPlacement broken(3, 100);  // 1: the sheet aside, 2: the new sheet in place
    run = runCommandLine(pack);
  }
  EXPECT_EQ(run.status, 1);
  const std::string start = "tessaly-cli: error: cannot write " + dir.file("o.json") +
                            ": Input/output error; " + dir.file("o.png") +
                            " holds the new file and its earlier content is kept as ";
  const std::string end = "; every other file keeps its earlier content\n";
  ASSERT_TRUE(run.err.starts_with(start) && run.err.ends_with(end)) << run.err;
  const std::string kept = run.err.substr(start.size(), run.err.size() - start.size() - end.size());
  EXPECT_EQ(readText(kept), sheet);
  EXPECT_EQ(readText(dir.file("o.json")), data + " ");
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

  // A link to a file not made yet has it made where the link points.
  fs::create_symlink("new.png", dir.file("ahead.png"));
  ASSERT_EQ(runCommandLine({"pack", art, "-o", dir.file("ahead.png")}).status, 0);
  EXPECT_TRUE(fs::is_symlink(dir.file("ahead.png")));
  EXPECT_NE(loadImage(dir.file("new.png")), nullptr);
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
