// The drop shadow: its source image and the size and offset rules of each place that draws it.
#pragma once

#include <string>

#include "model/document.h"
#include "raster/raster.h"

namespace tessaly {

// The size a shadow is drawn at; it is centred on the frame's top-left corner, so its top-left
// lies half its size up and to the left (truncating, so a negative size moves it the other way).
struct ShadowSize {
  int width = 0;
  int height = 0;
  int offsetX() const { return width / 2; }
  int offsetY() const { return height / 2; }
};

// The sheet view's size: shadowSize percent of the source size, never below 1 x 1.
ShadowSize sheetViewShadowSize(const Document& doc);
// The preview's and the export's size: shadowSize percent of the source size with no minimum,
// so it can be 0 or negative.
ShadowSize percentShadowSize(const Document& doc);

// A copy of shadowSource scaled to size when shadowSize is not 100. A failed scale leaves the
// copy without a picture, so it draws nothing; null when there is no shadow source.
ImageHandle scaledShadowCopy(const Document& doc, ShadowSize size);

// Draws the shadow of the frame whose top-left is at (frameX, frameY) in the open context's
// current mode, with shadowAlpha limited to 0..255.
void blitShadow(DrawingContext& context, const Image* shadow, const Document& doc, ShadowSize size,
                int frameX, int frameY);

// Releases shadowSource and loads the image at path in its place; on success records its size.
// False when the file does not load: there is then no shadow and the recorded size stays.
bool replaceShadowSource(Document& doc, const std::string& path);

}  // namespace tessaly
