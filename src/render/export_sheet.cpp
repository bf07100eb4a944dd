// PENDING: placeholder so the core links while this file is written.
#include "render/export_sheet.h"
namespace tessaly {
void exportSheet(Program&) {}
}  // namespace tessaly
