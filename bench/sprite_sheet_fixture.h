// A sheet of sprite-like frames for the benchmarks: each frame is an opaque disc with a
// half-transparent rim on a transparent background, laid out line by line.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "model/document.h"
#include "raster/raster.h"

namespace tessaly::bench {

inline ImageHandle makeSpriteFrame(int side, std::uint8_t shade) {
  ImageHandle image = newImage(side, side, 32);
  const int centre = side / 2;
  for (int y = 0; y < side; ++y) {
    std::uint8_t* p = image->row(y);
    for (int x = 0; x < side; ++x, p += 4) {
      const int d2 = (x - centre) * (x - centre) + (y - centre) * (y - centre);
      const int r = centre - 2;
      p[0] = shade;
      p[1] = static_cast<std::uint8_t>(x * 4);
      p[2] = static_cast<std::uint8_t>(y * 4);
      p[3] = d2 < (r - 2) * (r - 2) ? 255 : (d2 < r * r ? 128 : 0);
    }
  }
  return image;
}

// Frame i: from 8 to 120 pixels a side, a sprite of the given shade with a transparent margin of
// 0 to 6 pixels.
inline ImageHandle variedFrame(int i, std::uint8_t shade) {
  const int width = 8 + i * 37 % 113;
  const int height = 8 + i * 59 % 113;
  const int margin = std::min(i % 4 * 2, (std::min(width, height) - 4) / 2);
  const ImageHandle sprite = makeSpriteFrame(std::min(width, height) - 2 * margin, shade);
  ImageHandle frame = newZeroedImage(width, height, 32);
  for (int y = 0; y < sprite->height; ++y)
    std::copy_n(sprite->row(y), sprite->rowBytes(), frame->row(margin + y) + margin * 4);
  return frame;
}

// frames frames of frameSide pixels, framesPerLine to a line, on a sheet just large enough;
// the shadow is on with a 48 x 16 source, as the default shadow.
inline void fillSheet(Document& doc, int frames, int frameSide, int framesPerLine) {
  doc.frames.clear();
  doc.frames.resize(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    FrameEntry& entry = doc.frames[static_cast<std::size_t>(i)];
    entry.image = makeSpriteFrame(frameSide, static_cast<std::uint8_t>(i));
    entry.x = narrow<std::int16_t>(i % framesPerLine * frameSide);
    entry.y = narrow<std::int16_t>(i / framesPerLine * frameSide);
  }
  doc.frameCount = frames;
  doc.framesPerLine = narrow<std::uint8_t>(framesPerLine);
  doc.sheetWidth = narrow<std::int16_t>(framesPerLine * frameSide);
  doc.sheetHeight = narrow<std::int16_t>((frames + framesPerLine - 1) / framesPerLine * frameSide);
  doc.frameW = narrow<std::int16_t>(frameSide);
  doc.frameH = narrow<std::int16_t>(frameSide);
  doc.sheetAlpha = 255;
  doc.shadowOn = 1;
  ImageHandle shadow = makeSpriteFrame(48, 0);
  scaleImage(shadow.get(), 48, 16);
  doc.shadowSource = std::move(shadow);
  doc.shadowSourceW = 48;
  doc.shadowSourceH = 16;
  doc.shadowSize = 100;
  doc.shadowAlpha = 128;
  doc.shadowX = 32;
  doc.shadowY = 60;
  doc.showGrid = 1;
  doc.gridColour = packRGB(120, 0, 0);
}

}  // namespace tessaly::bench
