// The preview's picture: the current frame with its shadow, the collision box and the centre
// marker.
#pragma once

#include "model/document.h"
#include "raster/raster.h"
#include "sheet/picture_marks.h"

namespace tessaly {

// Draws the preview into canvas; false when the canvas has no drawing buffer. With
// PictureMarks::Apart the collision box and the centre marker are left out.
bool drawPreviewPicture(CanvasBuffer& canvas, const Document& doc,
                        PictureMarks marks = PictureMarks::Drawn);

}  // namespace tessaly
