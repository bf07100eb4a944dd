#include "frames/mirror.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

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

void mirrorFrame(Program& program) {
  Image* image = program.doc.frameImage(program.doc.currentFrame);
  if (!imageExists(image)) return;
  mirrorImage(*image);
  drawSheetView(program, false);
}

void mirrorSelectedFrames(Program& program) {
  Document& doc = program.doc;
  const std::int32_t saved = doc.currentFrame;
  for (std::int32_t i = doc.previewStart; i <= doc.previewEnd; ++i) {
    doc.currentFrame = i;
    mirrorFrame(program);
  }
  doc.currentFrame = saved;
}

}  // namespace tessaly
