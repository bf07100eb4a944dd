/*
 * Composes the sheet's picture. composeSheet makes a blank 32-bit image of the sheet size and a
 * shadow copy at percentShadowSize. It opens a drawing context on that image and hands both to
 * drawShadowsAndFrames. That function makes two passes over the frames, blending every shadow
 * first and then every frame at sheetAlpha.
 */
#include "sheet/compose_sheet.h"

#include <cstddef>
#include <cstdint>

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

ImageHandle composeSheet(const Document& doc) {
  // Zeroed pixels leave the sheet transparent wherever no shadow or frame lands.
  ImageHandle sheet = newZeroedImage(doc.sheetWidth, doc.sheetHeight, 32);
  if (!sheet) return nullptr;

  const ShadowSize shadowSize = percentShadowSize(doc);
  ImageHandle shadow;
  if (doc.shadowOn == 1) shadow = scaledShadowCopy(doc, shadowSize);

  DrawingContext context;
  // When the context cannot open, the blank sheet is still returned rather than null.
  if (!context.beginDrawing(sheet.get())) return sheet;
  drawShadowsAndFrames(context, doc, shadow.get(), shadowSize);
  context.endDrawing();
  return sheet;
}

}  // namespace tessaly
