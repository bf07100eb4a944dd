// tessaly-cli build --watch as a process of its own: a frame saved as editors save it is built
// into the page, a frame still being written is not packed until it is complete, and an
// interrupt leaves no temporary behind.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "app/commands/open_image_series.h"
#include "app/dispatch.h"
#include "app/ids.h"
#include "app/program.h"
#include "cli_processes.h"
#include "cli_test_files.h"

namespace tessaly::testing {
namespace {

namespace fs = std::filesystem;

const Colour kOld = packRGBA(200, 40, 40, 255);
const Colour kNew = packRGBA(30, 220, 90, 255);

// Whether done() came true within ten seconds, asking it again every few milliseconds.
bool eventually(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

bool pageShows(const std::string& page, Colour colour) {
  const ImageHandle image = loadImage(page);
  if (!image) return false;
  const std::vector<Colour> pixels = pixelsOf(*image);
  return std::find(pixels.begin(), pixels.end(), colour) != pixels.end();
}

// Three frames in dir/frames, a document packing them into dir/out, and build --watch running
// on it once its first build is done.
struct WatchedSeries {
  WatchedSeries() {
    fs::create_directories(dir.path() / "frames");
    fs::create_directories(dir.path() / "out");
    for (int i = 0; i < 3; ++i)
      writePng(frame(i), 8, 8, kOld);
    saveDocumentOf("frames");
    ProcessSetup setup;
    setup.errorFile = messages;
    pid = startCli({"build", document, "--watch"}, setup);
    EXPECT_TRUE(eventually([&] { return said("watching for changes"); })) << readText(messages);
  }
  ~WatchedSeries() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      waitFor(pid);
    }
  }
  // The document saved as the series of dir/folder, packed on a grid into dir/out.
  void saveDocumentOf(const std::string& folder) {
    TestProgram t;
    EXPECT_TRUE(openImageSeries(t.program, OpenMode::Given, dir.file(folder) + "/"));
    t.doc.atlas = {true, AtlasFormat::JsonHash, dir.file("out/hero.json"), page,
                   AtlasSettingsLayout::Grid};
    t.ui.saveAnswers.push_back(document);
    runMenuCommand(t.program, menu::kSaveDocumentAs);
  }
  std::string frame(int i) const { return dir.file("frames/f" + std::to_string(i) + ".png"); }
  bool said(const std::string& text) const {
    return readText(messages).find(text) != std::string::npos;
  }
  // Interrupts it: it ends by the interrupt, leaving the outputs and nothing else.
  void interrupt() {
    ASSERT_EQ(::kill(pid, SIGINT), 0);
    const Ending ending = waitFor(pid);
    pid = 0;
    EXPECT_TRUE(ending.signalled);
    EXPECT_EQ(ending.code, SIGINT);
    EXPECT_EQ(namesUnder(dir.path() / "out"),
              (std::set<std::string>{"hero.json", "hero.png", "hero.png.tessaly-build",
                                     "hero.png.tessaly-cache"}));
  }

  TempDir dir;
  std::string document = dir.file("hero.anf");
  std::string page = dir.file("out/hero.png");
  std::string messages = dir.file("messages.txt");
  pid_t pid = 0;
};

TEST(WatchCommand, AFrameSavedThroughATemporaryIsBuiltIntoThePage) {
  WatchedSeries watched;
  ASSERT_TRUE(pageShows(watched.page, kOld));
  ASSERT_FALSE(pageShows(watched.page, kNew));
  // As editors save: a temporary beside the file, renamed over it.
  writePng(watched.frame(1) + ".tmp", 8, 8, kNew);
  fs::rename(watched.frame(1) + ".tmp", watched.frame(1));
  EXPECT_TRUE(eventually([&] { return pageShows(watched.page, kNew); }));
  EXPECT_TRUE(pageShows(watched.page, kOld));  // the other frames as they were
  EXPECT_TRUE(eventually([&] { return watched.said("hero.anf: rebuilt in "); }))
      << readText(watched.messages);
  watched.interrupt();
  EXPECT_EQ(namesUnder(watched.dir.path() / "frames"),
            (std::set<std::string>{"f0.png", "f1.png", "f2.png"}));
}

TEST(WatchCommand, AFrameStillBeingWrittenIsPackedOnlyOnceComplete) {
  WatchedSeries watched;
  const std::string before = readText(watched.page);
  writePng(watched.dir.file("whole.png"), 8, 8, kNew);
  const std::string whole = readText(watched.dir.file("whole.png"));
  writeBytes(watched.frame(2), whole.substr(0, whole.size() / 2));
  EXPECT_TRUE(eventually([&] { return watched.said("waiting for its files to be complete"); }))
      << readText(watched.messages);
  EXPECT_EQ(readText(watched.page), before);
  writeBytes(watched.frame(2), whole);
  EXPECT_TRUE(eventually([&] { return pageShows(watched.page, kNew); }));
  watched.interrupt();
}

// The files watched are found again after each round: the folder a re-saved document names now,
// and a file added to it.
TEST(WatchCommand, TheFolderADocumentNamesOnceSavedAgainIsWatched) {
  WatchedSeries watched;
  fs::create_directories(watched.dir.path() / "other");
  writePng(watched.dir.file("other/a.png"), 8, 8, kNew);
  watched.saveDocumentOf("other");
  EXPECT_TRUE(eventually([&] { return !pageShows(watched.page, kOld); }));
  EXPECT_TRUE(pageShows(watched.page, kNew));
  const Colour added = packRGBA(10, 20, 250, 255);
  writePng(watched.dir.file("other/b.png"), 8, 8, added);
  EXPECT_TRUE(eventually([&] { return pageShows(watched.page, added); }))
      << readText(watched.messages);
  watched.interrupt();
}

}  // namespace
}  // namespace tessaly::testing
