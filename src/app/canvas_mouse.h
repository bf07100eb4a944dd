// Mouse actions on the two canvases: the preview places the centre point and the collision box,
// the sheet view selects a cell and the current frame; keys step through the frames.
#pragma once

namespace tessaly {

struct Program;
struct ControlEvent;

void onPreviewCanvasMouse(Program& program, const ControlEvent& event);  // canvas 20
void onSheetViewMouse(Program& program, const ControlEvent& event);      // canvas 41

// The keys of a focused canvas: Left and Right step to the previous and next frame (going round),
// Home and End to the first and last; the frame's cell is selected as a click on it selects it.
enum class FrameStep { Previous, Next, First, Last };
void stepCurrentFrame(Program& program, FrameStep step);

// The status fields of the current frame and the selected cell, from the document's values.
void showSelectionStatus(Program& program);

}  // namespace tessaly
