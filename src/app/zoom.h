// Zooming the sheet view and the preview: integer factors from 1 to 16, nearest neighbour. Only
// the display changes; the document, the canvas buffers and every mouse position stay in picture
// pixels.
#pragma once

namespace tessaly {

struct Program;

inline constexpr int kMostZoom = 16;

// Sets the zoom (limited to 1 .. 16) and moves the sheet view below the preview's new shown size;
// both views are redrawn only when their marks move into or out of their pictures.
void setZoom(Program& program, int zoom);
// The largest zoom at which the whole sheet fits the sheet view's visible area (at least 1).
int fittingZoom(const Program& program);
// The views' pictures hold their marks at zoom 1 only; magnified, the window draws them over.
bool marksApart(const Program& program);

}  // namespace tessaly
