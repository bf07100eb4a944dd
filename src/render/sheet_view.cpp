// PENDING: placeholder so the core links while this file is written.
#include "render/sheet_view.h"
namespace tessaly {
void drawSheetView(Program&, bool) {}
}  // namespace tessaly
