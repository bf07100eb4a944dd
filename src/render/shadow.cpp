// PENDING: placeholder so the core links while this file is written.
#include "render/shadow.h"
namespace tessaly {
void loadShadowImage(Program&) {}
}  // namespace tessaly
