#include "atlas/document_atlas.h"

#include <algorithm>

#include "atlas/atlas_outputs.h"
#include "atlas/atlas_summary.h"
#include "atlas/describe_sheet.h"
#include "atlas/pack_frames.h"
#include "atlas/page_encoding.h"
#include "atlas/scale_variants.h"
#include "sheet/export_picture.h"

namespace tessaly {

namespace {

// The sheet as the sheet layout exports it: the document's export mode, or scaled by the
// settings' scale.
std::string sheetPreviewText(Document doc, const AtlasSettings& settings) {
  if (doc.sheetWidth < 1 || doc.sheetHeight < 1) return "the sheet is empty: nothing to write";
  if (settings.scale > 1 && !exportScaled(doc, settings.scale)) {
    return "the sheet scaled by " + std::to_string(settings.scale) +
           " would be more than 32767 pixels a side";
  }
  if (std::string tooLarge = exportPastPixelLimit(doc); !tooLarge.empty()) return tooLarge;
  const Atlas sheet = describeSheet(doc, {});
  if (std::string refusal = pageEncodingRefusal(sheet, atlasPageEncoding(settings));
      !refusal.empty())
    return refusal;
  return coverageText(coverageOf(sheet));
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

std::string settingsRefusal(const AtlasSettings& settings) {
  if (settings.layout == AtlasSettingsLayout::Sheet && !settings.variants.empty()) {
    return "scale variants go with the grid and MaxRects layouts: the sheet is written as laid "
           "out";
  }
  return {};
}

std::string packDocumentFrames(const Document& doc, const AtlasSettings& settings, bool plan,
                               std::vector<PackedAtlas>& atlases) {
  std::vector<PackFrame> frames;
  if (std::string unnamed = packFramesOf(doc, settings.names == AtlasFrameNames::Source, frames);
      !unnamed.empty()) {
    return unnamed;
  }
  return packEveryVariant(frames, packOptionsFor(settings, doc), doc, settings.variants, nullptr,
                          plan, atlases);
}

std::string atlasPreviewText(const Document& doc, const AtlasSettings& settings) {
  if (std::string refusal = settingsRefusal(settings); !refusal.empty()) return refusal;
  if (settings.layout == AtlasSettingsLayout::Sheet) return sheetPreviewText(doc, settings);
  std::vector<PackedAtlas> planned;
  if (std::string error = packDocumentFrames(doc, settings, true, planned); !error.empty()) {
    return error;
  }
  for (const PackedAtlas& variant : planned) {
    if (std::string refusal = pageEncodingRefusal(variant.atlas, atlasPageEncoding(settings));
        !refusal.empty()) {
      return refusal;
    }
  }
  return coverageText(coverageOf(planned[largestVariant(settings.variants)].atlas));
}

}  // namespace tessaly
