// Feeds arbitrary bytes to the image loader: it must give an image or null, never crash, leak
// or read outside its input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "files/image_io.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const tessaly::ImageHandle image = tessaly::loadImageFromMemory(data, size);
  if (image &&
      image->pixels.size() != image->rowBytes() * static_cast<std::size_t>(image->height)) {
    std::abort();
  }
  return 0;
}
