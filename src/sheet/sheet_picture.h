// The sheet view's picture: backgrounds, shadows, frames, grid, the frames chosen together and the
// selected cell.
#pragma once

#include "model/document.h"
#include "raster/raster.h"
#include "sheet/picture_marks.h"

namespace tessaly {

// The wash over the cells of frames chosen together.
inline constexpr Colour kChosenFrameWash = packRGBA(40, 110, 255, 70);

// Draws the sheet view into canvas. When shadows are shown, the scaled shadow is made again from
// its source first (at the sheet view's size). False when the canvas has no drawing buffer.
// With PictureMarks::Apart the grid and the selected cell are left out: a magnified view draws
// them over the picture at its own resolution.
bool drawSheetPicture(CanvasBuffer& canvas, Document& doc,
                      PictureMarks marks = PictureMarks::Drawn);

}  // namespace tessaly
