// The atlas of a document's sheet as the export writes it: one page, the frames where the layout
// put them, cropped or scaled with the picture.
#pragma once

#include <string>

#include "atlas/atlas.h"
#include "model/document.h"
#include "sheet/preview_animation.h"

namespace tessaly {

// Describes the sheet as the export writes it for the document's export mode (whole, cropped to
// the export rectangle, or scaled to the export size). Frames outside the written image, and
// frames without an image, are left out, and the others numbered 0, 1, ... in frame order. The
// animations are the document's tags over the frames left (a tag left without any is dropped), or
// without tags the preview range named animationName.
Atlas describeSheet(const Document& doc, const std::string& animationName);
// The same for the sheet as written in mode, which is the whole sheet after a crop that failed.
Atlas describeSheet(const Document& doc, const std::string& animationName, ExportMode written);

// The pivot of a frame of w x h relative to its size, and its hitbox relative to the frame in
// its own pixels, as the preview draws them with the frame at (sheetX, sheetY): the frame's own
// pivot and hitbox (own), else the document's centre point and collision box.
void previewMarks(const Document& doc, const FrameValues& own, int w, int h, AtlasFrame& frame);

}  // namespace tessaly
