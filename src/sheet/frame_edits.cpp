#include "sheet/frame_edits.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "sheet/mirror_image.h"

namespace tessaly {

namespace {

// The left or top of the cell holding position; a cell size below 1 counts as 1, so the
// position itself.
std::int16_t cellStart(std::int16_t position, std::int16_t cellSize) {
  if (cellSize < 1) return position;
  return narrow<std::int16_t>(position / cellSize * cellSize);
}

// The clipboard frame's source in doc: kept when it was copied from the same sources (a series
// file found again by its name), none otherwise.
FrameSource pastedSource(const Document& doc) {
  const CopiedFrame& origin = doc.clipboardOrigin;
  if (origin.sources != sourcesOf(doc)) return {};
  if (origin.source.kind != FrameSource::Kind::File) return origin.source;
  for (std::int32_t i = 0; const std::string* name = doc.seriesFileName(i); ++i) {
    if (*name == origin.fileName) return FrameSource{FrameSource::Kind::File, i};
  }
  return {};
}

}  // namespace

void copyCurrentFrame(Document& doc) {
  releaseImage(doc.clipboardFrame);
  doc.clipboardOrigin = CopiedFrame{};
  if (!doc.namesFrame(doc.currentFrame)) return;
  const FrameEntry& entry = doc.frames[static_cast<std::size_t>(doc.currentFrame)];
  doc.clipboardFrame = entry.image;
  doc.clipboardOrigin.sources = sourcesOf(doc);
  doc.clipboardOrigin.source = entry.source;
  doc.clipboardOrigin.mirrored = entry.mirrored;
  doc.clipboardOrigin.values = entry.values;
  if (const std::string* name = doc.seriesFileName(entry.source.index);
      name != nullptr && entry.source.kind == FrameSource::Kind::File) {
    doc.clipboardOrigin.fileName = *name;
  }
}

void deleteCurrentFrame(Document& doc) {
  if (doc.namesFrame(doc.currentFrame)) {
    doc.frames.erase(static_cast<std::size_t>(doc.currentFrame));
    doc.tags.frameRemoved(doc.currentFrame);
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
  entry.image = doc.clipboardFrame;
  entry.x = 0;
  entry.y = 0;
  entry.source = pastedSource(doc);
  entry.mirrored = entry.source.kind != FrameSource::Kind::None && doc.clipboardOrigin.mirrored;
  entry.values = doc.clipboardOrigin.values;
}

bool mirrorFrameImage(Document& doc, std::int32_t index) {
  return doc.namesFrame(index) && mirrorEntry(doc.frames[static_cast<std::size_t>(index)]);
}

bool mirrorEntry(FrameEntry& entry) {
  if (!imageExists(entry.image)) return false;
  ImageHandle mirrored = cloneImage(entry.image.get());
  if (!mirrored) return false;
  mirrorImage(*mirrored);
  entry.image = std::move(mirrored);
  entry.mirrored = !entry.mirrored;
  return true;
}

void lowerPreviewEnd(Document& doc) {
  if (doc.previewEnd > doc.frameCount - 1)
    doc.previewEnd = narrow<std::int16_t>(doc.frameCount - 1);
  if (doc.previewEnd < 0) doc.previewEnd = 0;
}

}  // namespace tessaly
