// The two mirror commands: frames mirrored left to right, in place.
#pragma once

namespace tessaly {

struct Program;

// Both mirror the frames chosen together when there are several, and redraw once.
// Otherwise: mirrors the current frame's image and redraws the views; a current frame without an
// image changes and redraws nothing.
void mirrorFrame(Program& program);
// Otherwise: mirrors every frame of the preview range, redrawing after each, and keeps
// currentFrame.
void mirrorSelectedFrames(Program& program);

}  // namespace tessaly
