#include "sheet/frame_edits.h"

#include <algorithm>
#include <cstdint>

namespace tessaly {

namespace {

// The left or top of the cell holding position; a cell size below 1 counts as 1, so the
// position itself.
std::int16_t cellStart(std::int16_t position, std::int16_t cellSize) {
  if (cellSize < 1) return position;
  return narrow<std::int16_t>(position / cellSize * cellSize);
}

}  // namespace

void copyCurrentFrame(Document& doc) {
  releaseImage(doc.clipboardFrame);
  doc.clipboardFrame = cloneImage(doc.frameImage(doc.currentFrame));
}

void deleteCurrentFrame(Document& doc) {
  if (doc.namesFrame(doc.currentFrame)) {
    doc.frames.erase(static_cast<std::size_t>(doc.currentFrame));
    doc.frames.resize(static_cast<std::size_t>(doc.frameCount - 1));
    doc.frameCount -= 1;
  }

  if (doc.currentFrame > doc.frameCount - 1) {
    doc.currentFrame = std::max(doc.frameCount - 1, 0);
    if (doc.frameCount >= 2 && doc.namesFrame(doc.currentFrame)) {
      const FrameEntry& current = doc.frames[static_cast<std::size_t>(doc.currentFrame)];
      doc.selectedCellX = cellStart(current.x, doc.frameW);
      doc.selectedCellY = cellStart(current.y, doc.frameH);
    } else {
      doc.selectedCellX = 0;
      doc.selectedCellY = 0;
    }
  }
}

void pasteFrame(Document& doc) {
  doc.frameCount += 1;
  doc.frames.resize(static_cast<std::size_t>(doc.frameCount));
  FrameEntry& entry = doc.frames[static_cast<std::size_t>(doc.frameCount - 1)];
  entry.image = cloneImage(doc.clipboardFrame);
  entry.x = 0;
  entry.y = 0;
}

void lowerPreviewEnd(Document& doc) {
  if (doc.previewEnd > doc.frameCount - 1)
    doc.previewEnd = narrow<std::int16_t>(doc.frameCount - 1);
  if (doc.previewEnd < 0) doc.previewEnd = 0;
}

}  // namespace tessaly
