// Fitting the panel, the scroll area and the canvases to the window's size.
#pragma once

namespace tessaly {

struct Program;

void relayoutWindow(Program& program);

}  // namespace tessaly
