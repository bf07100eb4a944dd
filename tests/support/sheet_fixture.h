// Small builders shared by the sheet view, preview, shadow and export tests.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/document.h"
#include "raster/raster.h"
#include "support/test_support.h"

namespace tessaly::testing {

// Appends a frame holding image, placed at (x, y) on the sheet.
inline void addFrame(Document& doc, ImageHandle image, int x = 0, int y = 0) {
  const auto index = static_cast<std::size_t>(doc.frameCount);
  doc.frames.resize(index + 1);
  doc.frames[index].image = std::move(image);
  doc.frames[index].x = narrow<std::int16_t>(x);
  doc.frames[index].y = narrow<std::int16_t>(y);
  ++doc.frameCount;
}

// A shadow source of one opaque colour, recorded as loaded.
inline void setShadowSource(Document& doc, int width, int height, Colour colour) {
  doc.shadowSource = makeImage(width, height, 32, colour);
  doc.shadowSourceW = narrow<std::int16_t>(width);
  doc.shadowSourceH = narrow<std::int16_t>(height);
}

}  // namespace tessaly::testing
