// The preview's animation drop-down: it lists the document's tags, plays the one chosen, follows
// the tags through opens, frame edits and undo, and the delay spin times what it plays.
#include "app/animation_choice.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/commands/undo_commands.h"
#include "app/dispatch.h"
#include "app/document_status.h"
#include "app/ids.h"
#include "support/test_support.h"

namespace tessaly {
namespace {

using testing::TestProgram;
using testing::userChanges;

// A sheet of eight 32 x 16 frames saved with two tags and three frames of their own durations,
// then opened again: "idle" over frames 0 and 1 plays once, "walk" ping-pongs over 4 to 6.
struct TaggedDocument : TestProgram {
  TaggedDocument() {
    testing::writeBmp(dir.file("walk.bmp"), *testing::makeImage(128, 32, 32, 0xFF336699u));
    ui.textAnswers = {"32", "16"};
    ui.openAnswers = {dir.file("walk.bmp")};
    runMenuCommand(program, menu::kOpenSpriteSheet);
    recordEdit(program, "Tags", 0, [this] {
      doc.tags.add({"walk", 4, 6, PlayDirection::PingPong, 0}, doc.frameCount);
      doc.tags.add({"idle", 0, 1, PlayDirection::Forward, 1}, doc.frameCount);
      const std::pair<std::size_t, std::int32_t> durations[] = {{1, 60}, {5, 80}, {7, 90}};
      for (const auto& [frame, ms] : durations)
        doc.frames[frame].values.durationMs = ms;
    });
    ui.saveAnswers = {dir.file("tagged.anf")};
    runMenuCommand(program, menu::kSaveDocument);
    ui.openAnswers = {dir.file("tagged.anf")};
    runMenuCommand(program, menu::kOpenDocument);
  }
  const testing::ScriptedUi::Control& choice() const {
    return ui.controls.at(control::kAnimationChoice);
  }
  std::optional<std::int32_t> ownMs(std::size_t frame) const {
    return doc.frames[frame].values.durationMs;
  }
  testing::TempDir dir;
};

// The frames the preview showed over ticks idle passes, each with how many passes it stayed.
std::vector<std::pair<std::int32_t, int>> playedRuns(TestProgram& t, int ticks) {
  std::vector<std::pair<std::int32_t, int>> runs;
  for (int i = 0; i < ticks; ++i) {
    idleStep(t.program);
    EXPECT_EQ(t.ui.controlValue(control::kCurrentFrame), t.doc.currentFrame);
    if (runs.empty() || runs.back().first != t.doc.currentFrame)
      runs.emplace_back(t.doc.currentFrame, 0);
    ++runs.back().second;
  }
  return runs;
}

TEST(AnimationChoice, ListsTheTagsInFrameOrderAndADocumentWithTagsPlaysItsFirst) {
  TaggedDocument t;
  EXPECT_EQ(t.choice().items, (std::vector<std::string>{"(range)", "idle", "walk"}));
  EXPECT_EQ(t.choice().value, 1);
  EXPECT_EQ(t.program.shell.play.tag, "idle");

  runMenuCommand(t.program, menu::kNew);
  EXPECT_EQ(t.choice().items, std::vector<std::string>{"(range)"});
  EXPECT_EQ(t.choice().value, 0);
  EXPECT_EQ(t.program.shell.play.tag, "");
}

TEST(AnimationChoice, AChosenTagPlaysFromItsStartWithItsDurationsAndIsNoEdit) {
  TaggedDocument t;
  const std::size_t steps = t.program.history.steps();
  userChanges(t, control::kAnimationChoice, 2);
  EXPECT_EQ(t.program.shell.play.tag, "walk");
  EXPECT_EQ(t.doc.currentFrame, 4);
  EXPECT_EQ(t.ui.controlValue(control::kCurrentFrame), 4);
  EXPECT_EQ(t.program.history.steps(), steps);
  EXPECT_FALSE(isModified(t.program));

  // Frames 4 and 6 last the delay + 1 = 31 ms, frame 5 its own 80; the start shows from the
  // choice, so the first pass counts one tick less.
  userChanges(t, control::kPlay, 1);
  EXPECT_EQ(
      playedRuns(t, 30 + 80 + 31 + 80 + 31),
      (std::vector<std::pair<std::int32_t, int>>{{4, 30}, {5, 80}, {6, 31}, {5, 80}, {4, 31}}));

  // The loop range takes over where the tag left the current frame and its spin.
  userChanges(t, control::kCurrentFrame, 6);
  userChanges(t, control::kAnimationChoice, 0);
  EXPECT_EQ(t.program.shell.play.tag, "");
  EXPECT_EQ(t.doc.currentFrame, 6);
  EXPECT_EQ(playedRuns(t, 1), (std::vector<std::pair<std::int32_t, int>>{{7, 1}}));
}

TEST(AnimationChoice, AFinishedTagHoldsItsLastFrameUntilPlayStartsItAgain) {
  TaggedDocument t;  // "idle" plays once
  userChanges(t, control::kAnimationChoice, 1);
  userChanges(t, control::kPlay, 1);
  EXPECT_EQ(playedRuns(t, 30 + 60 + 200),
            (std::vector<std::pair<std::int32_t, int>>{{0, 30}, {1, 260}}));
  userChanges(t, control::kPlay, 0);
  userChanges(t, control::kPlay, 1);
  EXPECT_EQ(t.doc.currentFrame, 0);
  EXPECT_EQ(t.ui.controlValue(control::kCurrentFrame), 0);
}

TEST(AnimationChoice, TheDelaySpinTimesEveryFramePlayedAsOneStep) {
  TaggedDocument t;
  userChanges(t, control::kAnimationChoice, 2);  // "walk": frames 4 to 6
  for (int delay : {10, 11, 12})
    userChanges(t, control::kPreviewDelay, delay);
  EXPECT_EQ(t.doc.previewDelay, 12);
  EXPECT_EQ(t.ownMs(5), std::nullopt);
  EXPECT_EQ(t.ownMs(1), 60);  // not played: kept
  EXPECT_EQ(t.ownMs(7), 90);
  EXPECT_EQ(t.program.history.undoLabel(), "Preview delay");
  runMenuCommand(t.program, menu::kUndo);
  EXPECT_EQ(t.doc.previewDelay, kStartUpPreviewDelay);
  EXPECT_EQ(t.ownMs(5), 80);
  EXPECT_FALSE(isModified(t.program));

  // Another animation is another step; the loop range plays every frame of the opened document.
  userChanges(t, control::kPreviewDelay, 20);
  userChanges(t, control::kAnimationChoice, 0);
  userChanges(t, control::kPreviewDelay, 21);
  for (std::size_t frame : {1u, 5u, 7u})
    EXPECT_EQ(t.ownMs(frame), std::nullopt) << frame;
  runMenuCommand(t.program, menu::kUndo);
  EXPECT_EQ(t.doc.previewDelay, 20);
  EXPECT_EQ(t.ownMs(1), 60);
  EXPECT_EQ(t.ownMs(7), 90);
}

TEST(AnimationChoice, ATagThatFrameEditsTakeAwayFallsBackToTheRange) {
  TaggedDocument t;
  userChanges(t, control::kAnimationChoice, 2);
  for (int i = 0; i < 3; ++i) {
    t.doc.currentFrame = 4;
    runMenuCommand(t.program, menu::kDelete);
  }
  EXPECT_EQ(t.choice().items, (std::vector<std::string>{"(range)", "idle"}));
  EXPECT_EQ(t.choice().value, 0);
  EXPECT_EQ(t.program.shell.play.tag, "");

  // Undo brings the tag back to the list; the preview goes on with the range.
  for (int i = 0; i < 3; ++i)
    runMenuCommand(t.program, menu::kUndo);
  EXPECT_EQ(t.choice().items, (std::vector<std::string>{"(range)", "idle", "walk"}));
  EXPECT_EQ(t.choice().value, 0);
  userChanges(t, control::kAnimationChoice, 2);
  EXPECT_EQ(t.program.shell.play.tag, "walk");
}

}  // namespace
}  // namespace tessaly
