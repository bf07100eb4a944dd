// The Export SpriteSheet command: the composed sheet as a transparent PNG.
#pragma once

#include "raster/raster.h"

namespace tessaly {

struct Document;
struct Program;

// The sheet as export writes it: a transparent 32-bit image of sheetWidth x sheetHeight with the
// shadows and then the frames blended on it. Null when the image cannot be made.
ImageHandle composeSheet(const Document& doc);

void exportSheet(Program& program);

}  // namespace tessaly
