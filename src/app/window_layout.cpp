#include "app/window_layout.h"

#include "app/commands/views.h"
#include "app/ids.h"
#include "app/program.h"

namespace tessaly {

bool placePanelAndScrollArea(Program& program) {
  Ui& ui = program.ui;
  const Document& doc = program.doc;
  const int w = ui.windowWidth() - kPanelWidth - 10;
  int h = ui.windowHeight() - ui.statusBarHeight() - 30;
  // A client area smaller than the minimum window leaves the controls where they are.
  if (w <= 28 || h <= 43) return false;
  Rect panel = ui.controlGeometry(control::kPanel);
  panel.height = h;
  ui.setControlGeometry(control::kPanel, panel);

  // A zoomed preview is shown larger, and the sheet view moves down below it.
  const int previewShown = doc.frameH * program.shell.zoom;
  h -= previewShown + 12;
  sizeScrollArea(program);
  Rect scroll = ui.controlGeometry(control::kScrollArea);
  scroll.y = previewShown + 12;
  scroll.width = w;
  scroll.height = h < 0 ? 0 : h;  // a frame taller than the window leaves no room
  ui.setControlGeometry(control::kScrollArea, scroll);
  return true;
}

void sizeScrollArea(Program& program) {
  const Document& doc = program.doc;
  const int zoom = program.shell.zoom;
  program.ui.setScrollInnerSize(control::kScrollArea, doc.sheetWidth * zoom + 100,
                                doc.sheetHeight * zoom + 100);
}

void relayoutWindow(Program& program) {
  Ui& ui = program.ui;
  const Document& doc = program.doc;
  if (placePanelAndScrollArea(program)) {
    program.resizeCanvas(control::kSheetCanvas, doc.sheetWidth, doc.sheetHeight);
    drawSheetView(program, Layout::Keep);
    program.resizeCanvas(control::kPreviewCanvas, doc.frameW + 5, doc.frameH + 5);
  }
  setControlIfPresent(ui, control::kSheetWidth, doc.sheetWidth);
  setControlIfPresent(ui, control::kSheetHeight, doc.sheetHeight);
  setControlIfPresent(ui, control::kLineCount, doc.lineCount);
  setControlIfPresent(ui, control::kFramesPerLine, doc.framesPerLine);
}

}  // namespace tessaly
