#include "app/canvas_mouse.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/commands/views.h"
#include "app/dispatch.h"
#include "app/ids.h"
#include "app/program.h"

namespace tessaly {

namespace {

bool leftPressOrDrag(const ControlEvent& event) {
  return event.mouse == MouseAction::LeftPress ||
         (event.mouse == MouseAction::Move && event.leftHeld);
}

void writeSelectionStatus(Ui& ui, std::int32_t frame, std::int64_t column, std::int64_t line) {
  ui.setStatusText(status::kCell, "cell " + std::to_string(column) + ", " + std::to_string(line));
  ui.setStatusText(status::kCurrentFrame, "frame " + std::to_string(frame));
}

// Chooses frame as how says; a frame the document does not have leaves nothing chosen.
void chooseFrame(FrameSelection& selection, const Document& doc, std::int32_t frame,
                 SelectHow how) {
  if (!doc.namesFrame(frame)) {
    selection.clear();
    return;
  }
  switch (how) {
    case SelectHow::Only:
      selection.selectOnly(frame);
      break;
    case SelectHow::Toggle:
      selection.toggle(frame);
      break;
    case SelectHow::Extend:
      selection.extendTo(frame);
      break;
  }
}

// Makes frame the current one and the cell at column, line the selected cell, as a click on it
// does: the status bar, the Current Frame spin and both views follow.
void showSelection(Program& program, std::int32_t frame, std::int64_t column, std::int64_t line) {
  Document& doc = program.doc;
  Ui& ui = program.ui;
  doc.currentFrame = frame;
  setControlIfPresent(ui, control::kCurrentFrame, doc.currentFrame);
  doc.selectedCellX = narrow<std::int16_t>(column * doc.frameW);
  doc.selectedCellY = narrow<std::int16_t>(line * doc.frameH);
  writeSelectionStatus(ui, frame, column, line);
  drawSheetView(program, Layout::Keep);
}

}  // namespace

void onPreviewCanvasMouse(Program& program, const ControlEvent& event) {
  Document& doc = program.doc;
  ShellState& shell = program.shell;
  Ui& ui = program.ui;

  // The first that applies acts: a move with both buttons held moves the centre.
  if (leftPressOrDrag(event)) {
    doc.centreX = narrow<std::int16_t>(event.mx);
    doc.centreY = narrow<std::int16_t>(event.my);
    drawPreview(program, Animation::Hold);
    setControlIfPresent(ui, control::kCentreX, doc.centreX);
    setControlIfPresent(ui, control::kCentreY, doc.centreY);
  } else if (event.mouse == MouseAction::RightPress) {
    doc.bboxX0 = narrow<std::int16_t>(event.mx);
    doc.bboxY0 = narrow<std::int16_t>(event.my);
    shell.boxDragOriginX = event.mx;
    shell.boxDragOriginY = event.my;
    drawPreview(program, Animation::Hold);
    setControlIfPresent(ui, control::kBoxX0, doc.bboxX0);
    setControlIfPresent(ui, control::kBoxY0, doc.bboxY0);
  } else if (event.mouse == MouseAction::Move && event.rightHeld) {
    // The box's width and height from the press point, negative towards the left or top.
    doc.bboxX1 = narrow<std::int16_t>(std::int64_t{event.mx} - shell.boxDragOriginX);
    doc.bboxY1 = narrow<std::int16_t>(std::int64_t{event.my} - shell.boxDragOriginY);
    drawPreview(program, Animation::Hold);
    setControlIfPresent(ui, control::kBoxX1, doc.bboxX1);
    setControlIfPresent(ui, control::kBoxY1, doc.bboxY1);
  }
}

void onSheetViewMouse(Program& program, const ControlEvent& event) {
  Document& doc = program.doc;
  if (!leftPressOrDrag(event)) return;
  // Without a cell size there are no cells to pick.
  if (doc.frameW < 1 || doc.frameH < 1) return;

  // Integer division truncates towards zero, so a drag just left of or above the sheet still
  // picks column or line 0.
  const std::int64_t column = event.mx / doc.frameW;
  const std::int64_t line = event.my / doc.frameH;
  std::int64_t frame = column + line * doc.framesPerLine;
  if (frame > std::int64_t{doc.frameCount} - 1) frame = std::int64_t{doc.frameCount} - 1;
  if (frame < 0) frame = 0;
  chooseFrame(program.doc.selection, doc, narrow<std::int32_t>(frame), SelectHow::Only);
  showSelection(program, narrow<std::int32_t>(frame), column, line);
}

void stepCurrentFrame(Program& program, FrameStep step) {
  const Document& doc = program.doc;
  if (doc.frameCount < 1 || doc.frameW < 1 || doc.frameH < 1) return;
  std::int64_t frame = doc.currentFrame;
  switch (step) {
    case FrameStep::Previous:
      frame = frame > 0 ? frame - 1 : doc.frameCount - 1;
      break;
    case FrameStep::Next:
      frame = frame < doc.frameCount - 1 ? frame + 1 : 0;
      break;
    case FrameStep::First:
      frame = 0;
      break;
    case FrameStep::Last:
      frame = doc.frameCount - 1;
      break;
  }
  pickFrame(program, narrow<std::int32_t>(frame), SelectHow::Only);
}

void pickFrame(Program& program, std::int32_t frame, SelectHow how) {
  if (!program.doc.namesFrame(frame)) return;
  chooseFrame(program.doc.selection, program.doc, frame, how);
  showCurrentFrameCell(program, frame);
}

void showCurrentFrameCell(Program& program, std::int32_t frame) {
  // Frames are laid out by index, framesPerLine to a line.
  const std::int64_t perLine = std::max<int>(1, program.doc.framesPerLine);
  showSelection(program, frame, frame % perLine, frame / perLine);
}

void selectAllFrames(Program& program) {
  Document& doc = program.doc;
  if (doc.frameCount < 1) return;
  doc.selection.selectRange(0, doc.frameCount - 1);
  drawSheetView(program, Layout::Keep);
}

void showSelectionStatus(Program& program) {
  const Document& doc = program.doc;
  // The selected cell is kept in sheet pixels; a frame side of 0 has only the cell 0.
  const auto cellOf = [](std::int16_t pixels, std::int16_t side) {
    return side > 0 ? std::int64_t{pixels} / side : std::int64_t{0};
  };
  writeSelectionStatus(program.ui, doc.currentFrame, cellOf(doc.selectedCellX, doc.frameW),
                       cellOf(doc.selectedCellY, doc.frameH));
}

}  // namespace tessaly
