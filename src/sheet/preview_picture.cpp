#include "sheet/preview_picture.h"

#include "sheet/shadow.h"

namespace tessaly {

bool drawPreviewPicture(CanvasBuffer& canvas, const Document& doc, PictureMarks marks) {
  const ShadowSize shadowSize = percentShadowSize(doc);

  DrawingContext context;
  if (!context.beginDrawing(&canvas)) return false;
  context.drawBox(0, 0, doc.sheetWidth, doc.sheetHeight, packRGB(80, 80, 80));
  context.setDrawMode(DrawMode::Blend);

  if (doc.frameCount > 0) {
    // Null when currentFrame names no frame, so nothing past the frames is read.
    const Image* frame = doc.frameImage(doc.currentFrame);
    if (imageExists(frame)) {
      if (doc.shadowOn == 1) {
        blitShadow(context, doc.shadowScaled.get(), doc, shadowSize, doc.sheetX, doc.sheetY);
      }
      context.blitImage(frame, doc.sheetX, doc.sheetY, doc.sheetAlpha);
    }
  }

  if (marks == PictureMarks::Drawn) {
    context.setDrawMode(DrawMode::Outline);
    context.drawBox(doc.bboxX0, doc.bboxY0, doc.bboxX1, doc.bboxY1, packRGBA(120, 0, 120, 100));
    context.setDrawMode(DrawMode::Blend);
    context.blitImage(doc.crossImage.get(), doc.centreX - widthOf(doc.crossImage) / 2,
                      doc.centreY - heightOf(doc.crossImage) / 2, 250);
  }
  context.endDrawing();
  return true;
}

}  // namespace tessaly
