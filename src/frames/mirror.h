// Mirroring frames left to right, in place.
#pragma once

namespace tessaly {

struct Program;

void mirrorFrame(Program& program);
void mirrorSelectedFrames(Program& program);

}  // namespace tessaly
