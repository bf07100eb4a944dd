// The marks a magnified view draws over its picture at screen resolution, one screen pixel wide:
// the grid and the selected cell on the sheet view, the collision box and the centre marker on
// the preview. At zoom 1 the pictures hold them themselves.
#pragma once

class QPainter;

namespace tessaly {

struct Document;

// The painter's origin is the drawing area's top-left corner; zoom is above 1.
void paintSheetMarks(QPainter& painter, const Document& doc, int zoom);
void paintPreviewMarks(QPainter& painter, const Document& doc, int zoom);

}  // namespace tessaly
