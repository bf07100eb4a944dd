/*
 * Redraws the sheet view and the preview from the Document held in Program. drawSheetView runs
 * drawSheetCanvas and then drawPreview. With Layout::Redo, layOutSheet first runs fitLayout, which
 * may change the per-line and line counts and writes a status note, and then layOutFrames; the
 * spins, scroll area and canvases are resized only when layOutFrames returns true. Each canvas is
 * reported updated only when its draw call returns true.
 */
#include "app/commands/views.h"

#include <string>

#include "app/ids.h"
#include "app/program.h"
#include "app/window_layout.h"
#include "app/zoom.h"
#include "sheet/preview_animation.h"
#include "sheet/preview_picture.h"
#include "sheet/sheet_layout.h"
#include "sheet/sheet_picture.h"

namespace tessaly {

namespace {

// The sheet's new size in its spins, the scroll area and the canvases.
void showLayout(Program& program) {
  const Document& doc = program.doc;
  Ui& ui = program.ui;
  setControlIfPresent(ui, control::kSheetWidth, doc.sheetWidth);
  setControlIfPresent(ui, control::kSheetHeight, doc.sheetHeight);
  sizeScrollArea(program);
  program.resizeCanvas(control::kSheetCanvas, doc.sheetWidth, doc.sheetHeight);
  // The preview canvas is the frame plus 5 pixels on each axis; a 64 x 48 frame gives a 69 x 53
  // canvas.
  program.resizeCanvas(control::kPreviewCanvas, doc.frameW + 5, doc.frameH + 5);
}

// A layout that would pass the sheet's 16-bit sides is replaced by one that fits, and the status
// bar says which.
void fitLayout(Program& program) {
  const LayoutChoice choice = fitLayoutToSheetSize(program.doc);
  // The numbers in this text come from choice, the layout that was too large. The count after
  // "laid out" is read from doc after fitLayoutToSheetSize has changed it.
  const std::string tooLarge = tooLargeSheetText(choice.framesPerLine, choice.extent) + ": ";
  std::string note;
  switch (choice.kind) {
    case LayoutChoice::Kind::Unchanged:
      break;
    case LayoutChoice::Kind::SourceGrid:
      note = tooLarge + "laid out as its source, " + std::to_string(program.doc.framesPerLine) +
             " per line";
      break;
    case LayoutChoice::Kind::FewestFitting:
      note = tooLarge + "laid out " + std::to_string(program.doc.framesPerLine) + " per line";
      break;
    case LayoutChoice::Kind::NothingFits:
      note = "The frames do not fit a sheet of 32767 x 32767 pixels";
      break;
  }
  // Written on every call, so an unchanged layout writes an empty note and clears the last one.
  program.ui.setStatusText(status::kNote, note);
  // The spins are set only when the layout changed; NothingFits leaves them as they were.
  if (choice.kind == LayoutChoice::Kind::SourceGrid ||
      choice.kind == LayoutChoice::Kind::FewestFitting) {
    setControlIfPresent(program.ui, control::kFramesPerLine, program.doc.framesPerLine);
    setControlIfPresent(program.ui, control::kLineCount, program.doc.lineCount);
  }
}

}  // namespace

std::string tooLargeSheetText(int framesPerLine, const SheetExtent& extent) {
  return "The sheet at " + std::to_string(framesPerLine) + " per line would be " +
         std::to_string(extent.width) + " x " + std::to_string(extent.height) + " pixels";
}

void layOutSheet(Program& program) {
  fitLayout(program);
  // Fitting comes first, so the frames are placed at the fitted count.
  if (layOutFrames(program.doc)) showLayout(program);
}

void drawSheetCanvas(Program& program, Layout layout) {
  if (layout == Layout::Redo) layOutSheet(program);
  const PictureMarks marks = marksApart(program) ? PictureMarks::Apart : PictureMarks::Drawn;
  if (drawSheetPicture(program.sheetCanvas, program.doc, marks)) {
    program.ui.canvasUpdated(control::kSheetCanvas);
  }
}

void drawSheetView(Program& program, Layout layout) {
  drawSheetCanvas(program, layout);
  drawPreview(program, playingAnimation(program));
}

Animation playingAnimation(const Program& program) {
  // Only the value 1 counts as playing.
  return program.doc.playing == 1 ? Animation::Step : Animation::Hold;
}

void drawPreview(Program& program, Animation animation) {
  Document& doc = program.doc;
  // With Hold, stepPreview is never called; with Step, the spin follows only when it returns true.
  if (animation == Animation::Step && stepPreview(doc, program.shell.play)) {
    setControlIfPresent(program.ui, control::kCurrentFrame, doc.currentFrame);
  }
  const PictureMarks marks = marksApart(program) ? PictureMarks::Apart : PictureMarks::Drawn;
  // With onion skin off, the picture gets an empty OnionFrames.
  const OnionFrames onion =
      program.shell.onionSkin ? onionFrames(doc, program.shell.play) : OnionFrames{};
  if (drawPreviewPicture(program.previewCanvas, doc, marks, onion)) {
    program.ui.canvasUpdated(control::kPreviewCanvas);
  }
}

}  // namespace tessaly
