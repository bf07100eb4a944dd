// PENDING: placeholder so the core links while this file is written.
#include "shell/window_layout.h"
namespace tessaly {
void relayoutWindow(Program&) {}
}  // namespace tessaly
