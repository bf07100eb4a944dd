// PENDING: placeholder so the core links while this file is written.
#include "render/preview.h"
namespace tessaly {
void drawPreview(Program&, bool) {}
}  // namespace tessaly
