// Fitting the panel, the scroll area and the canvases to the window's size.
#pragma once

#include <optional>

namespace tessaly {

struct Program;

// Places the panel and the scroll area for the window's size, then sizes the canvases and redraws
// both views; the layout spins show the document's values.
void relayoutWindow(Program& program);
// The first part of relayoutWindow: the panel down the client area and the scroll area below the
// preview's shown height. False, with nothing moved, when the client area is smaller than the
// minimum window.
bool placePanelAndScrollArea(Program& program);
// The scroll area's place and size at zoom in the window as it now is: below the preview as shown
// at that zoom (5 pixels below its frame, as at zoom 1), as wide and tall as the client area
// leaves (0 when nothing is left). Nothing when the client area is smaller than the minimum
// window.
struct ScrollPlace {
  int y = 0;
  int width = 0;
  int height = 0;
};
std::optional<ScrollPlace> scrollAreaPlace(const Program& program, int zoom);
// The scroll area's inner size: the sheet as shown (times the zoom) and a 100-pixel margin.
void sizeScrollArea(Program& program);

}  // namespace tessaly
