// The atlas a document's atlas settings describe, packed from its frames: what the window's Export
// Atlas writes for the grid and MaxRects layouts, and what its dialog says the settings would give.
#pragma once

#include <string>

#include "atlas/pack_atlas.h"
#include "model/atlas_settings.h"
#include "model/document.h"

namespace tessaly {

// How the settings pack the document's frames; a grid has as many frames a line as the sheet.
AtlasPackOptions packOptionsFor(const AtlasSettings& settings, const Document& doc);

// The document's frames packed as the settings say (layout grid or MaxRects), named as they ask;
// with plan, only the places and sizes, no page pictures (planAtlas).
PackedAtlas packDocumentFrames(const Document& doc, const AtlasSettings& settings, bool plan);

// What the settings would write, in words: "12 frames on 1 page of 256x256, 87% occupied", or
// why nothing could be written. Found from sizes alone, without composing a page; the sheet
// layout tells the sheet as exported, scaled by the settings' scale.
std::string atlasPreviewText(const Document& doc, const AtlasSettings& settings);

}  // namespace tessaly
