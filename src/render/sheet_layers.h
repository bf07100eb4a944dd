// The sheet's picture as the sheet view shows it and the export writes it: every shadow, then
// every frame, at the frames' places moved by sheetX and sheetY.
#pragma once

#include "raster/raster.h"
#include "render/shadow.h"

namespace tessaly {

struct Document;

// Blends the shadows (when shadowOn is 1) and then the frames whose image exists onto the open
// context, in frame order.
void drawShadowsAndFrames(DrawingContext& context, const Document& doc, const Image* shadow,
                          ShadowSize shadowSize);

}  // namespace tessaly
