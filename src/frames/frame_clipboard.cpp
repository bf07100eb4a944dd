// PENDING: placeholder so the core links while this file is written.
#include "frames/frame_clipboard.h"
namespace tessaly {
void editFrame(Program&, int) {}
}  // namespace tessaly
