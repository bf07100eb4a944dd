/*
 * These tests check the frame clipboard and delete commands, the handling of several chosen
 * frames, the timeline actions, and undo and redo over all of them. The Frames fixture builds a
 * TestProgram whose frames carry their name in the red of pixel (0, 0), and names() reads the
 * frame order back as a list of ints. Each test runs editFrame directly, or runMenuCommand or
 * runTimelineAction, and then compares frame order, current frame, selected cell, preview end,
 * clipboard, sheet-canvas redraw counts and shown messages. Chosen frames are set up with
 * pickFrame before the command runs.
 */
#include "app/commands/frame_clipboard.h"

#include <gtest/gtest.h>

#include "app/canvas_mouse.h"
#include "app/commands/mirror_commands.h"
#include "app/dispatch.h"
#include "app/document_reset.h"
#include "app/ids.h"
#include "app/program.h"
#include "app/timeline_action.h"
#include "sheet/slicing.h"
#include "support/test_support.h"

namespace tessaly {
namespace {

using testing::makeImage;
using testing::Message;
using testing::pixelAt;
using testing::TestProgram;

// The message every clipboard or delete command shows when the document has no frames.
const Message kNoFramesMessage{"Info", "Open an image first"};

// A program holding frames named 1, 2, 3, ... by the red of their 64 x 64 pictures, placed
// four to a line, with an optional spare entry as an image series leaves it.
struct Frames : TestProgram {
  explicit Frames(int count, bool spareEntry = false) {
    // Messages are cleared so that a test sees only the messages its own commands produce.
    ui.messages.clear();
    doc.frameCount = count;
    // With a spare entry, frames.length() is one more than frameCount, and the last entry is not a
    // frame.
    doc.frames.resize(std::size_t(count + (spareEntry ? 1 : 0)));
    for (int i = 0; i < count; ++i) {
      FrameEntry& entry = doc.frames[std::size_t(i)];
      // The red is i + 1, so index 0 is named 1 and the name 0 stays free for a frame without an
      // image.
      entry.image = makeImage(64, 64, 32, packRGBA(std::uint32_t(i + 1), 0, 0, 255));
      // For example, i = 5 gives x = 1 * 64 = 64 and y = 1 * 64 = 64: the second cell of the
      // second line.
      entry.x = static_cast<std::int16_t>(i % 4 * 64);
      entry.y = static_cast<std::int16_t>(i / 4 * 64);
    }
    // With count 0 this sets previewEnd to -1.
    doc.previewEnd = static_cast<std::int16_t>(count - 1);
  }
  // The name of every frame, 0 for a frame without an image.
  std::vector<int> names() const {
    std::vector<int> result;
    for (std::int32_t i = 0; i < doc.frameCount; ++i) {
      const Image* image = doc.frameImage(i);
      // Only pixel (0, 0) is read, and every pixel of a frame has the same colour.
      result.push_back(imageExists(image) ? int(redOf(pixelAt(*image, 0, 0))) : 0);
    }
    return result;
  }
  int clipboardName() const {
    return imageExists(doc.clipboardFrame) ? int(redOf(pixelAt(*doc.clipboardFrame, 0, 0))) : 0;
  }
  // A running count of sheet-canvas updates; tests compare the count before and after a command.
  int sheetRedraws() { return ui.canvasUpdates[control::kSheetCanvas]; }
};

TEST(EditFrame, DeletingAMiddleFrameShiftsTheRestAndKeepsTheCurrentIndex) {
  // Deleting index 1 of four frames removes name 2. The selected cell (7, 9) matches no frame's
  // corner, and it is left as it was.
  Frames f(4);
  f.doc.currentFrame = 1;
  f.doc.selectedCellX = 7;
  f.doc.selectedCellY = 9;
  const int redraws = f.sheetRedraws();
  editFrame(f.program, menu::kDelete);

  EXPECT_EQ(f.names(), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(f.doc.frameCount, 3);
  EXPECT_EQ(f.doc.frames.length(), 3u);
  EXPECT_EQ(f.doc.currentFrame, 1);
  EXPECT_EQ(f.doc.selectedCellX, 7);
  EXPECT_EQ(f.doc.selectedCellY, 9);
  EXPECT_GT(f.sheetRedraws(), redraws);
  EXPECT_TRUE(f.ui.messages.empty());
}

TEST(EditFrame, FramesMoveDownWithTheirPositions) {
  // One frame left is not laid out again, so the moved frame shows the position it carried.
  Frames f(2);
  // Deleting index 0 moves the frame named 2 into index 0 with its x = 64 unchanged.
  f.doc.currentFrame = 0;
  editFrame(f.program, menu::kDelete);
  EXPECT_EQ(f.names(), std::vector<int>{2});
  EXPECT_EQ(f.doc.frames[0].x, 64);
  EXPECT_EQ(f.doc.frames[0].y, 0);
}

TEST(EditFrame, CuttingTheLastFrameMovesTheCurrentFrameAndSelectedCellBack) {
  struct Case {
    std::int16_t frameW, frameH, previousX, previousY;
    std::int16_t cellX, cellY;
  };
  // Each case gives the frame size, the corner of the frame before the last one, and the expected
  // selected cell. For example, 48 x 32 at (100, 70) snaps down to (2 * 48, 2 * 32) = (96, 64),
  // and 64 x 64 snaps the same corner to (64, 64).
  const Case cases[] = {
      {64, 64, 64, 0, 64, 0},
      {64, 64, 100, 70, 64, 64},
      {48, 32, 100, 70, 96, 64},
      {0, -5, 100, 70, 100, 70},  // no cell size to snap to: the frame's own corner
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.frameW << "x" << c.frameH);
    Frames f(3);
    f.doc.frameW = c.frameW;
    f.doc.frameH = c.frameH;
    f.doc.frames[1].x = c.previousX;
    f.doc.frames[1].y = c.previousY;
    // The current frame is the last one, so after the cut it moves back to index 1.
    f.doc.currentFrame = 2;
    editFrame(f.program, menu::kCut);

    EXPECT_EQ(f.names(), (std::vector<int>{1, 2}));
    EXPECT_EQ(f.clipboardName(), 3);
    EXPECT_EQ(f.doc.currentFrame, 1);
    EXPECT_EQ(f.doc.selectedCellX, c.cellX);
    EXPECT_EQ(f.doc.selectedCellY, c.cellY);
  }
}

TEST(EditFrame, DeletingTheFrameBeforeTheLastKeepsTheSelectedCell) {
  // The current index 1 now holds the frame named 3, and the selected cell is not moved, even
  // though it was the cell of the deleted frame.
  Frames f(3);
  f.doc.frameW = 64;
  f.doc.frameH = 64;
  f.doc.currentFrame = 1;
  f.doc.selectedCellX = 64;  // the current frame's cell
  f.doc.selectedCellY = 0;
  editFrame(f.program, menu::kDelete);
  EXPECT_EQ(f.names(), (std::vector<int>{1, 3}));
  EXPECT_EQ(f.doc.currentFrame, 1);
  EXPECT_EQ(f.doc.selectedCellX, 64);
  EXPECT_EQ(f.doc.selectedCellY, 0);
}

TEST(EditFrame, DeletingDownToOneFrameOrNoneSelectsTheFirstCell) {
  Frames two(2);
  two.doc.currentFrame = 1;
  two.doc.selectedCellX = 64;
  editFrame(two.program, menu::kDelete);
  EXPECT_EQ(two.names(), std::vector<int>{1});
  EXPECT_EQ(two.doc.currentFrame, 0);
  EXPECT_EQ(two.doc.selectedCellX, 0);
  EXPECT_EQ(two.doc.selectedCellY, 0);

  // One frame plus a spare entry: after the delete, the single entry that remains has no image and
  // frameCount is 0.
  Frames one(1, true);
  one.doc.selectedCellY = 64;
  editFrame(one.program, menu::kDelete);
  EXPECT_EQ(one.doc.frameCount, 0);
  EXPECT_EQ(one.doc.frames.length(), 1u);
  EXPECT_FALSE(imageExists(one.doc.frames[0].image));
  EXPECT_EQ(one.doc.currentFrame, 0);
  EXPECT_EQ(one.doc.selectedCellY, 0);
  EXPECT_EQ(one.doc.previewEnd, 0);
  EXPECT_TRUE(one.ui.messages.empty());

  // With no frames, each of the four commands shows kNoFramesMessage and changes nothing.
  for (int command : {menu::kCut, menu::kCopy, menu::kPaste, menu::kDelete}) {
    editFrame(one.program, command);
  }
  EXPECT_EQ(one.ui.messages, std::vector<Message>(4, kNoFramesMessage));
  EXPECT_EQ(one.doc.frameCount, 0);
}

TEST(EditFrame, CurrentFrameNamingNoFrameRemovesNothingButStillClamps) {
  for (int command : {menu::kCut, menu::kDelete}) {
    // currentFrame 9 names no frame among four. Nothing is removed, the current frame is clamped
    // to 3, and the selected cell moves to that frame's cell, 3 * 64 = 192. Cut empties the
    // clipboard, while delete keeps the earlier image named 99.
    Frames f(4, true);
    f.doc.clipboardFrame = makeImage(1, 1, 32, packRGBA(99, 0, 0, 255));
    f.doc.currentFrame = 9;
    const int redraws = f.sheetRedraws();
    editFrame(f.program, command);

    EXPECT_EQ(f.names(), (std::vector<int>{1, 2, 3, 4})) << command;
    EXPECT_EQ(f.doc.frames.length(), 5u);
    EXPECT_EQ(f.doc.currentFrame, 3);
    EXPECT_EQ(f.doc.selectedCellX, 192);  // frame 3's cell
    EXPECT_GT(f.sheetRedraws(), redraws);
    EXPECT_EQ(f.clipboardName(), command == menu::kCut ? 0 : 99);
  }
}

TEST(EditFrame, CopyHoldsThePictureAndRedrawsNothing) {
  Frames f(3);
  f.doc.currentFrame = 2;
  const int redraws = f.sheetRedraws();
  editFrame(f.program, menu::kCopy);
  EXPECT_EQ(f.clipboardName(), 3);
  // Copy stores the frame's own image handle, so clipboard and frame compare equal.
  EXPECT_EQ(f.doc.clipboardFrame, f.doc.frames[2].image);  // shared: no edit changes it in place
  EXPECT_EQ(f.names(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(f.sheetRedraws(), redraws);

  f.doc.currentFrame = 7;  // names no frame: the clipboard empties
  editFrame(f.program, menu::kCopy);
  EXPECT_FALSE(imageExists(f.doc.clipboardFrame));
}

TEST(EditFrame, EachPasteAppendsAnIndependentCopy) {
  Frames f(2);
  // Pastes append at the end and leave the current frame at 0.
  f.doc.currentFrame = 0;
  editFrame(f.program, menu::kCopy);
  const int redraws = f.sheetRedraws();
  editFrame(f.program, menu::kPaste);
  EXPECT_GT(f.sheetRedraws(), redraws);
  editFrame(f.program, menu::kPaste);

  EXPECT_EQ(f.names(), (std::vector<int>{1, 2, 1, 1}));
  EXPECT_EQ(f.doc.frames.length(), 4u);
  EXPECT_EQ(f.doc.currentFrame, 0);
  // The pasted frames share the clipboard's image, which no edit changes in place: mirroring one
  // of them leaves the others and the clipboard as they were.
  EXPECT_EQ(f.doc.frames[2].image, f.doc.clipboardFrame);
  f.doc.currentFrame = 2;
  // Mirroring gives frame 2 a new image handle, so frame 3 and the clipboard still hold the
  // unmirrored image named 1.
  mirrorFrame(f.program);
  EXPECT_NE(f.doc.frames[2].image, f.doc.clipboardFrame);
  EXPECT_EQ(f.doc.frames[3].image, f.doc.clipboardFrame);
  EXPECT_EQ(f.clipboardName(), 1);
}

TEST(EditFrame, PasteFillsTheSpareEntryOfASeries) {
  Frames f(3, true);
  // The new frame takes the spare entry, so four entries hold four frames.
  editFrame(f.program, menu::kPaste);  // nothing copied yet: a frame without a picture
  EXPECT_EQ(f.names(), (std::vector<int>{1, 2, 3, 0}));
  EXPECT_EQ(f.doc.frames.length(), 4u);

  Frames g(3, true);
  // After the delete, two entries remain for two frames: the spare entry does not survive.
  g.doc.currentFrame = 0;
  editFrame(g.program, menu::kDelete);
  EXPECT_EQ(g.names(), (std::vector<int>{2, 3}));
  EXPECT_EQ(g.doc.frames.length(), 2u);
}

TEST(EditFrame, EveryCommandLowersThePreviewEndToTheLastFrame) {
  struct Case {
    int frames;
    int command;
    int previewEndBefore;
    int previewEnd;
  };
  // previewEnd is lowered to frameCount - 1 and never raised. For example, 8 frames with the end
  // at 20 give 7, with the end at 3 it stays 3, and deleting one of 8 frames gives 6. With no
  // frames the end becomes 0 from either 15 or -4, even though the command only shows the message.
  const Case cases[] = {
      {8, menu::kDelete, 7, 6},
      {8, menu::kCut, 7, 6},
      {8, menu::kPaste, 7, 7},
      {8, menu::kCopy, 20, 7},
      {8, menu::kCopy, 3, 3},
      {0, menu::kCopy, 15, 0},  // after New: message, and the range ends at 0
      {0, menu::kPaste, -4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.frames << " frames, command " << c.command);
    Frames f(c.frames);
    f.doc.previewEnd = static_cast<std::int16_t>(c.previewEndBefore);
    editFrame(f.program, c.command);
    EXPECT_EQ(f.doc.previewEnd, c.previewEnd);
    // The on-screen control must show the same value as the document.
    EXPECT_EQ(f.ui.controlValue(control::kPreviewEnd), c.previewEnd);
    EXPECT_EQ(f.ui.messages.size(), c.frames == 0 ? 1u : 0u);
  }
}

TEST(EditFrame, ClipboardOutlivesANewDocument) {
  Frames f(2);
  f.doc.currentFrame = 1;
  editFrame(f.program, menu::kCopy);
  // resetDocument clears the document but keeps the clipboard named 2 for the paste after slicing.
  resetDocument(f.program);
  f.doc.frameW = 64;
  f.doc.frameH = 64;
  const ImageHandle sheet = makeImage(128, 64, 32, packRGBA(77, 0, 0, 255));
  // A 128 x 64 sheet sliced into 64 x 64 cells gives two frames, both named 77.
  sliceSheet(f.doc, sheet.get());
  editFrame(f.program, menu::kPaste);
  EXPECT_EQ(f.names(), (std::vector<int>{77, 77, 2}));
}

// Tags and the frames' own values travel with their frames through every edit, and undo and
// redo bring back exactly what each step changed.
TEST(EditFrame, TagsAndFrameValuesMoveWithTheirFramesAndComeBackWithUndo) {
  Frames f(6);
  // "walk" covers indices 1 to 3 and "run" covers 4 to 5.
  ASSERT_TRUE(f.doc.tags.add({"walk", 1, 3, PlayDirection::Reverse, 2}, 6));
  ASSERT_TRUE(f.doc.tags.add({"run", 4, 5, PlayDirection::PingPong, 0}, 6));
  f.doc.frames[1].values.hitbox = FrameBox{1, 2, 30, 40};
  f.doc.frames[2].values.durationMs = 120;
  f.doc.frames[4].values.pivot = FramePoint{16, 60};
  // A full Document copy that the undo results are compared with.
  const Document start = f.doc;

  f.doc.currentFrame = 1;
  // Cutting index 1 shifts both tags down one: "walk" ends at 2 and "run" starts at 3.
  runMenuCommand(f.program, menu::kCut);
  EXPECT_EQ(f.names(), (std::vector<int>{1, 3, 4, 5, 6}));
  EXPECT_EQ(f.doc.tags.find("walk")->last, 2);
  EXPECT_EQ(f.doc.tags.find("run")->first, 3);
  EXPECT_EQ(f.doc.frames[1].values.durationMs, 120);
  EXPECT_EQ(f.doc.frames[3].values.pivot, (FramePoint{16, 60}));
  const Document afterCut = f.doc;

  runMenuCommand(f.program, menu::kPaste);  // at the end, in no tag, with the cut frame's values
  EXPECT_EQ(f.names(), (std::vector<int>{1, 3, 4, 5, 6, 2}));
  EXPECT_EQ(f.doc.frames[5].values.hitbox, (FrameBox{1, 2, 30, 40}));
  EXPECT_EQ(f.doc.tags.find("run")->last, 4);

  f.doc.currentFrame = 3;
  // The mirror keeps the frame's pivot.
  runMenuCommand(f.program, menu::kMirrorFrame);
  EXPECT_EQ(f.doc.frames[3].values.pivot, (FramePoint{16, 60}));
  // The current index 3 holds the first frame of "run" (3 to 4). The first delete shrinks it to
  // 3..3, and the second removes its last frame.
  runMenuCommand(f.program, menu::kDelete);
  runMenuCommand(f.program, menu::kDelete);  // both frames of run: the tag goes with them
  EXPECT_EQ(f.doc.tags.find("run"), nullptr);
  EXPECT_EQ(f.doc.tags.size(), 1u);

  // Four undos take back the two deletes, the mirror and the paste, in that order.
  for (int step = 0; step < 4; ++step)
    runMenuCommand(f.program, menu::kUndo);
  EXPECT_EQ(f.doc.tags, afterCut.tags);
  EXPECT_EQ(f.doc.frameCount, afterCut.frameCount);
  // The fifth undo takes back the cut.
  runMenuCommand(f.program, menu::kUndo);
  EXPECT_EQ(f.doc.tags, start.tags);
  for (std::size_t i = 0; i < 6; ++i)
    EXPECT_EQ(f.doc.frames[i].values, start.frames[i].values) << i;
  runMenuCommand(f.program, menu::kRedo);
  EXPECT_EQ(f.doc.tags, afterCut.tags);
  EXPECT_EQ(f.doc.frames[3].values, afterCut.frames[3].values);
}

}  // namespace
}  // namespace tessaly

namespace tessaly {
namespace {

// With several frames chosen, each command acts on all of them as one step; with one chosen, on
// the current frame as before.
TEST(ChosenFrames, CutCopyDeleteAndBothMirrorsActOnEveryChosenFrameAsOneStep) {
  Frames f(6);
  // pickFrame also moves the current frame, as the check after the toggle shows.
  f.doc.currentFrame = 5;
  pickFrame(f.program, 1, SelectHow::Only);
  pickFrame(f.program, 3, SelectHow::Extend);
  // Only 1 and Extend 3 choose 1 to 3; toggling 2 takes it out again.
  pickFrame(f.program, 2, SelectHow::Toggle);  // 1 and 3 stay chosen
  EXPECT_EQ(f.doc.currentFrame, 2);
  EXPECT_EQ(f.doc.selection.indices(), (std::vector<std::int32_t>{1, 3}));

  // Cutting the chosen indices 1 and 3 (names 2 and 4) is one undo step labelled "Cut frame".
  runMenuCommand(f.program, menu::kCut);
  EXPECT_EQ(f.names(), (std::vector<int>{1, 3, 5, 6}));
  EXPECT_EQ(f.doc.currentFrame, 1);
  EXPECT_EQ(f.doc.selection.indices(), std::vector<std::int32_t>{1});
  EXPECT_EQ(f.doc.selectedCellX, 64);  // the current frame's cell, laid out again
  EXPECT_EQ(f.program.history.undoLabel(), "Cut frame");

  // Both cut frames go in before index 1, and they become the chosen frames.
  runMenuCommand(f.program, menu::kPasteBefore);  // both, before the current frame
  EXPECT_EQ(f.names(), (std::vector<int>{1, 2, 4, 3, 5, 6}));
  EXPECT_EQ(f.doc.selection.indices(), (std::vector<std::int32_t>{1, 2}));

  runMenuCommand(f.program, menu::kMirrorSelected);  // the chosen frames, not the preview range
  EXPECT_TRUE(f.doc.frames[1].mirrored && f.doc.frames[2].mirrored);
  EXPECT_FALSE(f.doc.frames[0].mirrored || f.doc.frames[3].mirrored);
  // With two frames chosen, the single-frame mirror flips both back.
  runMenuCommand(f.program, menu::kMirrorFrame);
  EXPECT_FALSE(f.doc.frames[1].mirrored || f.doc.frames[2].mirrored);

  runMenuCommand(f.program, menu::kPaste);  // both again, at the end
  EXPECT_EQ(f.names(), (std::vector<int>{1, 2, 4, 3, 5, 6, 2, 4}));
  // After the paste, the chosen frames are the two appended ones, and the delete removes them.
  runMenuCommand(f.program, menu::kDelete);  // the pasted frames are the chosen ones
  EXPECT_EQ(f.names(), (std::vector<int>{1, 2, 4, 3, 5, 6}));

  runMenuCommand(f.program, menu::kUndo);  // the delete
  runMenuCommand(f.program, menu::kUndo);  // the paste
  EXPECT_EQ(f.names(), (std::vector<int>{1, 2, 4, 3, 5, 6}));
  EXPECT_FALSE(f.doc.frames[1].mirrored);
  // The third undo restores the mirrored state of both frames in one step.
  runMenuCommand(f.program, menu::kUndo);  // the second mirror, of both frames at once
  EXPECT_TRUE(f.doc.frames[1].mirrored && f.doc.frames[2].mirrored);

  // One chosen frame: the mirror-all command mirrors the preview range again, which the cut
  // lowered to 0 .. 3.
  pickFrame(f.program, 0, SelectHow::Only);
  // The frames flipped are 0 to 3. Frames 1 and 2 were mirrored, so they flip back, which leaves
  // only 0 and 3 mirrored.
  runMenuCommand(f.program, menu::kMirrorSelected);
  for (std::size_t i = 0; i < 6; ++i)
    EXPECT_EQ(f.doc.frames[i].mirrored, i == 0 || i == 3) << i;
}

TEST(ChosenFrames, SelectAllChoosesEveryFrameAndPastePastTheLimitIsRefused) {
  Frames f(3);
  runMenuCommand(f.program, menu::kSelectAll);
  EXPECT_EQ(f.doc.selection.count(), 3u);
  runMenuCommand(f.program, menu::kCopy);
  // kMaxFrames - 2 frames plus three copied would be kMaxFrames + 1, and the message gives these
  // totals as 65536 and 65537.
  f.doc.frameCount = kMaxFrames - 2;
  f.doc.frames.resize(std::size_t(f.doc.frameCount));
  runMenuCommand(f.program, menu::kPaste);
  EXPECT_EQ(f.doc.frameCount, kMaxFrames - 2);
  ASSERT_EQ(f.ui.messages.size(), 1u);
  EXPECT_EQ(f.ui.messages[0].text, "A document holds at most 65536 frames; this would make 65537.");
}

TEST(ChosenFrames, TimelineActionsMoveTagAndTimeTheFramesEachAsOneUndoStep) {
  Frames f(6);
  pickFrame(f.program, 3, SelectHow::Only);
  pickFrame(f.program, 4, SelectHow::Extend);
  // The chosen indices 3 and 4 (names 4 and 5) move to place 0 as one undo step.
  runTimelineAction(f.program, {.kind = TimelineAction::Kind::Move, .place = 0});
  EXPECT_EQ(f.names(), (std::vector<int>{4, 5, 1, 2, 3, 6}));
  EXPECT_EQ(f.program.history.undoLabel(), "Move frames");
  // Step 1 moves both chosen frames one place later; the second step -1 cannot go before index 0.
  runTimelineAction(f.program, {.kind = TimelineAction::Kind::Shift, .step = 1});
  EXPECT_EQ(f.names(), (std::vector<int>{1, 4, 5, 2, 3, 6}));
  runTimelineAction(f.program, {.kind = TimelineAction::Kind::Shift, .step = -1});
  runTimelineAction(f.program, {.kind = TimelineAction::Kind::Shift, .step = -1});  // stays first
  EXPECT_EQ(f.names(), (std::vector<int>{4, 5, 1, 2, 3, 6}));

  // Each prompt takes the next answer in turn: "walk" for the first tag, "walk" again for the name
  // that is refused, and "run" for the third.
  f.ui.textAnswers = {"walk", "walk", "run"};
  runTimelineAction(f.program, {.kind = TimelineAction::Kind::NewTag});
  ASSERT_NE(f.doc.tags.find("walk"), nullptr);
  EXPECT_EQ(f.doc.tags.find("walk")->last, 1);
  pickFrame(f.program, 1, SelectHow::Only);
  pickFrame(f.program, 2, SelectHow::Extend);
  runTimelineAction(f.program, {.kind = TimelineAction::Kind::NewTag});  // name taken
  pickFrame(f.program, 2, SelectHow::Only);
  pickFrame(f.program, 3, SelectHow::Extend);
  runTimelineAction(f.program, {.kind = TimelineAction::Kind::NewTag});
  pickFrame(f.program, 3, SelectHow::Only);
  pickFrame(f.program, 4, SelectHow::Extend);
  f.ui.textAnswers = {"jump"};
  // Indices 3 and 4 overlap "run" on 2 to 3, so the tag is refused and the second message is
  // shown.
  runTimelineAction(f.program, {.kind = TimelineAction::Kind::NewTag});  // overlaps "run"
  EXPECT_EQ(f.doc.tags.size(), 2u);
  ASSERT_EQ(f.ui.messages.size(), 2u);
  EXPECT_EQ(f.ui.messages[0].text, "A tag named \"walk\" already exists.");
  EXPECT_EQ(f.ui.messages[1].text,
            "The frames 3 to 4 overlap the tag \"run\"; tags never share frames.");

  f.program.shell.play.tag = "walk";
  f.ui.textAnswers = {"stride", "3"};
  // RenameTag takes the answer "stride", and TagRepeat then takes "3".
  runTimelineAction(f.program, {.kind = TimelineAction::Kind::RenameTag, .tag = "walk"});
  runTimelineAction(f.program, {.kind = TimelineAction::Kind::TagRepeat, .tag = "stride"});
  runTimelineAction(f.program, {.kind = TimelineAction::Kind::TagDirection,
                                .tag = "stride",
                                .direction = PlayDirection::PingPong});
  const AnimationTag* stride = f.doc.tags.find("stride");
  ASSERT_NE(stride, nullptr);
  EXPECT_EQ(stride->repeat, 3);
  EXPECT_EQ(stride->direction, PlayDirection::PingPong);
  EXPECT_EQ(f.program.shell.play.tag, "stride");  // the preview plays it under its new name
  EXPECT_EQ(f.program.history.undoLabel(), "Tag direction");

  // A duration typed for one of the chosen frames is given to each of them.
  f.ui.textAnswers = {"120", "0", ""};
  // The chosen frames are indices 3 and 4, picked before "jump". Frame 4 is the clicked one, and
  // 120 is given to both. The next answers are "0", which is out of range and refused with a
  // message, and an empty string, which clears the duration.
  runTimelineAction(f.program, {.kind = TimelineAction::Kind::EditDuration, .frame = 4});
  EXPECT_EQ(f.doc.frames[3].values.durationMs, 120);
  EXPECT_EQ(f.doc.frames[4].values.durationMs, 120);
  EXPECT_FALSE(f.doc.frames[2].values.durationMs);
  runTimelineAction(f.program, {.kind = TimelineAction::Kind::EditDuration, .frame = 4});
  EXPECT_EQ(f.ui.messages.back().text, "A frame shows 1 to 65535 milliseconds.");
  runTimelineAction(f.program, {.kind = TimelineAction::Kind::EditDuration, .frame = 4});
  EXPECT_FALSE(f.doc.frames[4].values.durationMs);  // empty: back to the preview delay

  runTimelineAction(f.program, {.kind = TimelineAction::Kind::DeleteTag, .tag = "stride"});
  EXPECT_EQ(f.doc.tags.size(), 1u);
  runMenuCommand(f.program, menu::kSelectAll);
  runMenuCommand(f.program, menu::kCopy);
  // Copy adds no undo step, so this undo takes back the tag deletion.
  runMenuCommand(f.program, menu::kUndo);
  EXPECT_EQ(f.doc.tags.size(), 2u);
  // The clipboard outlives the undo: every copied frame comes again.
  runMenuCommand(f.program, menu::kPaste);
  EXPECT_EQ(f.names(), (std::vector<int>{4, 5, 1, 2, 3, 6, 4, 5, 1, 2, 3, 6}));
}

}  // namespace
}  // namespace tessaly
