#include "sheet/frame_restore.h"

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sheet/frame_edits.h"

namespace tessaly {

namespace {

// The opened frame holding each source, by cell index or by series file name.
struct OpenedFrames {
  explicit OpenedFrames(const Document& doc) {
    for (std::int32_t i = 0; doc.namesFrame(i); ++i) {
      const FrameSource& source = doc.frames[static_cast<std::size_t>(i)].source;
      if (source.kind == FrameSource::Kind::Cell) byCell.emplace(source.index, i);
      if (const std::string* name = doc.seriesFileName(source.index);
          name != nullptr && source.kind == FrameSource::Kind::File) {
        byFile.emplace(*name, i);
      }
    }
  }
  // The opened frame a saved cell or file names; nothing for other lines.
  std::optional<std::int32_t> frameFor(const SavedFrame& saved) const {
    if (saved.kind == SavedFrame::Kind::Cell) {
      if (const auto found = byCell.find(saved.cell); found != byCell.end()) return found->second;
    } else if (saved.kind == SavedFrame::Kind::File) {
      if (const auto found = byFile.find(saved.file); found != byFile.end()) return found->second;
    }
    return std::nullopt;
  }

  std::unordered_map<std::int32_t, std::int32_t> byCell;
  std::unordered_map<std::string, std::int32_t> byFile;
};

}  // namespace

std::int32_t restoreFrames(Document& doc, const FrameList& list) {
  if (!list.present) return 0;
  const OpenedFrames opened(doc);
  // The mirrored image of each opened frame, made the first time a line asks for it and shared
  // by every line after: a list naming one cell mirrored thousands of times holds one image.
  // Null when it could not be made.
  std::unordered_map<std::int32_t, SharedImage> mirroredImages;
  std::vector<FrameEntry> restored;
  restored.reserve(list.frames.size());
  std::int32_t lost = list.damaged;
  for (const SavedFrame& saved : list.frames) {
    if (saved.kind == SavedFrame::Kind::Empty) {
      restored.emplace_back();
      continue;
    }
    const std::optional<std::int32_t> from = opened.frameFor(saved);
    if (!from) {
      ++lost;
      continue;
    }
    FrameEntry entry = doc.frames[static_cast<std::size_t>(*from)];
    entry.mirrored = false;
    if (saved.mirrored && imageExists(entry.image)) {
      const auto [mirrored, first] = mirroredImages.try_emplace(*from);
      if (first) {
        FrameEntry flipped = entry;
        if (mirrorEntry(flipped)) mirrored->second = flipped.image;
      }
      if (!mirrored->second) {
        ++lost;  // no memory left for the mirrored image
        continue;
      }
      entry.image = mirrored->second;
      entry.mirrored = true;
    }
    restored.push_back(std::move(entry));
  }
  doc.frames.resize(restored.size());
  // The table keeps one entry even for no frames; it must then hold nothing.
  if (restored.empty()) doc.frames[0] = FrameEntry{};
  for (std::size_t i = 0; i < restored.size(); ++i)
    doc.frames[i] = std::move(restored[i]);
  doc.frameCount = static_cast<std::int32_t>(restored.size());
  doc.tags.clear();  // they spanned the frames opening the sources gave
  lowerPreviewEnd(doc);
  return lost;
}

}  // namespace tessaly
