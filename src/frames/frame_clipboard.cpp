/*
 * Carries out the Cut, Copy, Delete and Paste frame commands on the document's frame table.
 * Copying keeps a clone of the current frame's image in the document's clipboard. Deleting drops
 * the current frame and pulls the current index and selected cell back inside the table. Pasting
 * appends a clone as a new last frame at 0,0. Every command, even with no image open, ends by
 * keeping the preview end within the frames.
 */
#include "frames/frame_clipboard.h"

#include <algorithm>
#include <cstdint>

#include "render/sheet_view.h"
#include "shell/document.h"
#include "shell/ids.h"
#include "shell/program.h"

namespace tessaly {

namespace {

void copyCurrentFrame(Document& doc) {
  // The previous clipboard image is released before it is replaced, so repeated copies hold only
  // the latest clone.
  releaseImage(doc.clipboardFrame);
  doc.clipboardFrame = cloneImage(doc.frameImage(doc.currentFrame));
}

// The left or top of the cell holding position; a cell size below 1 counts as 1, so the
// position itself.
std::int16_t cellStart(std::int16_t position, std::int16_t cellSize) {
  if (cellSize < 1) return position;
  // Rounds down to a multiple of the cell size: position 37 with cells of 16 gives 37 / 16 * 16 =
  // 32.
  return narrow<std::int16_t>(position / cellSize * cellSize);
}

void deleteCurrentFrame(Program& program) {
  Document& doc = program.doc;
  if (doc.namesFrame(doc.currentFrame)) {
    doc.frames.erase(static_cast<std::size_t>(doc.currentFrame));
    doc.frames.resize(static_cast<std::size_t>(doc.frameCount - 1));
    doc.frameCount -= 1;
  }

  // Only a current index left past the end moves. With 3 frames and frame 2 deleted, 2 > 1, so the
  // current frame becomes 1 and the selection goes to the cell of frame 1. When a single frame is
  // deleted, the current frame becomes 0 and the selection goes to 0,0.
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
  drawSheetView(program, true);
}

void pasteFrame(Program& program) {
  Document& doc = program.doc;
  doc.frameCount += 1;
  doc.frames.resize(static_cast<std::size_t>(doc.frameCount));
  FrameEntry& entry = doc.frames[static_cast<std::size_t>(doc.frameCount - 1)];
  entry.image = cloneImage(doc.clipboardFrame);
  entry.x = 0;
  entry.y = 0;
  drawSheetView(program, true);
}

// The preview range never ends past the last frame after an edit (and never below 0).
void lowerPreviewEnd(Program& program) {
  Document& doc = program.doc;
  if (doc.previewEnd > doc.frameCount - 1)
    doc.previewEnd = narrow<std::int16_t>(doc.frameCount - 1);
  if (doc.previewEnd < 0) doc.previewEnd = 0;
  setControlIfPresent(program.ui, control::kPreviewEnd, doc.previewEnd);
}

}  // namespace

void editFrame(Program& program, int command) {
  if (program.doc.frameCount <= 0) {
    program.ui.messageBox("Info", "Open an image first");
  } else {
    // Cut copies before it deletes, so the clipboard holds the frame that is removed.
    if (command == menu::kCut || command == menu::kCopy) copyCurrentFrame(program.doc);
    if (command == menu::kCut || command == menu::kDelete) deleteCurrentFrame(program);
    if (command == menu::kPaste) pasteFrame(program);
  }
  lowerPreviewEnd(program);
}

}  // namespace tessaly
