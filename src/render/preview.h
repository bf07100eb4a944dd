// The preview on canvas 20: the current frame with its shadow, the collision box, the centre
// marker, and the animation step.
#pragma once

namespace tessaly {

struct Program;

// With tick, the animation steps first; when the program shows no canvases, that is all it does.
void drawPreview(Program& program, bool tick);

}  // namespace tessaly
