// Atlases of several scales written in one run from one packing (@2x and @1x pages for screens
// of different densities): each variant's pages and data files are named with its suffix, and
// every place and size of a variant is the largest variant's times the ratio of their scales,
// in whole pixels.
#pragma once

#include <string>
#include <vector>

#include "atlas/atlas_outputs.h"
#include "atlas/pack_atlas.h"
#include "model/scale_variant_list.h"

namespace tessaly {

// The frames packed once for every variant (packAtlasInUnits) with options in pixels of the
// largest variant: its padding and extrusion are rounded up, and its largest page side down, to
// whole units of that variant; each atlas states its scale, its pivots stay relative to the
// whole frame (a canvas grown to whole units keeps the pivot on its pixel) and its hitboxes are
// the frames' scaled and grown outward to whole pixels. Gives an empty text and the atlases in
// the order of variants, or why nothing can be written. With plan, only the places and sizes.
std::string packScaleVariants(const std::vector<PackFrame>& frames, const AtlasPackOptions& options,
                              const Document& marks, const std::vector<ScaleVariant>& variants,
                              PackMemo* memo, std::vector<PackedAtlas>& atlases, bool plan = false);

// The atlases the command line and the window write: one for every variant (packScaleVariants),
// or without variants the one packAtlas makes (planAtlas with plan). Gives an empty text and the
// atlases, or why nothing can be written (no atlases).
std::string packEveryVariant(const std::vector<PackFrame>& frames, const AtlasPackOptions& options,
                             const Document& marks, const std::vector<ScaleVariant>& variants,
                             PackMemo* memo, bool plan, std::vector<PackedAtlas>& atlases);

// The files of every variant's atlas (atlasOutputs), in the order of variants: its page and data
// paths with its suffix before their extension (suffixedPath: "hero.png" and "@2x" give
// "hero@2x.png"), then numbered when the atlas has numbered pages ("hero@2x-0.png"); the first
// refusal when a format cannot describe one. Without variants, the outputs of the one atlas
// (atlasOutputs).
AtlasOutputs variantOutputs(const std::vector<Atlas>& atlases,
                            const std::vector<ScaleVariant>& variants, const std::string& pagePath,
                            const std::string& dataPath, AtlasFormat format,
                            const PageEncoding& encoding);

}  // namespace tessaly
