// PENDING: placeholder so the core links while this file is written.
#include "shell/dispatch.h"
namespace tessaly {
void runMenuCommand(Program&, int) {}
void handleControlEvent(Program&, const ControlEvent&) {}
void idleStep(Program&) {}
std::string aboutText() { return {}; }
}  // namespace tessaly
