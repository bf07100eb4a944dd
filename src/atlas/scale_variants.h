// Atlases of several scales written in one run from one packing (@2x and @1x pages for screens
// of different densities): each variant's pages and data files are named with its suffix, and
// every place and size of a variant is the largest variant's times the ratio of their scales,
// in whole pixels.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "atlas/atlas_outputs.h"
#include "atlas/pack_atlas.h"

namespace tessaly {

struct ScaleVariant {
  int thousandths = 0;  // the scale, 1000 for 1
  std::string suffix;   // put before the extension of each file of the variant: "@2x"
  bool operator==(const ScaleVariant&) const = default;
};

// At most this many variants, each scale above 0 and at most kMaxVariantScale.
inline constexpr int kMaxScaleVariants = 8;
inline constexpr int kMaxVariantScale = 16;
// The most frame pixels the frames may be aligned to (variantGrid).
inline constexpr int kMaxVariantGrid = 16;

// Reads "1:@2x,0.5:": comma-separated SCALE:SUFFIX pairs, SCALE a decimal of at most three
// decimals, SUFFIX possibly empty. Gives an empty text, or why the text is not a usable list:
// a malformed pair, a scale out of range, a suffix given twice, more than kMaxScaleVariants, or
// scales whose shared grid is past kMaxVariantGrid.
std::string parseScaleVariants(std::string_view text, std::vector<ScaleVariant>& variants);

// The scale as the data files state it: "2", "0.5", "0.125".
std::string scaleText(const ScaleVariant& variant);

// The place of the largest scale among variants (the first of them); 0 when there are none.
std::size_t largestVariant(const std::vector<ScaleVariant>& variants);

// The smallest number of frame pixels g that every variant makes whole pixels (g x scale whole
// for every scale): 2 for 1 and 0.5, 4 for 0.25. Frames are aligned to it.
int variantGrid(const std::vector<ScaleVariant>& variants);

// The frames packed once for every variant (packAtlasInUnits) with options in pixels of the
// largest variant: its padding and extrusion are rounded up, and its largest page side down, to
// whole units of that variant; each atlas states its scale, its pivots stay relative to the
// whole frame (a canvas grown to whole units keeps the pivot on its pixel) and its hitboxes are
// the frames' scaled and grown outward to whole pixels. Gives an empty text and the atlases in
// the order of variants, or why nothing can be written.
std::string packScaleVariants(const std::vector<PackFrame>& frames, const AtlasPackOptions& options,
                              const Document& marks, const std::vector<ScaleVariant>& variants,
                              PackMemo* memo, std::vector<PackedAtlas>& atlases);

// The files of every variant's atlas (atlasOutputs), in the order of variants: its page and data
// paths with its suffix before their extension (suffixedPath: "hero.png" and "@2x" give
// "hero@2x.png"), then numbered when the atlas has numbered pages ("hero@2x-0.png"); the first
// refusal when a format cannot describe one.
AtlasOutputs variantOutputs(const std::vector<Atlas>& atlases,
                            const std::vector<ScaleVariant>& variants, const std::string& pagePath,
                            const std::string& dataPath, AtlasFormat format);

}  // namespace tessaly
