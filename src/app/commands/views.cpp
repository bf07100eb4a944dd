#include "app/commands/views.h"

#include "app/ids.h"
#include "app/program.h"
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
  ui.setScrollInnerSize(control::kScrollArea, doc.sheetWidth + 100, doc.sheetHeight + 100);
  program.resizeCanvas(control::kSheetCanvas, doc.sheetWidth, doc.sheetHeight);
  program.resizeCanvas(control::kPreviewCanvas, doc.frameW + 5, doc.frameH + 5);
}

}  // namespace

void drawSheetCanvas(Program& program, Layout layout) {
  if (layout == Layout::Redo && layOutFrames(program.doc)) showLayout(program);
  if (drawSheetPicture(program.sheetCanvas, program.doc)) {
    program.ui.canvasUpdated(control::kSheetCanvas);
  }
}

void drawSheetView(Program& program, Layout layout) {
  drawSheetCanvas(program, layout);
  drawPreview(program, playingAnimation(program));
}

Animation playingAnimation(const Program& program) {
  return program.doc.playing == 1 ? Animation::Step : Animation::Hold;
}

void drawPreview(Program& program, Animation animation) {
  Document& doc = program.doc;
  if (animation == Animation::Step && stepAnimation(doc)) {
    setControlIfPresent(program.ui, control::kCurrentFrame, doc.currentFrame);
  }
  if (drawPreviewPicture(program.previewCanvas, doc)) {
    program.ui.canvasUpdated(control::kPreviewCanvas);
  }
}

}  // namespace tessaly
