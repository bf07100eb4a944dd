#include "atlas/document_atlas.h"

#include <algorithm>

#include "atlas/atlas_summary.h"
#include "atlas/describe_sheet.h"
#include "atlas/pack_frames.h"
#include "sheet/export_picture.h"

namespace tessaly {

namespace {

// The sheet as the sheet layout exports it: the document's export mode, or scaled by the
// settings' scale.
std::string sheetPreviewText(Document doc, int scale) {
  if (doc.sheetWidth < 1 || doc.sheetHeight < 1) return "the sheet is empty: nothing to write";
  if (scale > 1 && !exportScaled(doc, scale)) {
    return "the sheet scaled by " + std::to_string(scale) +
           " would be more than 32767 pixels a side";
  }
  if (std::string tooLarge = exportPastPixelLimit(doc); !tooLarge.empty()) return tooLarge;
  return coverageText(coverageOf(describeSheet(doc, {})));
}

}  // namespace

AtlasPackOptions packOptionsFor(const AtlasSettings& settings, const Document& doc) {
  AtlasPackOptions pack;
  pack.layout =
      settings.layout == AtlasSettingsLayout::MaxRects ? AtlasLayout::MaxRects : AtlasLayout::Grid;
  pack.columns = std::max<int>(1, doc.framesPerLine);
  pack.trim = settings.trim;
  pack.dedupe = settings.dedupe;
  pack.padding = settings.padding;
  pack.extrude = settings.extrude;
  pack.scale = settings.scale;
  if (pack.layout == AtlasLayout::MaxRects) {
    pack.maxSize = settings.maxPageSide;
    pack.powerOfTwo = settings.powerOfTwo;
    pack.multipage = settings.multipage;
  }
  return pack;
}

PackedAtlas packDocumentFrames(const Document& doc, const AtlasSettings& settings, bool plan) {
  std::vector<PackFrame> frames;
  if (std::string unnamed = packFramesOf(doc, settings.names == AtlasFrameNames::Source, frames);
      !unnamed.empty()) {
    PackedAtlas refused;
    refused.error = std::move(unnamed);
    return refused;
  }
  const AtlasPackOptions options = packOptionsFor(settings, doc);
  return plan ? planAtlas(frames, options, doc) : packAtlas(frames, options, doc);
}

std::string atlasPreviewText(const Document& doc, const AtlasSettings& settings) {
  if (settings.layout == AtlasSettingsLayout::Sheet) return sheetPreviewText(doc, settings.scale);
  const PackedAtlas planned = packDocumentFrames(doc, settings, true);
  if (!planned.error.empty()) return planned.error;
  return coverageText(coverageOf(planned.atlas));
}

}  // namespace tessaly
