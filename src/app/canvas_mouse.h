// Mouse actions on the two canvases: the preview places the centre point and the collision box,
// the sheet view selects a cell and the current frame.
#pragma once

namespace tessaly {

struct Program;
struct ControlEvent;

void onPreviewCanvasMouse(Program& program, const ControlEvent& event);  // canvas 20
void onSheetViewMouse(Program& program, const ControlEvent& event);      // canvas 41

}  // namespace tessaly
