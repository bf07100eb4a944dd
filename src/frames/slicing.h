// Cutting a sheet image into frames of frameW x frameH cells, line by line.
#pragma once

#include <cstdint>
#include <string>

#include "raster/raster.h"

namespace tessaly {

struct Program;

// At most this many cells become frames (the first ones, line by line): a sheet cut into tiny
// cells would otherwise make one image per pixel, far past what the views can show.
inline constexpr std::int32_t kMaxSliceCells = 65536;

// Fills the empty frame table with the cells of sheet and resets the preview range. A frame size
// below 1 x 1 gives no cells.
void sliceSheet(Program& program, const Image* sheet);
// Releases every frame and slices the listed sheet named like sheetName's file-name part again
// (image when no sheet has that name); the preview range stays.
void resliceSheet(Program& program, const std::string& sheetName, const Image* image);

}  // namespace tessaly
