// Mouse actions on the two canvases: the preview places the centre point and the collision box,
// the sheet view selects a cell and the current frame; keys step through the frames.
#pragma once

#include <cstdint>

namespace tessaly {

struct Program;
struct ControlEvent;

void onPreviewCanvasMouse(Program& program, const ControlEvent& event);  // canvas 20
void onSheetViewMouse(Program& program, const ControlEvent& event);      // canvas 41

// The keys of a focused canvas: Left and Right step to the previous and next frame (going round),
// Home and End to the first and last; the frame's cell is selected as a click on it selects it.
enum class FrameStep { Previous, Next, First, Last };
void stepCurrentFrame(Program& program, FrameStep step);

// How a click picks a frame: alone, added to or taken from the selection (Ctrl), or with every
// frame from the selection's anchor (Shift).
enum class SelectHow { Only, Toggle, Extend };
// Makes frame the current one and selects it as how says; its cell becomes the selected cell, as
// a click on it in the sheet view does. Does nothing when frame names no frame.
void pickFrame(Program& program, std::int32_t frame, SelectHow how);
// Makes frame the current one with its cell selected, as pickFrame, leaving the frames chosen
// together as they are.
void showCurrentFrameCell(Program& program, std::int32_t frame);
// Selects every frame.
void selectAllFrames(Program& program);

// The status fields of the current frame and the selected cell, from the document's values.
void showSelectionStatus(Program& program);

}  // namespace tessaly
