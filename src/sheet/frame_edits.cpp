/*
 * Edits the document's frame table together with its clipboard, tags, current frame and selection.
 * Copying puts the first index into clipboardFrame and clipboardOrigin and the rest into
 * clipboardMore. Pasting turns those back into entries and hands them to insertFrames. moveFrames
 * works out every frame's new index first, then rewrites the tags against those indices and can
 * refuse before any frame moves. Each removal or insertion tells the tag table, resizes the table
 * and updates frameCount, so the count and the table length stay together.
 */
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
  // A cell size of 0 would divide by zero below, so any size below 1 returns the position
  // unchanged.
  if (cellSize < 1) return position;
  // Integer division drops the remainder: position 37 with cell size 16 gives 37 / 16 = 2, and 2 ×
  // 16 = 32.
  return narrow<std::int16_t>(position / cellSize * cellSize);
}

// A copied frame's source in doc: kept when it was copied from the same sources (a series file
// found again by its name), none otherwise.
FrameSource pastedSource(const Document& doc, const CopiedFrame& origin) {
  if (origin.sources != sourcesOf(doc)) return {};
  // Only file sources need a lookup, because file indices can differ between listings; any other
  // kind keeps its index.
  if (origin.source.kind != FrameSource::Kind::File) return origin.source;
  // seriesFileName gives null past the last file, which ends the loop; the first matching name
  // wins.
  for (std::int32_t i = 0; const std::string* name = doc.seriesFileName(i); ++i) {
    if (*name == origin.fileName) return FrameSource{FrameSource::Kind::File, i};
  }
  return {};
}

// What the clipboard keeps of frame index: nothing when it names no frame.
ClipboardFrame copiedFrame(const Document& doc, std::int32_t index) {
  ClipboardFrame copy;
  if (!doc.namesFrame(index)) return copy;
  const FrameEntry& entry = doc.frames[static_cast<std::size_t>(index)];
  copy.image = entry.image;
  copy.origin.sources = sourcesOf(doc);
  copy.origin.source = entry.source;
  copy.origin.mirrored = entry.mirrored;
  copy.origin.values = entry.values;
  // The name is kept only for file sources, so pastedSource can find the file again by name.
  if (const std::string* name = doc.seriesFileName(entry.source.index);
      name != nullptr && entry.source.kind == FrameSource::Kind::File) {
    copy.origin.fileName = *name;
  }
  return copy;
}

FrameEntry pastedEntry(const Document& doc, const SharedImage& image, const CopiedFrame& origin) {
  FrameEntry entry;
  entry.image = image;
  entry.source = pastedSource(doc, origin);
  // A frame that lost its source is never marked mirrored.
  entry.mirrored = entry.source.kind != FrameSource::Kind::None && origin.mirrored;
  entry.values = origin.values;
  return entry;
}

// How many of the ascending indices lie below index.
std::int32_t countBelow(const std::vector<std::int32_t>& indices, std::int32_t index) {
  // lower_bound stops at the first index not below index, so its offset is the count strictly
  // below: {1, 3, 5} with index 4 gives 2.
  return static_cast<std::int32_t>(std::lower_bound(indices.begin(), indices.end(), index) -
                                   indices.begin());
}

// Where each frame goes when frames indices move to just before frame place: the frames that stay
// keep their order around the moved ones, which keep theirs.
std::vector<std::int32_t> movedPlaces(std::int32_t frameCount,
                                      const std::vector<std::int32_t>& indices,
                                      std::int32_t blockStart) {
  const auto moved = static_cast<std::int32_t>(indices.size());
  std::vector<std::int32_t> places(static_cast<std::size_t>(frameCount));
  std::int32_t stayed = 0;
  std::int32_t carried = 0;
  auto next = indices.begin();
  // Example: 5 frames, indices {1, 3}, blockStart 3 give places [0, 3, 1, 4, 2], so the new order
  // is 0, 2, 4, 1, 3.
  for (std::int32_t i = 0; i < frameCount; ++i) {
    if (next != indices.end() && *next == i) {
      ++next;
      places[static_cast<std::size_t>(i)] = blockStart + carried++;
    } else {
      // Frames that stay keep their rank among the frames that stay, and those at or past
      // blockStart skip the block's width.
      places[static_cast<std::size_t>(i)] = stayed < blockStart ? stayed : stayed + moved;
      ++stayed;
    }
  }
  return places;
}

}  // namespace

// When the current frame names no frame, the clipboard's single slot is left empty, yet
// clipboardLength still counts 1.
void copyCurrentFrame(Document& doc) {
  copyFrames(doc, {doc.currentFrame});
}

void copyFrames(Document& doc, const std::vector<std::int32_t>& indices) {
  // The old contents are cleared first, so an empty indices list leaves nothing in clipboardMore.
  releaseImage(doc.clipboardFrame);
  doc.clipboardOrigin = CopiedFrame{};
  doc.clipboardMore.clear();
  for (std::size_t i = 0; i < indices.size(); ++i) {
    ClipboardFrame copy = copiedFrame(doc, indices[i]);
    if (i == 0) {
      doc.clipboardFrame = std::move(copy.image);
      doc.clipboardOrigin = std::move(copy.origin);
    } else {
      doc.clipboardMore.push_back(std::move(copy));
    }
  }
}

std::int32_t clipboardLength(const Document& doc) {
  // The first slot always counts, even when it is empty.
  return 1 + static_cast<std::int32_t>(doc.clipboardMore.size());
}

void deleteCurrentFrame(Document& doc) {
  if (doc.namesFrame(doc.currentFrame)) {
    // The tags hear of the removed index before frameCount drops; the resize then keeps the table
    // at the new count.
    doc.frames.erase(static_cast<std::size_t>(doc.currentFrame));
    doc.tags.frameRemoved(doc.currentFrame);
    doc.frames.resize(static_cast<std::size_t>(doc.frameCount - 1));
    doc.frameCount -= 1;
  }

  // This only happens when the deleted frame was last or the index named no frame: deleting frame
  // 2 of 3 makes frame 1 current.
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

void deleteFrames(Document& doc, const std::vector<std::int32_t>& indices) {
  if (indices.empty()) return;
  // Removals go in descending order so each index still names its frame when the tags hear of it.
  for (auto index = indices.rbegin(); index != indices.rend(); ++index) {
    doc.tags.frameRemoved(*index);
  }
  doc.frames.eraseAll(indices);
  doc.frameCount -= static_cast<std::int32_t>(indices.size());
  doc.frames.resize(static_cast<std::size_t>(doc.frameCount));
  // Deleting {4, 5} of 6 frames leaves 4, so min(4, 3) makes frame 3 current; max keeps 0 when no
  // frame is left.
  doc.currentFrame = std::max(std::min(indices.front(), doc.frameCount - 1), 0);
  doc.selection.selectOnly(doc.frameCount > 0 ? doc.currentFrame : -1);
}

bool pasteFrames(Document& doc, std::int32_t place) {
  std::vector<FrameEntry> entries;
  entries.reserve(static_cast<std::size_t>(clipboardLength(doc)));
  // The first entry always comes from clipboardFrame, even when it holds no image.
  entries.push_back(pastedEntry(doc, doc.clipboardFrame, doc.clipboardOrigin));
  for (const ClipboardFrame& more : doc.clipboardMore) {
    entries.push_back(pastedEntry(doc, more.image, more.origin));
  }
  return insertFrames(doc, place, std::move(entries));
}

bool insertFrames(Document& doc, std::int32_t place, std::vector<FrameEntry> entries) {
  const auto added = static_cast<std::int32_t>(entries.size());
  // Subtracting instead of adding avoids overflow, and the check refuses before anything changes.
  if (added > kMaxFrames - doc.frameCount) return false;
  // A negative place puts the frames first, and a place past the count appends them.
  place = std::clamp(place, 0, doc.frameCount);
  // A spare entry left after the frames becomes the first new frame's place.
  doc.frames.resize(static_cast<std::size_t>(doc.frameCount));
  if (doc.frameCount == 0) doc.frames.clear();
  for (FrameEntry& entry : entries)
    entry.x = entry.y = 0;
  doc.frames.insert(static_cast<std::size_t>(place), std::move(entries));
  // Sets the table to exactly the new frame count.
  doc.frames.resize(static_cast<std::size_t>(doc.frameCount + added));
  doc.tags.framesInserted(place, added);
  doc.frameCount += added;
  doc.selection.selectRange(place, place + added - 1);
  return true;
}

bool moveFrames(Document& doc, const std::vector<std::int32_t>& indices, std::int32_t place) {
  if (indices.empty()) return true;
  place = std::clamp(place, 0, doc.frameCount);
  const auto moved = static_cast<std::int32_t>(indices.size());
  // blockStart is place counted among the frames that stay: indices {1, 3} with place 5 give 5 − 2
  // = 3.
  const std::int32_t blockStart = place - countBelow(indices, place);
  const std::vector<std::int32_t> places = movedPlaces(doc.frameCount, indices, blockStart);

  std::vector<AnimationTag> tags = doc.tags.all();
  bool blockCarriesTag = false;
  bool blockJoinsTag = false;
  for (AnimationTag& tag : tags) {
    const std::int32_t movedInside =
        countBelow(indices, tag.last + 1) - countBelow(indices, tag.first);
    // The moved frames sit next to each other in the block, so mapping first and last through
    // places keeps the tag in one run.
    if (movedInside == tag.last - tag.first + 1) {
      tag.first = places[static_cast<std::size_t>(tag.first)];
      tag.last = places[static_cast<std::size_t>(tag.last)];
      blockCarriesTag = true;
      continue;
    }
    // The frames that stay, counted among those that stay, then the block put among them.
    std::int32_t first = tag.first - countBelow(indices, tag.first);
    std::int32_t last = tag.last - countBelow(indices, tag.last + 1);
    if (first >= blockStart) {
      first += moved;
      last += moved;
    } else if (blockStart <= last) {
      last += moved;
      blockJoinsTag = true;
    }
    tag.first = first;
    tag.last = last;
  }
  // tags is a copy, so returning here leaves the document untouched.
  if (blockCarriesTag && blockJoinsTag) return false;

  std::vector<FrameEntry> block;
  block.reserve(indices.size());
  for (std::int32_t index : indices) {
    block.push_back(std::move(doc.frames[static_cast<std::size_t>(index)]));
  }
  doc.frames.eraseAll(indices);
  // After the erase, blockStart is the right index among the frames that remain.
  doc.frames.insert(static_cast<std::size_t>(blockStart), std::move(block));
  doc.tags.clear();
  for (AnimationTag& tag : tags)
    doc.tags.add(std::move(tag), doc.frameCount);
  if (doc.namesFrame(doc.currentFrame)) {
    // The current frame follows its own frame through places, whether or not it moved.
    doc.currentFrame = places[static_cast<std::size_t>(doc.currentFrame)];
  }
  doc.selection.selectRange(blockStart, blockStart + moved - 1);
  return true;
}

void setFrameDurations(Document& doc, const std::vector<std::int32_t>& indices,
                       std::optional<std::int32_t> durationMs) {
  for (std::int32_t index : indices) {
    // Indices that name no frame are skipped; nullopt clears a frame's own duration.
    if (doc.namesFrame(index))
      doc.frames[static_cast<std::size_t>(index)].values.durationMs = durationMs;
  }
}

bool mirrorFrameImage(Document& doc, std::int32_t index) {
  return doc.namesFrame(index) && mirrorEntry(doc.frames[static_cast<std::size_t>(index)]);
}

bool mirrorEntry(FrameEntry& entry) {
  if (!imageExists(entry.image)) return false;
  // The mirror is drawn on a clone, so the shared image stays as it was; if cloning fails, the
  // entry is left unchanged.
  ImageHandle mirrored = cloneImage(entry.image.get());
  if (!mirrored) return false;
  mirrorImage(*mirrored);
  entry.image = std::move(mirrored);
  // The flag toggles, so mirroring twice clears it again.
  entry.mirrored = !entry.mirrored;
  return true;
}

void lowerPreviewEnd(Document& doc) {
  // With 0 frames this sets −1, which the next line raises to 0.
  if (doc.previewEnd > doc.frameCount - 1)
    doc.previewEnd = narrow<std::int16_t>(doc.frameCount - 1);
  if (doc.previewEnd < 0) doc.previewEnd = 0;
}

}  // namespace tessaly
