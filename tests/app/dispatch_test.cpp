/*
 * Checks runMenuCommand's mapping from menu ids to commands, the about text and its date mask, and
 * idleStep. Each case starts from a fresh TestProgram and reads what the fake UI recorded:
 * requesters, messages, questions, check marks and control values.
 */
#include "app/dispatch.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/commands/views.h"
#include "app/date_mask.h"
#include "app/ids.h"
#include "support/test_support.h"

namespace tessaly {
namespace {

using testing::addFrames;

using testing::TestProgram;

// Splits on carriage returns, the separator the about text uses between its lines.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line, '\r');)
    lines.push_back(line);
  return lines;
}

// Each command that asks the user something shows its own first requester; with every requester
// cancelled, that is the whole of what it shows.
TEST(MenuCommands, EachItemRunsItsCommand) {
  // Kind and title identify which requester opened first, which shows the item reached its own
  // command.
  const struct {
    int item;
    const char* kind;
    const char* title;
  } cases[] = {
      {menu::kOpenDocument, "open", "Open Document"},
      {menu::kOpenSeries, "openFiles", "Open"},
      {menu::kOpenSpriteSheet, "text", "Width"},
      {menu::kSaveDocument, "save", "Save Document"},
      {menu::kExport, "save", "Export spritesheet"},
  };
  for (const auto& c : cases) {
    TestProgram t;
    runMenuCommand(t.program, c.item);
    SCOPED_TRACE("item " + std::to_string(c.item));
    ASSERT_FALSE(t.ui.requests.empty());
    EXPECT_EQ(t.ui.requests.front().kind, c.kind);
    EXPECT_EQ(t.ui.requests.front().title, c.title);
  }
}

TEST(MenuCommands, EditCommandsReachTheFrameClipboard) {
  // With no image loaded each edit command stops at the same single info message.
  for (int item : {menu::kCut, menu::kCopy, menu::kPaste, menu::kDelete}) {
    TestProgram t;
    runMenuCommand(t.program, item);
    ASSERT_EQ(t.ui.messages.size(), 1u) << item;
    EXPECT_EQ(t.ui.messages[0], (testing::Message{"Info", "Open an image first"})) << item;
  }
}

TEST(MenuCommands, CancelledOpenCommandsKeepTheDocumentAndNewResetsIt) {
  for (int item : {menu::kOpenSeries, menu::kOpenSpriteSheet, menu::kOpenDocument, menu::kNew}) {
    SCOPED_TRACE("item " + std::to_string(item));
    TestProgram t;
    addFrames(t.doc, 6);
    t.doc.frameW = 32;
    // The canvases are drawn first so that a cancelled open can be shown to leave their pixels
    // alone.
    drawSheetView(t.program, Layout::Keep);
    const std::vector<std::uint8_t> sheetPixels = t.program.sheetCanvas.rgb;
    const std::vector<std::uint8_t> previewPixels = t.program.previewCanvas.rgb;
    runMenuCommand(t.program, item);
    // The frames make the document modified, so the question came first (answered Discard).
    EXPECT_EQ(t.ui.questions.size(), 1u);
    // Only New resets: 0 frames and frame width back to the default 64.
    const bool reset = item == menu::kNew;
    EXPECT_EQ(t.doc.frameCount, reset ? 0 : 6);
    EXPECT_EQ(t.doc.frameW, reset ? 64 : 32);
    if (!reset) {
      EXPECT_EQ(t.program.sheetCanvas.rgb, sheetPixels);
      EXPECT_EQ(t.program.previewCanvas.rgb, previewPixels);
    }
  }
}

TEST(MenuCommands, NewRefreshesTheLayoutSpins) {
  TestProgram t;
  t.doc.sheetWidth = 500;
  t.ui.userSets(control::kSheetWidth, 500);
  t.ui.userSets(control::kLineCount, 9);
  // New writes the default layout back into the spins: sheet width 256 and 4 lines. It also
  // resizes the preview canvas to 69.
  runMenuCommand(t.program, menu::kNew);
  EXPECT_EQ(t.ui.controlValue(control::kSheetWidth), 256);
  EXPECT_EQ(t.ui.controlValue(control::kLineCount), 4);
  EXPECT_EQ(t.program.previewCanvas.controlWidth, 69);
}

TEST(MenuCommands, ShowGridTogglesTheFlagAndTheCheckMark) {
  TestProgram t;
  runMenuCommand(t.program, menu::kShowGrid);
  EXPECT_EQ(t.doc.showGrid, 1);
  EXPECT_TRUE(t.ui.menuChecked[menu::kShowGrid]);
  runMenuCommand(t.program, menu::kShowGrid);
  EXPECT_EQ(t.doc.showGrid, 0);
  EXPECT_FALSE(t.ui.menuChecked[menu::kShowGrid]);
}

TEST(MenuCommands, QuitOnlyRequestsTheEnd) {
  TestProgram t;
  runMenuCommand(t.program, menu::kQuit);
  EXPECT_TRUE(t.program.shell.quitRequested);
  EXPECT_TRUE(t.ui.requests.empty());
  EXPECT_TRUE(t.ui.messages.empty());
}

TEST(MenuCommands, ItemsWithoutCommandAreIgnored) {
  TestProgram t;
  addFrames(t.doc, 2);
  // Ids with no command, including -1 and 1000, must not quit, ask, message, drop frames or toggle
  // the grid.
  for (int item : {-1, 2, 5, 7, 9, 17, 19, 21, 1000})
    runMenuCommand(t.program, item);
  EXPECT_FALSE(t.program.shell.quitRequested);
  EXPECT_TRUE(t.ui.requests.empty());
  EXPECT_TRUE(t.ui.messages.empty());
  EXPECT_EQ(t.doc.frameCount, 2);
  EXPECT_EQ(t.doc.showGrid, 0);
}

TEST(About, ShowsFiveLinesWithVersionAndReleaseDate) {
  TestProgram t;
  runMenuCommand(t.program, menu::kAbout);
  ASSERT_EQ(t.ui.messages.size(), 1u);
  EXPECT_EQ(t.ui.messages[0].title, "About");
  EXPECT_EQ(t.ui.messages[0].text, aboutText());

  // The text has exactly five carriage-return lines; the last two are only checked for being
  // non-empty.
  const std::vector<std::string> lines = linesOf(aboutText());
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_NE(lines[0].find("Tessaly"), std::string::npos);
  EXPECT_EQ(lines[1], "Version : 0.8.1");
  EXPECT_EQ(lines[2], "Date : 16/04/2014");
  EXPECT_FALSE(lines[3].empty());
  EXPECT_FALSE(lines[4].empty());
}

TEST(About, DateMaskPadsEachPart) {
  const struct {
    const char* mask;
    CalendarDate date;
    const char* expected;
  } cases[] = {
      {"%dd/%mm/%yyyy", {5, 1, 987}, "05/01/0987"},
      {"%dd/%mm/%yyyy", {31, 12, 2024}, "31/12/2024"},
      {"%yyyy-%mm-%dd", {16, 4, 2014}, "2014-04-16"},
      {"% %d %mmx", {3, 7, 2000}, "% %d 07x"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(formatDate(c.mask, c.date), c.expected) << c.mask;
}

TEST(IdleStep, TicksThePreviewOnlyWhilePlaying) {
  const struct {
    bool playing;
    bool quit;
    int expectedFrame;
  } cases[] = {{true, false, 1}, {false, false, 0}, {true, true, 0}};
  for (const auto& c : cases) {
    TestProgram t;
    addFrames(t.doc, 4);
    t.doc.previewStart = 1;
    t.doc.previewEnd = 2;
    t.doc.previewDelay = 0;
    t.doc.playing = c.playing ? 1 : 0;
    t.program.shell.quitRequested = c.quit;
    idleStep(t.program);
    EXPECT_EQ(t.doc.currentFrame, c.expectedFrame) << c.playing << c.quit;
  }
}

}  // namespace
}  // namespace tessaly
