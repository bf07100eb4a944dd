// PENDING: placeholder so the core links while this file is written.
#include "frames/open_sprite_sheet.h"
namespace tessaly {
void openSpriteSheet(Program&, bool) {}
std::int32_t readSizeAnswer(const std::string&) { return 0; }
}  // namespace tessaly
