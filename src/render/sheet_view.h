// The sheet view on canvas 41: layout, backgrounds, shadows, frames, grid and selected cell.
#pragma once

namespace tessaly {

struct Program;

// With relayout, first places the frames by index and sizes the sheet. Always ends by redrawing
// the preview.
void drawSheetView(Program& program, bool relayout);
// The sheet view's own part of drawSheetView: layout, scaled shadow and canvas 41, without the
// preview. When the program shows no canvases, only the layout is done.
void drawSheetCanvas(Program& program, bool relayout);

}  // namespace tessaly
