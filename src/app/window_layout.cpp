#include "app/window_layout.h"

#include <algorithm>

#include "app/commands/views.h"
#include "app/ids.h"
#include "app/program.h"

namespace tessaly {

namespace {

// The height the panel and the scroll area share: the window less the status bar and the menu.
int clientHeight(const Ui& ui) {
  return ui.windowHeight() - ui.statusBarHeight() - 30;
}

}  // namespace

std::optional<ScrollPlace> scrollAreaPlace(const Program& program, int zoom) {
  const Ui& ui = program.ui;
  const int w = ui.windowWidth() - kPanelWidth - 10;
  const int h = clientHeight(ui);
  // A client area smaller than the minimum window leaves the controls where they are.
  if (w <= 28 || h <= 43) return std::nullopt;
  // The preview canvas, 2 pixels down, shows its frame zoom times larger inside a border of 2;
  // the sheet view starts 5 pixels below it: frameH + 12 at zoom 1.
  const int y = (program.doc.frameH + 1) * zoom + 11;
  return ScrollPlace{y, w, std::max(h - y, 0)};  // a frame taller than the window leaves no room
}

bool placePanelAndScrollArea(Program& program) {
  Ui& ui = program.ui;
  const std::optional<ScrollPlace> place = scrollAreaPlace(program, program.shell.zoom);
  if (!place) return false;
  Rect panel = ui.controlGeometry(control::kPanel);
  panel.height = clientHeight(ui);
  ui.setControlGeometry(control::kPanel, panel);

  sizeScrollArea(program);
  Rect scroll = ui.controlGeometry(control::kScrollArea);
  scroll.y = place->y;
  scroll.width = place->width;
  scroll.height = place->height;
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
