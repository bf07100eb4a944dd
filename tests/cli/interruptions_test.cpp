// A command stopped part-way, by INT/TERM/HUP or by kill -9 at any moment, leaves the complete
// earlier output or the complete new one; an interrupt leaves no temporary file, and what a kill
// leaves is gone after the next run in that folder.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "cli_processes.h"
#include "cli_test_files.h"

namespace tessaly::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Every file of dir but those named in ignored, with its bytes.
using FolderContent = std::map<std::string, std::string>;
FolderContent contentOf(const fs::path& dir, const std::set<std::string>& ignored = {}) {
  FolderContent content;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (ignored.count(name) == 0) content[name] = readText(entry.path().string());
  }
  return content;
}

// The names of dir that the program's temporaries have.
std::set<std::string> temporariesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".tessaly-")) names.insert(name);
  }
  return names;
}

bool holdsTemporaries(const fs::path& dir) {
  return !temporariesIn(dir).empty();
}
// A sheet whose every 8 x 8 cell differs from every other, in colours of its own.
void writeSheet(const std::string& path, int width, int height, std::uint32_t tint) {
  const ImageHandle sheet = makeImage(width, height, 32, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      setPixelAt(*sheet, x, y,
                 packRGBA(std::uint32_t(x) & 0xFF, std::uint32_t(y) & 0xFF, tint, 255));
    }
  }
  ASSERT_TRUE(savePng(sheet.get(), path));
}

// The moments to stop a run at: spread over the time a whole run takes, the last ones near its
// end, where the outputs are put in place.
std::vector<Clock::duration> momentsWithin(Clock::duration whole) {
  std::vector<Clock::duration> moments;
  for (const double part : {0.0, 0.25, 0.5, 0.75, 0.9, 0.97, 1.0})
    moments.push_back(std::chrono::duration_cast<Clock::duration>(whole * part));
  return moments;
}

Clock::duration timeOf(const std::vector<std::string>& args) {
  const Clock::time_point start = Clock::now();
  EXPECT_EQ(runCli(args).code, 0);
  return Clock::now() - start;
}

Ending stopAfter(const std::vector<std::string>& args, Clock::duration moment, int signal) {
  const pid_t pid = startCli(args);
  std::this_thread::sleep_for(moment);
  ::kill(pid, signal);
  return waitFor(pid);
}

// A folder of 1056 frames from one sheet, to be replaced by a slice of another into 1024.
struct SliceOutputs {
  SliceOutputs() {
    writeSheet(dir.file("old.png"), 264, 256, 10);
    writeSheet(dir.file("new.png"), 256, 256, 200);
    EXPECT_EQ(runCli({"slice", dir.file("old.png"), "--frame", "8x8", "-o", dir.file("old")}).code,
              0);
    fs::copy(dir.path() / "old", dir.path() / "new");
    slice = {"slice", dir.file("new.png"), "--frame", "8x8", "-o", dir.file("new")};
    whole = timeOf(slice);
    oldFrames = contentOf(dir.path() / "old");
    newFrames = contentOf(dir.path() / "new");
    EXPECT_EQ(oldFrames.size(), 1056u);
    EXPECT_EQ(newFrames.size(), 1056u - 32u) << "the stale frames go";
  }
  // The output folder as the earlier run left it, with a file of the user's.
  void restore() {
    fs::remove_all(dir.path() / "out");
    fs::copy(dir.path() / "old", dir.path() / "out");
    writeText(dir.file("out/notes.txt"), "mine");
    slice.back() = dir.file("out");
  }
  bool isOldOrNew() {
    std::set<std::string> ignored = temporariesIn(dir.path() / "out");
    ignored.insert({"notes.txt", "next.png"});
    const FolderContent now = contentOf(dir.path() / "out", ignored);
    return now == oldFrames || now == newFrames;
  }
  TempDir dir;
  std::vector<std::string> slice;
  Clock::duration whole{};
  FolderContent oldFrames;
  FolderContent newFrames;
};

TEST(Interruptions, AnInterruptedSliceLeavesTheOldFramesOrTheNewAndNoTemporary) {
  SliceOutputs outputs;
  int signalIndex = 0;
  for (const Clock::duration moment : momentsWithin(outputs.whole)) {
    const int signal = std::vector<int>{SIGTERM, SIGINT, SIGHUP}[signalIndex++ % 3];
    SCOPED_TRACE(
        std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(moment).count()) +
        " ms, signal " + std::to_string(signal));
    outputs.restore();
    const Ending ending = stopAfter(outputs.slice, moment, signal);
    EXPECT_TRUE((ending.signalled && ending.code == signal) ||
                (!ending.signalled && ending.code == 0));
    EXPECT_TRUE(outputs.isOldOrNew());
    EXPECT_FALSE(holdsTemporaries(outputs.dir.path() / "out"));
    EXPECT_EQ(readText(outputs.dir.file("out/notes.txt")), "mine");
  }
}

TEST(Interruptions, AKilledSliceLeavesTheOldFramesOrTheNewOnceTheNextRunThereHasRun) {
  SliceOutputs outputs;
  fs::create_directory(outputs.dir.path() / "art");
  writePng(outputs.dir.file("art/a.png"), 4, 4, packRGBA(1, 2, 3, 255));
  for (const Clock::duration moment : momentsWithin(outputs.whole)) {
    SCOPED_TRACE(
        std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(moment).count()) +
        " ms");
    outputs.restore();
    stopAfter(outputs.slice, moment, SIGKILL);
    // Any other command writing into the folder finishes or removes what the kill left.
    ASSERT_EQ(
        runCli({"pack", outputs.dir.file("art"), "-o", outputs.dir.file("out/next.png")}).code, 0);
    EXPECT_TRUE(outputs.isOldOrNew());
    EXPECT_FALSE(holdsTemporaries(outputs.dir.path() / "out"));
    EXPECT_EQ(readText(outputs.dir.file("out/notes.txt")), "mine");
  }
}

TEST(Interruptions, AnExportStoppedAtAnyMomentLeavesTheOldSheetOrTheNew) {
  TempDir dir;
  writeSheet(dir.file("sheet.png"), 512, 512, 90);
  writeText(dir.file("doc.anf"), "directory = " + dir.path().string() +
                                     "/\nfile$ = " + dir.file("sheet.png") +
                                     "\ntype = 1\nFrameW = 64\nFrameH = 64\nshadow = 0\n");
  fs::create_directory(dir.path() / "out");
  const std::vector<std::string> earlier{
      "export", dir.file("doc.anf"),    "-o",       dir.file("out/s.png"),
      "--json", dir.file("out/s.json"), "--resize", "100x100"};
  const std::vector<std::string> later{
      "export", dir.file("doc.anf"),    "-o",       dir.file("out/s.png"),
      "--json", dir.file("out/s.json"), "--resize", "3000x3000"};
  ASSERT_EQ(runCli(later).code, 0);
  const FolderContent newContent = contentOf(dir.path() / "out");
  ASSERT_EQ(runCli(earlier).code, 0);
  const FolderContent oldContent = contentOf(dir.path() / "out");
  const Clock::duration whole = timeOf(later);

  for (const int signal : {SIGTERM, SIGKILL}) {
    for (const Clock::duration moment : momentsWithin(whole)) {
      SCOPED_TRACE(
          std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(moment).count()) +
          " ms, signal " + std::to_string(signal));
      ASSERT_EQ(runCli(earlier).code, 0);
      stopAfter(later, moment, signal);
      const FolderContent now = contentOf(dir.path() / "out", temporariesIn(dir.path() / "out"));
      // The sheet and its data are replaced together. Only a kill in the instant between the two
      // renames can pair the new sheet with the old data, which a rerun repairs.
      FolderContent torn = oldContent;
      torn["s.png"] = newContent.at("s.png");
      EXPECT_TRUE(now == oldContent || now == newContent || (signal == SIGKILL && now == torn));
      if (signal == SIGKILL) {
        ASSERT_EQ(runCli(earlier).code, 0);
      }
      EXPECT_FALSE(holdsTemporaries(dir.path() / "out"));
    }
  }
}

}  // namespace
}  // namespace tessaly::testing
