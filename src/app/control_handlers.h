// Handlers of the panel's control events: each reads the control values it needs, stores them
// into the Document at the fields' widths and redraws what they change.
#pragma once

namespace tessaly {

struct Program;

void onSheetPlacement(Program& program);      // spins 1, 2, 3
void onFramesPerLine(Program& program);       // spin 6
void onLineCount(Program& program);           // spin 7
void onFrameSize(Program& program);           // spins 8, 9
void onSheetListSelection(Program& program);  // list 10
void onShadowSettings(Program& program);      // check box 11, spins 12, 13, 14, 17
void onLoadShadow(Program& program);          // button 18
void onNextFrame(Program& program);           // button 21
void onPreviousFrame(Program& program);       // button 22
void onCentre(Program& program);              // spins 23, 24
void onCollisionBox(Program& program);        // spins 26 to 29
// Toggle 31; a tag whose runs are all played starts anew when playing starts.
void onPlay(Program& program);
void onPreviewRange(Program& program);  // spins 32, 33
void onCurrentFrame(Program& program);  // spin 34
// Spin 35: the delay, and the frames played (the loop range's or the tag's) lose their own
// durations, so each lasts the delay + 1 ms.
void onPreviewDelay(Program& program);
void onExportSettings(Program& program);  // spins 36, 37, list 39

}  // namespace tessaly
