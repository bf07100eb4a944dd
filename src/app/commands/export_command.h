// The Export SpriteSheet command: the composed sheet as a transparent PNG.
#pragma once

namespace tessaly {

struct Program;

void exportSheet(Program& program);

}  // namespace tessaly
