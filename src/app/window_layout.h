// Fitting the panel, the scroll area and the canvases to the window's size.
#pragma once

namespace tessaly {

struct Program;

// Places the panel and the scroll area for the window's size, then sizes the canvases and redraws
// both views; the layout spins show the document's values.
void relayoutWindow(Program& program);
// The first part of relayoutWindow: the panel down the client area and the scroll area below the
// preview's shown height. False, with nothing moved, when the client area is smaller than the
// minimum window.
bool placePanelAndScrollArea(Program& program);
// The scroll area's inner size: the sheet as shown (times the zoom) and a 100-pixel margin.
void sizeScrollArea(Program& program);

}  // namespace tessaly
