// The atlas a document's atlas settings describe, packed from its frames: what the window's Export
// Atlas writes for the grid and MaxRects layouts, and what its dialog says the settings would give.
#pragma once

#include <string>
#include <vector>

#include "atlas/pack_atlas.h"
#include "model/atlas_settings.h"
#include "model/document.h"

namespace tessaly {

// How the settings pack the document's frames; a grid has as many frames a line as the sheet.
AtlasPackOptions packOptionsFor(const AtlasSettings& settings, const Document& doc);

// Empty, or why the settings cannot be written at all: the sheet layout writes the sheet as laid
// out, at one scale, so it refuses scale variants.
std::string settingsRefusal(const AtlasSettings& settings);

// The document's frames packed as the settings say (layout grid or MaxRects), named as they ask,
// an atlas for each of their variants or the one atlas without (packEveryVariant); with plan,
// only the places and sizes, no page pictures. Gives an empty text and the atlases, or why
// nothing can be written.
std::string packDocumentFrames(const Document& doc, const AtlasSettings& settings, bool plan,
                               std::vector<PackedAtlas>& atlases);

// What the settings would write, in words: "12 frames on 1 page of 256x256, 87% occupied" (of
// the largest variant when there are variants), or why nothing could be written. Found from sizes
// alone, without composing a page; the sheet layout tells the sheet as exported, scaled by the
// settings' scale.
std::string atlasPreviewText(const Document& doc, const AtlasSettings& settings);

}  // namespace tessaly
