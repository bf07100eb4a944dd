// The sheet's picture as the sheet view shows it and the export writes it: every shadow, then
// every frame, at the frames' places moved by sheetX and sheetY.
#pragma once

#include "model/document.h"
#include "raster/raster.h"
#include "sheet/shadow.h"

namespace tessaly {

// Blends the shadows (when shadowOn is 1) and then the frames whose image exists onto the open
// context, in frame order.
void drawShadowsAndFrames(DrawingContext& context, const Document& doc, const Image* shadow,
                          ShadowSize shadowSize);

// The sheet as export writes it: a transparent 32-bit image of sheetWidth x sheetHeight with the
// shadows and then the frames blended on it. Null when the image cannot be made.
ImageHandle composeSheet(const Document& doc);

}  // namespace tessaly
