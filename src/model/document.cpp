#include "model/document.h"

#include <iterator>
#include <utility>

namespace tessaly {

void FrameTable::erase(std::size_t index) {
  if (index >= entries_.size()) return;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
  if (entries_.empty()) entries_.resize(1);
}

void FrameTable::eraseAll(const std::vector<std::int32_t>& indices) {
  std::size_t kept = 0;
  auto next = indices.begin();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (next != indices.end() && static_cast<std::size_t>(*next) == i) {
      ++next;
      continue;
    }
    if (kept != i) entries_[kept] = std::move(entries_[i]);
    ++kept;
  }
  entries_.resize(kept < 1 ? 1 : kept);
  if (kept < 1) entries_[0] = FrameEntry{};
}

void FrameTable::insert(std::size_t index, std::vector<FrameEntry> added) {
  if (index > entries_.size()) index = entries_.size();
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(index),
                  std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
}

SourceSheet& SourceSheetList::add() {
  const std::size_t at = entries_.empty() ? 0 : static_cast<std::size_t>(current_) + 1;
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), SourceSheet{});
  current_ = static_cast<int>(at);
  return entries_[at];
}

bool severalChosen(const Document& doc) {
  return doc.selection.count() > 1;
}

std::vector<std::int32_t> framesActedOn(const Document& doc) {
  if (severalChosen(doc)) return doc.selection.indices();
  if (doc.namesFrame(doc.currentFrame)) return {doc.currentFrame};
  return {};
}

bool isActedOn(const Document& doc, std::int32_t index) {
  return severalChosen(doc) ? doc.selection.contains(index) : index == doc.currentFrame;
}

std::string sourcesOf(const Document& doc) {
  return doc.docType == DocType::ImageSeries ? "series " + doc.sourceDirectory
                                             : "sheet " + doc.sourceFile;
}

void replaceFrameTable(Document& doc, std::size_t entries) {
  doc.frames.clear();
  doc.frames.resize(entries);
  doc.tags.clear();
  doc.selection.clear();
}

void resetDocumentFields(Document& doc) {
  doc.frames.clear();
  doc.tags.clear();
  doc.selection.clear();
  doc.sheets.clear();
  doc.seriesFiles.reset();
  doc.openedSources.reset();
  doc.atlas = AtlasSettings{};

  doc.playing = 0;
  doc.frameCount = 0;

  doc.sheetWidth = 256;
  doc.sheetHeight = 256;
  doc.docType = DocType::ImageSeries;
  doc.exportW = 256;
  doc.exportH = 256;
  doc.lineCount = 4;
  doc.framesPerLine = 4;
  doc.frameW = 64;
  doc.frameH = 64;
  doc.previewEnd = 15;
  doc.previewStart = 0;
  doc.sheetAlpha = 255;
  doc.sheetX = 0;
  doc.sheetY = 0;
  doc.centreX = 0;
  doc.centreY = 0;
  doc.bboxX0 = 0;
  doc.bboxY0 = 0;
  doc.bboxY1 = 0;
  doc.bboxX1 = 0;
  doc.shadowAlpha = 255;
  doc.shadowX = 0;
  doc.shadowY = 0;
  doc.shadowSize = 100;

  doc.sourceFile.clear();
  doc.sourceDirectory.clear();
  doc.gridColour = packRGB(120, 0, 0);
}

void previewEveryFrame(Document& doc) {
  doc.previewStart = 0;
  doc.previewEnd = narrow<std::int16_t>(doc.frameCount > 0 ? doc.frameCount - 1 : 0);
}

}  // namespace tessaly
