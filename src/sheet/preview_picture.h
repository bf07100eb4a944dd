// The preview's picture: the current frame with its shadow, the collision box and the centre
// marker.
#pragma once

#include "model/document.h"
#include "raster/raster.h"
#include "sheet/picture_marks.h"
#include "sheet/preview_animation.h"

namespace tessaly {

// Draws the preview into canvas; false when the canvas has no drawing buffer. With
// PictureMarks::Apart the collision box and the centre marker are left out. The onion frames, when
// given, show faintly under the current frame: the one before tinted red, the one after blue.
bool drawPreviewPicture(CanvasBuffer& canvas, const Document& doc,
                        PictureMarks marks = PictureMarks::Drawn, OnionFrames onion = {});

}  // namespace tessaly
