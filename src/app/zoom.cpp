#include "app/zoom.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "app/commands/views.h"
#include "app/ids.h"
#include "app/program.h"
#include "app/window_layout.h"

namespace tessaly {

namespace {

// The scroll area's bars and the 10-pixel margin around the sheet view take this much.
constexpr int kViewMargin = 40;

}  // namespace

void setZoom(Program& program, int zoom) {
  const bool marksWereApart = marksApart(program);
  program.shell.zoom = std::clamp(zoom, 1, kMostZoom);
  program.ui.setCanvasZoom(program.shell.zoom);
  placePanelAndScrollArea(program);
  // The buffers stay at 1x: the pictures change only when their marks move in or out of them.
  if (marksApart(program) != marksWereApart) drawSheetView(program, Layout::Keep);
}

int fittingZoom(const Program& program) {
  const Document& doc = program.doc;
  if (doc.sheetWidth < 1 || doc.sheetHeight < 1) return 1;
  // A larger zoom also shows the preview larger, which leaves the sheet view less height: each
  // zoom is tried with the room it leaves.
  for (int zoom = kMostZoom; zoom > 1; --zoom) {
    const std::optional<ScrollPlace> place = scrollAreaPlace(program, zoom);
    if (place && std::int64_t{doc.sheetWidth} * zoom <= place->width - kViewMargin &&
        std::int64_t{doc.sheetHeight} * zoom <= place->height - kViewMargin)
      return zoom;
  }
  return 1;
}

bool marksApart(const Program& program) {
  return program.shell.zoom > 1;
}

}  // namespace tessaly
