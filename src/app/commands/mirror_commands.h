// The two mirror commands: frames mirrored left to right, in place.
#pragma once

namespace tessaly {

struct Program;

// Mirrors the current frame's image and redraws the views; a current frame without an image
// changes and redraws nothing.
void mirrorFrame(Program& program);
// Mirrors every frame of the preview range, redrawing after each, and keeps currentFrame.
void mirrorSelectedFrames(Program& program);

}  // namespace tessaly
