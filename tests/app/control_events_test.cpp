/*
 * Checks how handleControlEvent turns control ids into document fields, and how mouse events and
 * stepCurrentFrame change the document and the panel. Each case builds a fresh TestProgram, so no
 * state carries between cases. ui.userSets only changes what a control shows. A later event on
 * another control can read that value, which is how width and height, or start and end, reach one
 * handler together. Canvas events carry the pointer position and the held buttons, and the handler
 * decides by those flags as well as by the action.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/canvas_mouse.h"
#include "app/dispatch.h"
#include "app/ids.h"
#include "support/test_support.h"

namespace tessaly {
namespace {

using testing::addFrames;

using testing::TestProgram;
using testing::userChanges;

// Sends one event for the given canvas id with the pointer position and the held buttons. Both
// buttons default to released, so a plain call is a move with no button held.
void mouse(TestProgram& t, int canvas, MouseAction action, int x, int y, bool left = false,
           bool right = false) {
  handleControlEvent(
      t.program,
      ControlEvent{
          .id = canvas, .mouse = action, .mx = x, .my = y, .leftHeld = left, .rightHeld = right});
}

TEST(ControlEvents, ValueSpinsStoreIntoTheirFields) {
  TestProgram t;
  // Every pair below is stored as typed, including negatives such as -40 and values past 255 such
  // as 1000, so none of these spins clamps.
  const struct {
    int id;
    int value;
  } changes[] = {
      {control::kSheetX, -7},      {control::kSheetY, 9},       {control::kSheetAlpha, 128},
      {control::kShowShadow, 1},   {control::kShadowX, -3},     {control::kShadowY, 4},
      {control::kShadowAlpha, 90}, {control::kShadowSize, 150}, {control::kCentreX, 31},
      {control::kCentreY, 32},     {control::kBoxX0, 1},        {control::kBoxY0, 2},
      {control::kBoxX1, -40},      {control::kBoxY1, 50},       {control::kPreviewDelay, 1000}};
  for (const auto& change : changes)
    userChanges(t, change.id, change.value);

  const Document& doc = t.doc;
  EXPECT_EQ(doc.sheetX, -7);
  EXPECT_EQ(doc.sheetY, 9);
  EXPECT_EQ(doc.sheetAlpha, 128);
  EXPECT_EQ(doc.shadowOn, 1);
  EXPECT_EQ(doc.shadowX, -3);
  EXPECT_EQ(doc.shadowY, 4);
  EXPECT_EQ(doc.shadowAlpha, 90);
  EXPECT_EQ(doc.shadowSize, 150);
  EXPECT_EQ(doc.centreX, 31);
  EXPECT_EQ(doc.centreY, 32);
  EXPECT_EQ(doc.bboxX0, 1);
  EXPECT_EQ(doc.bboxY0, 2);
  EXPECT_EQ(doc.bboxX1, -40);
  EXPECT_EQ(doc.bboxY1, 50);
  EXPECT_EQ(doc.previewDelay, 1000);
}

TEST(ControlEvents, ControlsWithoutActionChangeNothing) {
  TestProgram t;
  // These ids, and the bare numbers 30, 38 and 99, have no action. Typing 999 into them must leave
  // the new-document defaults: a 256 x 256 sheet, centre 0 and no frames.
  for (int id : {control::kPanel, control::kSheetWidth, control::kSheetHeight, control::kSelfShadow,
                 control::kCentreMode, control::kScrollArea, 30, 38, 99}) {
    userChanges(t, id, 999);
  }
  EXPECT_EQ(t.doc.sheetWidth, 256);
  EXPECT_EQ(t.doc.sheetHeight, 256);
  EXPECT_EQ(t.doc.centreX, 0);
  EXPECT_EQ(t.doc.frameCount, 0);
}

TEST(ControlEvents, PlayFlipsOnEveryPressWhateverTheToggleShows) {
  TestProgram t;
  // The value passed is 0 both times, yet the flag goes 0 to 1 to 0, so the handler flips the flag
  // and ignores the toggle's state.
  userChanges(t, control::kPlay, 0);
  EXPECT_EQ(t.doc.playing, 1);
  userChanges(t, control::kPlay, 0);
  EXPECT_EQ(t.doc.playing, 0);
}

// Spin 6 gives the frames per line, spin 7 the line count; the other is the rounded quotient.
TEST(ControlEvents, FramesPerLineAndLineCountDeriveEachOther) {
  // For example, 10 frames at 4 per line give 10 / 4 = 2.5, which rounds to 3 lines. Typing 300
  // keeps the low 8 bits, 300 - 256 = 44, and 10 / 44 = 0.23 rounds to 0 lines. 256 and 512 have
  // no low bits, so both fields become 0 and no division is made.
  const struct {
    int frames;
    int spin;  // control whose value is typed
    int typed;
    int framesPerLine;
    int lineCount;
    int shownTyped;  // what the typed spin shows afterwards
  } cases[] = {
      {10, control::kFramesPerLine, 4, 4, 3, 4},  // 2.5 rounds up
      {9, control::kFramesPerLine, 4, 4, 2, 4},   // 2.25 rounds down
      {1, control::kFramesPerLine, 4, 4, 0, 4},   // 0.25: no line
      {0, control::kFramesPerLine, 3, 3, 0, 3},
      {10, control::kFramesPerLine, 0, 1, 10, 1},  // below 1 stores and shows 1
      {10, control::kFramesPerLine, -5, 1, 10, 1},
      {10, control::kFramesPerLine, 300, 44, 0, 300},  // low 8 bits; the spin keeps its text
      {10, control::kFramesPerLine, 256, 0, 0, 256},   // no low bits: nothing to divide by
      {10, control::kLineCount, 4, 3, 4, 4},           // 2.5 rounds up
      {6, control::kLineCount, 4, 2, 4, 4},            // 1.5 rounds up
      {10, control::kLineCount, 0, 10, 1, 1},
      {10, control::kLineCount, 512, 0, 0, 512},
  };
  // A new program per case makes the frame count the only input besides the typed value.
  for (const auto& c : cases) {
    TestProgram t;
    addFrames(t.doc, c.frames);
    userChanges(t, c.spin, c.typed);
    SCOPED_TRACE(std::to_string(c.frames) + " frames, control " + std::to_string(c.spin) +
                 " := " + std::to_string(c.typed));
    EXPECT_EQ(t.doc.framesPerLine, c.framesPerLine);
    EXPECT_EQ(t.doc.lineCount, c.lineCount);
    // Values below 1 are stored as 1 and written back to the typed spin as 1. Values past 8 bits
    // are stored truncated while the spin keeps what was typed.
    EXPECT_EQ(t.ui.controlValue(c.spin), c.shownTyped);
    const int other =
        c.spin == control::kFramesPerLine ? control::kLineCount : control::kFramesPerLine;
    // The derived spin is always rewritten with the derived field.
    EXPECT_EQ(t.ui.controlValue(other),
              other == control::kLineCount ? c.lineCount : c.framesPerLine);
  }
}

TEST(ControlEvents, ALayoutSpinWhoseSheetWouldNotFitIsRefusedAndSaysWhy) {
  TestProgram t;
  // 201 frames, each 200 pixels wide and 1 high. At 10 per line the sheet stays narrow, and 201 /
  // 10 = 20.1 gives the 20 lines checked below.
  addFrames(t.doc, 201);
  const SharedImage wide = testing::makeImage(200, 1, 32, 0);
  for (std::size_t i = 0; i < 201; ++i)
    t.doc.frames[i].image = wide;
  userChanges(t, control::kFramesPerLine, 10);
  ASSERT_EQ(t.doc.framesPerLine, 10);
  const std::int16_t sheetWidth = t.doc.sheetWidth;

  // 200 per line would give 200 x 200 = 40000 pixels. One line would hold all 201 frames, 201 x
  // 200 = 40200. Both exceed the 16-bit limit, so the layout, sheet width and spins must stay as
  // they were.
  for (const auto& [spin, typed] :
       {std::pair{control::kFramesPerLine, 200}, std::pair{control::kLineCount, 1}}) {
    userChanges(t, spin, typed);
    EXPECT_EQ(t.doc.framesPerLine, 10);
    EXPECT_EQ(t.doc.lineCount, 20);
    EXPECT_EQ(t.doc.sheetWidth, sheetWidth);
    EXPECT_EQ(t.ui.controlValue(control::kFramesPerLine), 10);
    EXPECT_EQ(t.ui.controlValue(control::kLineCount), 20);
  }
  // The note describes the last refusal, the one-line case, which is why it names 201 per line.
  EXPECT_EQ(t.ui.statusTexts[status::kNote],
            "The sheet at 201 per line would be 40200 x 1 pixels, more than 32767: not changed");
}

TEST(ControlEvents, FrameSizeSlicesTheListedSheetAgain) {
  // The sheet's name comes from the list's selection, else from the source file's name.
  for (const bool selectInList : {true, false}) {
    TestProgram t;
    SourceSheet& sheet = t.doc.sheets.add();
    sheet.name = "walk.png";
    // A 64 x 32 sheet cut into 32 x 16 cells gives 2 columns of 2 lines, the 4 frames checked
    // below.
    sheet.image = testing::makeImage(64, 32, 32, 0xff00ff00u);
    t.doc.sourceFile = "/art/walk.png";
    t.ui.addListItem(control::kSheetList, "walk.png");
    // Index -1 leaves no selection, so the name must come from the file name of "/art/walk.png".
    t.ui.userSets(control::kSheetList, selectInList ? 0 : -1);

    // Only the width spin is set here; the height event reads it, so one event applies both sides.
    t.ui.userSets(control::kFrameW, 32);
    userChanges(t, control::kFrameH, 16);

    SCOPED_TRACE(selectInList ? "selected in the list" : "from the source file");
    EXPECT_EQ(t.doc.frameW, 32);
    EXPECT_EQ(t.doc.frameH, 16);
    EXPECT_EQ(t.program.shell.selectedSheetName, "walk.png");
    EXPECT_EQ(t.doc.frameCount, 4);
  }
}

TEST(ControlEvents, FrameSizeWithoutSheetOnlyStoresTheSize) {
  TestProgram t;
  // Without any listed sheet the sizes are stored even when 0 or negative, and the 3 frames stay.
  addFrames(t.doc, 3);
  t.ui.userSets(control::kFrameW, -20);
  userChanges(t, control::kFrameH, 0);
  EXPECT_EQ(t.doc.frameW, -20);
  EXPECT_EQ(t.doc.frameH, 0);
  EXPECT_EQ(t.program.shell.selectedSheetName, "");
  EXPECT_EQ(t.doc.frameCount, 3);
}

TEST(ControlEvents, SheetListSelectionNamesTheSheet) {
  TestProgram t;
  t.ui.addListItem(control::kSheetList, "a.png");
  t.ui.addListItem(control::kSheetList, "b.png");
  userChanges(t, control::kSheetList, 1);
  EXPECT_EQ(t.program.shell.selectedSheetName, "b.png");
  // A selection of -1 clears the name rather than keeping the last one.
  userChanges(t, control::kSheetList, -1);
  EXPECT_EQ(t.program.shell.selectedSheetName, "");
}

// Next from the last frame wraps to 0, and Previous from 0 wraps to the last. With no frames both
// stay at 0. The spin holds 77 throughout because these buttons never write it.
TEST(ControlEvents, NextAndPreviousWrapAndLeaveTheSpin) {
  const struct {
    int frames;
    int current;
    int button;
    int expected;
  } cases[] = {
      {5, 4, control::kNextFrame, 0},     {5, 2, control::kNextFrame, 3},
      {5, 0, control::kPreviousFrame, 4}, {5, 2, control::kPreviousFrame, 1},
      {0, 0, control::kNextFrame, 0},     {0, 0, control::kPreviousFrame, 0},
  };
  for (const auto& c : cases) {
    TestProgram t;
    addFrames(t.doc, c.frames);
    t.doc.currentFrame = c.current;
    t.ui.userSets(control::kCurrentFrame, 77);
    userChanges(t, c.button, 0);
    SCOPED_TRACE(std::to_string(c.frames) + " frames from " + std::to_string(c.current));
    EXPECT_EQ(t.doc.currentFrame, c.expected);
    EXPECT_EQ(t.ui.controlValue(control::kCurrentFrame), 77);
  }
}

// Typed values are clamped to 0 .. frames - 1, and an empty document clamps to 0. The spin is
// rewritten with the clamped value.
TEST(ControlEvents, CurrentFrameSpinIsClampedToTheFrames) {
  const struct {
    int frames;
    int typed;
    int expected;
  } cases[] = {{5, 99, 4}, {0, 99, 0}, {5, -3, 0}, {5, 2, 2}};
  for (const auto& c : cases) {
    TestProgram t;
    addFrames(t.doc, c.frames);
    userChanges(t, control::kCurrentFrame, c.typed);
    EXPECT_EQ(t.doc.currentFrame, c.expected) << c.frames << " frames, typed " << c.typed;
    EXPECT_EQ(t.ui.controlValue(control::kCurrentFrame), c.expected);
  }
}

// Each end is clamped to the last frame, and an end below the start is raised to it. For example,
// 5..3 becomes 5..5 and 20..30 over 8 frames becomes 7..7. The preview canvas update count must
// not change.
TEST(ControlEvents, PreviewRangeIsClampedAndNotRedrawn) {
  const struct {
    int frames;
    int start;
    int end;
    int expectedStart;
    int expectedEnd;
  } cases[] = {
      {8, 20, 30, 7, 7}, {8, 5, 3, 5, 5}, {8, 2, 4, 2, 4}, {8, -2, 99, 0, 7}, {0, 3, 9, 0, 0},
  };
  for (const auto& c : cases) {
    TestProgram t;
    addFrames(t.doc, c.frames);
    const int previewDraws = t.ui.canvasUpdates[control::kPreviewCanvas];
    t.ui.userSets(control::kPreviewStart, c.start);
    userChanges(t, control::kPreviewEnd, c.end);
    SCOPED_TRACE(std::to_string(c.frames) + " frames, " + std::to_string(c.start) + ".." +
                 std::to_string(c.end));
    EXPECT_EQ(t.doc.previewStart, c.expectedStart);
    EXPECT_EQ(t.doc.previewEnd, c.expectedEnd);
    EXPECT_EQ(t.ui.controlValue(control::kPreviewStart), c.expectedStart);
    EXPECT_EQ(t.ui.controlValue(control::kPreviewEnd), c.expectedEnd);
    EXPECT_EQ(t.ui.canvasUpdates[control::kPreviewCanvas], previewDraws);
  }
}

// A negative side becomes 16 and one above 2048 becomes 2048. 0 and values in range are kept as
// typed, and both sides follow the same rule.
TEST(ControlEvents, ExportSizeIsLimitedAndModeResizesTheSheetView) {
  const struct {
    int typed;
    int stored;
  } sides[] = {{-3, 16}, {5000, 2048}, {7, 7}, {0, 0}, {2048, 2048}};
  for (const auto& side : sides) {
    TestProgram t;
    t.ui.userSets(control::kExportH, side.typed);
    userChanges(t, control::kExportW, side.typed);
    EXPECT_EQ(t.doc.exportW, side.stored) << side.typed;
    EXPECT_EQ(t.doc.exportH, side.stored) << side.typed;
    EXPECT_EQ(t.program.sheetCanvas.controlWidth, 256) << "mode Nothing keeps the sheet view";
  }

  TestProgram t;
  t.ui.userSets(control::kExportW, 40);
  t.ui.userSets(control::kExportH, 5000);
  // Mode 1 is Crop: the sheet view takes the export size, with the 5000 height already limited to
  // 2048.
  userChanges(t, control::kExportMode, 1);
  EXPECT_EQ(t.doc.exportMode, ExportMode::Crop);
  EXPECT_EQ(t.program.sheetCanvas.controlWidth, 40);
  EXPECT_EQ(t.program.sheetCanvas.controlHeight, 2048);
  EXPECT_EQ(t.ui.controls[control::kSheetCanvas].geometry.width, 40);

  // A pixel-art scale exports the whole sheet: the view shows all of it again.
  userChanges(t, control::kExportMode, 4);
  EXPECT_EQ(t.doc.exportMode, ExportMode::ScaleX3);
  EXPECT_EQ(t.program.sheetCanvas.controlWidth, t.doc.sheetWidth);
  EXPECT_EQ(t.program.sheetCanvas.controlHeight, t.doc.sheetHeight);
}

// The right press fixes the first corner. Each later move with the right button held stores the
// offset from that corner, so (40, 35) - (10, 20) gives (30, 15) and (5, 5) gives (-5, -15).
TEST(PreviewCanvasMouse, RightDragSetsTheBoxFromThePressPoint) {
  TestProgram t;
  mouse(t, control::kPreviewCanvas, MouseAction::RightPress, 10, 20, false, true);
  EXPECT_EQ(t.doc.bboxX0, 10);
  EXPECT_EQ(t.doc.bboxY0, 20);
  EXPECT_EQ(t.ui.controlValue(control::kBoxX0), 10);
  EXPECT_EQ(t.ui.controlValue(control::kBoxY0), 20);

  mouse(t, control::kPreviewCanvas, MouseAction::Move, 40, 35, false, true);
  EXPECT_EQ(t.doc.bboxX1, 30);
  EXPECT_EQ(t.doc.bboxY1, 15);
  EXPECT_EQ(t.ui.controlValue(control::kBoxX1), 30);
  EXPECT_EQ(t.ui.controlValue(control::kBoxY1), 15);

  mouse(t, control::kPreviewCanvas, MouseAction::Move, 5, 5, false, true);
  EXPECT_EQ(t.doc.bboxX1, -5);
  EXPECT_EQ(t.doc.bboxY1, -15);
  EXPECT_EQ(t.ui.controlValue(control::kBoxX1), -5);
  EXPECT_EQ(t.ui.controlValue(control::kBoxY1), -15);
  EXPECT_EQ(t.doc.bboxX0, 10) << "the drag keeps the first corner";
  EXPECT_EQ(t.doc.centreX, 0) << "the right button never moves the centre";
}

// With the left button the centre takes the pointer position itself, not an offset.
TEST(PreviewCanvasMouse, LeftPressAndDragMoveTheCentre) {
  TestProgram t;
  mouse(t, control::kPreviewCanvas, MouseAction::LeftPress, 12, 34, true);
  EXPECT_EQ(t.doc.centreX, 12);
  EXPECT_EQ(t.doc.centreY, 34);
  // Held buttons keep reporting moves outside the canvas.
  mouse(t, control::kPreviewCanvas, MouseAction::Move, -8, 300, true);
  EXPECT_EQ(t.doc.centreX, -8);
  EXPECT_EQ(t.doc.centreY, 300);
  EXPECT_EQ(t.ui.controlValue(control::kCentreX), -8);
  EXPECT_EQ(t.ui.controlValue(control::kCentreY), 300);

  // With both buttons held the centre moves and the box stays.
  mouse(t, control::kPreviewCanvas, MouseAction::Move, 50, 60, true, true);
  EXPECT_EQ(t.doc.centreX, 50);
  EXPECT_EQ(t.doc.bboxX1, 0);

  // A move with no button held does nothing.
  mouse(t, control::kPreviewCanvas, MouseAction::Move, 1, 1);
  EXPECT_EQ(t.doc.centreX, 50);
  EXPECT_EQ(t.doc.bboxX0, 0);
}

// The keys of a focused canvas select as a click on the frame's cell would.
TEST(SheetViewKeys, LeftRightHomeAndEndStepThroughTheFramesGoingRound) {
  TestProgram t;
  addFrames(t.doc, 10);
  t.doc.frameW = 8;
  t.doc.frameH = 8;
  t.doc.framesPerLine = 4;
  const struct {
    FrameStep step;
    int frame;
    int cellX;
    int cellY;
  } steps[] = {
      {FrameStep::Previous, 9, 8, 16}, {FrameStep::Next, 0, 0, 0},  {FrameStep::Next, 1, 8, 0},
      {FrameStep::Last, 9, 8, 16},     {FrameStep::First, 0, 0, 0},
  };
  for (const auto& s : steps) {
    stepCurrentFrame(t.program, s.step);
    EXPECT_EQ(t.doc.currentFrame, s.frame);
    EXPECT_EQ(t.doc.selectedCellX, s.cellX);
    EXPECT_EQ(t.doc.selectedCellY, s.cellY);
    EXPECT_EQ(t.ui.controlValue(control::kCurrentFrame), s.frame);
    EXPECT_EQ(t.ui.statusTexts[1], "frame " + std::to_string(s.frame));
  }
}

TEST(SheetViewMouse, ClickSelectsTheCellAndTheFrame) {
  const struct {
    int frames;
    int x;
    int y;
    int frame;
    int cellX;
    int cellY;
    const char* cell;
  } cases[] = {
      {8, 130, 70, 6, 128, 64, "cell 2, 1"},  // column 2, line 1
      {5, 130, 70, 4, 128, 64, "cell 2, 1"},  // beyond the frames: the last one
      {0, 130, 70, 0, 128, 64, "cell 2, 1"},
      {8, -10, -1, 0, 0, 0, "cell 0, 0"},  // truncation towards zero
  };
  for (const auto& c : cases) {
    TestProgram t;
    addFrames(t.doc, c.frames);
    mouse(t, control::kSheetCanvas, MouseAction::LeftPress, c.x, c.y, true);
    SCOPED_TRACE(std::to_string(c.frames) + " frames at (" + std::to_string(c.x) + ", " +
                 std::to_string(c.y) + ")");
    EXPECT_EQ(t.doc.currentFrame, c.frame);
    EXPECT_EQ(t.ui.statusTexts[1], "frame " + std::to_string(c.frame));
    EXPECT_EQ(t.ui.statusTexts[2], c.cell);
    EXPECT_EQ(t.ui.controlValue(control::kCurrentFrame), c.frame);
    EXPECT_EQ(t.doc.selectedCellX, c.cellX);
    EXPECT_EQ(t.doc.selectedCellY, c.cellY);
  }
}

TEST(SheetViewMouse, OnlyTheLeftButtonSelects) {
  TestProgram t;
  addFrames(t.doc, 8);
  // A move with the left button held selects like a press: x 70 is column 1, so frame 1 at cell x
  // 64.
  mouse(t, control::kSheetCanvas, MouseAction::Move, 70, 0, true);
  EXPECT_EQ(t.doc.currentFrame, 1) << "a drag with the left button selects";
  // Right presses and moves, and moves with no button, must leave frame 1 and its cell in place.
  mouse(t, control::kSheetCanvas, MouseAction::RightPress, 130, 70, false, true);
  mouse(t, control::kSheetCanvas, MouseAction::Move, 130, 70, false, true);
  mouse(t, control::kSheetCanvas, MouseAction::Move, 130, 70);
  EXPECT_EQ(t.doc.currentFrame, 1);
  EXPECT_EQ(t.doc.selectedCellX, 64);
}

TEST(SheetViewMouse, FrameSizeBelowOneSelectsNothing) {
  for (const int side : {0, -4}) {
    TestProgram t;
    addFrames(t.doc, 8);
    t.doc.currentFrame = 3;
    // Each side is tried alone, with the other kept at 64, so that either one below 1 stops the
    // selection. The status text and the cell stay unset.
    t.doc.frameW = static_cast<std::int16_t>(side);
    mouse(t, control::kSheetCanvas, MouseAction::LeftPress, 130, 70, true);
    t.doc.frameW = 64;
    t.doc.frameH = static_cast<std::int16_t>(side);
    mouse(t, control::kSheetCanvas, MouseAction::LeftPress, 130, 70, true);
    EXPECT_EQ(t.doc.currentFrame, 3) << side;
    EXPECT_EQ(t.ui.statusTexts[1], "") << side;
    EXPECT_EQ(t.doc.selectedCellX, 0) << side;
  }
}

TEST(SheetViewMouse, NoFramesPerLineCountsColumnsOfTheFirstLine) {
  TestProgram t;
  addFrames(t.doc, 8);
  t.doc.framesPerLine = 0;
  mouse(t, control::kSheetCanvas, MouseAction::LeftPress, 130, 200, true);
  EXPECT_EQ(t.doc.currentFrame, 2);
  EXPECT_EQ(t.doc.selectedCellY, 192);
}

}  // namespace
}  // namespace tessaly
