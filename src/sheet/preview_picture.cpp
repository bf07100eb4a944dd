#include "sheet/preview_picture.h"

#include "sheet/shadow.h"

namespace tessaly {

namespace {

// How strongly an onion frame shows (of 255).
constexpr int kOnionAlpha = 96;

// A copy of image with every colour halfway to tint, its alpha kept; null when there is no
// picture or no memory.
ImageHandle tintedCopy(const Image* image, Colour tint) {
  if (!imageExists(image)) return nullptr;
  ImageHandle tinted = cloneImage(image);
  if (!tinted) return nullptr;
  const std::uint32_t channels[3] = {redOf(tint), greenOf(tint), blueOf(tint)};
  const int step = tinted->bytesPerPixel();
  for (std::size_t i = 0; i + std::size_t(step) <= tinted->pixels.size(); i += std::size_t(step)) {
    for (int c = 0; c < 3; ++c) {
      std::uint8_t& value = tinted->pixels[i + std::size_t(c)];
      value = static_cast<std::uint8_t>((value + channels[c]) / 2);
    }
  }
  return tinted;
}

void drawOnionFrame(DrawingContext& context, const Document& doc, std::int32_t index, Colour tint) {
  const ImageHandle tinted = tintedCopy(doc.frameImage(index), tint);
  if (tinted) context.blitImage(tinted.get(), doc.sheetX, doc.sheetY, kOnionAlpha);
}

}  // namespace

bool drawPreviewPicture(CanvasBuffer& canvas, const Document& doc, PictureMarks marks,
                        OnionFrames onion) {
  const ShadowSize shadowSize = percentShadowSize(doc);

  DrawingContext context;
  if (!context.beginDrawing(&canvas)) return false;
  context.drawBox(0, 0, doc.sheetWidth, doc.sheetHeight, packRGB(80, 80, 80));
  context.setDrawMode(DrawMode::Blend);

  drawOnionFrame(context, doc, onion.before, packRGB(255, 0, 0));
  drawOnionFrame(context, doc, onion.after, packRGB(0, 0, 255));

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
