// PENDING: placeholder so the core links while this file is written.
#include "frames/mirror.h"
namespace tessaly {
void mirrorFrame(Program&) {}
void mirrorSelectedFrames(Program&) {}
}  // namespace tessaly
