/*
 * Sizes, scales, places and loads the drop shadow from the document's shadow fields.
 * percentShadowSize gives the size that both scaledShadowCopy and blitShadow take, so the picture
 * and its offset follow one size.
 */
#include "sheet/shadow.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "files/image_io.h"

namespace tessaly {

namespace {

// Both factors are 16-bit, so the product fits in an int.
int percentOf(int side, int percent) {
  // Truncates toward zero: a 50-pixel side at 33 percent gives 16.
  return side * percent / 100;
}

}  // namespace

ShadowSize sheetViewShadowSize(const Document& doc) {
  const ShadowSize exact = percentShadowSize(doc);
  // The floor of 1 keeps a small percentage from giving an empty shadow in the sheet view: 10
  // percent of a 5-pixel side is 0, drawn as 1.
  return ShadowSize{std::max(1, exact.width), std::max(1, exact.height)};
}

ShadowSize percentShadowSize(const Document& doc) {
  return ShadowSize{percentOf(doc.shadowSourceW, doc.shadowSize),
                    percentOf(doc.shadowSourceH, doc.shadowSize)};
}

ImageHandle scaledShadowCopy(const Document& doc, ShadowSize size) {
  ImageHandle copy = cloneImage(doc.shadowSource);
  // At 100 percent the copy keeps the source's own size without a scale.
  if (doc.shadowSize != 100 && copy) scaleImage(copy.get(), size.width, size.height);
  return copy;
}

void blitShadow(DrawingContext& context, const Image* shadow, const Document& doc, ShadowSize size,
                int frameX, int frameY) {
  // A document file can hold an alpha outside the spin's range; blitImage limits it to 0..255.
  context.blitImage(shadow, frameX + doc.shadowX - size.offsetX(),
                    frameY + doc.shadowY - size.offsetY(), doc.shadowAlpha);
}

bool replaceShadowSource(Document& doc, const std::string& path) {
  releaseImage(doc.shadowSource);
  doc.shadowSource = loadImage(path);
  if (!imageExists(doc.shadowSource)) return false;
  doc.shadowSourceW = narrow<std::int16_t>(widthOf(doc.shadowSource));
  doc.shadowSourceH = narrow<std::int16_t>(heightOf(doc.shadowSource));
  return true;
}

}  // namespace tessaly
