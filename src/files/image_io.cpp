// PENDING: placeholder so the core links while this file is written.
#include "files/image_io.h"
namespace tessaly {
bool initImageCodecs() { return true; }
ImageHandle loadImage(const std::string&) { return nullptr; }
ImageHandle loadImageFromMemory(const std::uint8_t*, std::size_t) { return nullptr; }
bool savePng(const Image*, const std::string&) { return false; }
}  // namespace tessaly
