// The two redraws: the sheet view on canvas 41 (layout, backgrounds, shadows, frames, grid and
// selected cell) and the preview on canvas 20 (the current frame with its shadow, the collision
// box, the centre marker, and the animation step).
#pragma once

#include <string>

#include "sheet/sheet_layout.h"

namespace tessaly {

struct Program;

enum class Layout { Keep, Redo };
enum class Animation { Hold, Step };

// With Layout::Redo, first places the frames by index and sizes the sheet, its spins, the scroll
// area and both canvases. Always ends by redrawing the preview (stepping the animation first
// while playing).
void drawSheetView(Program& program, Layout layout);
// "The sheet at N per line would be W x H pixels": what the status bar says of a layout too large.
std::string tooLargeSheetText(int framesPerLine, const SheetExtent& extent);
// What Layout::Redo does before drawing: fits the layout to the sheet's 16-bit sides, places the
// frames by index and sizes the sheet, its spins, the scroll area and both canvases.
void layOutSheet(Program& program);
// The sheet view's own part of drawSheetView, without the preview.
void drawSheetCanvas(Program& program, Layout layout);
// With Animation::Step, the animation steps first.
void drawPreview(Program& program, Animation animation);
// Animation::Step while the preview plays, else Animation::Hold.
Animation playingAnimation(const Program& program);

}  // namespace tessaly
