/*
 * Blends a document's shadows and then its frame images onto a drawing context that is already
 * open, each at its frame's place moved by sheetX and sheetY. The first pass lays every shadow and
 * the second lays every frame at sheetAlpha, so all shadows lie under all frames. Both passes skip
 * frames whose image does not exist.
 */
#include "render/sheet_layers.h"

#include <cstddef>
#include <cstdint>

#include "shell/document.h"

namespace tessaly {

void drawShadowsAndFrames(DrawingContext& context, const Document& doc, const Image* shadow,
                          ShadowSize shadowSize) {
  context.setDrawMode(DrawMode::Blend);
  // Every shadow goes down before the first frame, so no shadow covers a frame.
  if (doc.shadowOn == 1) {
    for (std::int32_t i = 0; doc.namesFrame(i); ++i) {
      const FrameEntry& entry = doc.frames[static_cast<std::size_t>(i)];
      if (!imageExists(entry.image)) continue;
      blitShadow(context, shadow, doc, shadowSize, doc.sheetX + entry.x, doc.sheetY + entry.y);
    }
  }
  for (std::int32_t i = 0; doc.namesFrame(i); ++i) {
    const FrameEntry& entry = doc.frames[static_cast<std::size_t>(i)];
    if (!imageExists(entry.image)) continue;
    context.blitImage(entry.image.get(), doc.sheetX + entry.x, doc.sheetY + entry.y,
                      doc.sheetAlpha);
  }
}

}  // namespace tessaly
