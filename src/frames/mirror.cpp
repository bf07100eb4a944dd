#include "frames/mirror.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "render/preview.h"
#include "render/sheet_view.h"
#include "shell/document.h"
#include "shell/program.h"

namespace tessaly {

namespace {

void mirrorRow24(std::uint8_t* row, int width) {
  std::uint8_t* left = row;
  std::uint8_t* right = row + static_cast<std::size_t>(width - 1) * 3;
  while (left < right) {
    std::swap_ranges(left, left + 3, right);
    left += 3;
    right -= 3;
  }
}

// Swaps each pair of pixels, except that a transparent pixel carries only its alpha 0 across:
// the pixel it lands on keeps its own colour.
void mirrorRow32(std::uint8_t* row, int width) {
  std::uint8_t* left = row;
  std::uint8_t* right = row + static_cast<std::size_t>(width - 1) * 4;
  while (left < right) {
    std::uint8_t oldLeft[4];
    std::memcpy(oldLeft, left, 4);
    if (right[3] != 0) {
      std::memcpy(left, right, 4);
    } else {
      left[3] = 0;
    }
    if (oldLeft[3] != 0) {
      std::memcpy(right, oldLeft, 4);
    } else {
      right[3] = 0;
    }
    left += 4;
    right -= 4;
  }
}

}  // namespace

void mirrorImage(Image& image) {
  if (!imageExists(&image)) return;
  for (int y = 0; y < image.height; ++y) {
    if (image.depth == 32) {
      mirrorRow32(image.row(y), image.width);
    } else {
      mirrorRow24(image.row(y), image.width);
    }
  }
}

namespace {

// Mirrors the current frame's image; false when the current frame names no frame with an image.
bool mirrorCurrentFrame(Program& program) {
  Image* image = program.doc.frameImage(program.doc.currentFrame);
  if (!imageExists(image)) return false;
  mirrorImage(*image);
  return true;
}

}  // namespace

void mirrorFrame(Program& program) {
  if (mirrorCurrentFrame(program)) drawSheetView(program, false);
}

// Each mirrored frame is followed by a redraw of both views. The sheet view's canvas is covered
// whole by its background at every redraw and its scaled shadow is rebuilt from the same source,
// so only the last of those redraws can be seen: it is done once at the end, while the preview
// (which may tick the animation and keeps pixels outside the sheet area) is redrawn after every
// frame. The first frame gets the full redraw so the preview uses a fresh scaled shadow from the
// start.
void mirrorSelectedFrames(Program& program) {
  Document& doc = program.doc;
  const std::int32_t saved = doc.currentFrame;
  int mirrored = 0;
  for (std::int32_t i = doc.previewStart; i <= doc.previewEnd; ++i) {
    doc.currentFrame = i;
    if (!mirrorCurrentFrame(program)) continue;
    if (mirrored++ == 0) drawSheetCanvas(program, false);
    drawPreview(program, doc.playing == 1);
  }
  if (mirrored > 1) drawSheetCanvas(program, false);
  doc.currentFrame = saved;
}

}  // namespace tessaly
