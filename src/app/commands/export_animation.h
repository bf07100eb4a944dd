// File > Export Animation...: the animation the preview plays, written as an animated GIF or
// WebP.
#pragma once

namespace tessaly {

struct Program;

// Asks for the file (its extension, .gif or .webp, chooses the format) and then the pixel-art
// scale, and writes the animation chosen in the preview's drop-down: the loop range, or a tag's
// cycle as often as it repeats. A cancelled question writes nothing.
void exportAnimation(Program& program);

}  // namespace tessaly
