// Cutting a sheet image into frames of frameW x frameH cells, line by line.
#pragma once

#include <string>

#include "render/raster.h"

namespace tessaly {

struct Program;

// Fills the empty frame table with the cells of sheet and resets the preview range.
void sliceSheet(Program& program, const Image* sheet);
// Releases every frame and slices the listed sheet named like sheetName's file-name part again
// (image when no sheet has that name); the preview range stays.
void resliceSheet(Program& program, const std::string& sheetName, const Image* image);

}  // namespace tessaly
