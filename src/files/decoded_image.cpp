/*
 * Allocates the zeroed image a reader decodes into and turns an allocation failure into a null
 * result.
 */
#include "files/decoded_image.h"

#include <new>

#include "render/large_buffer.h"

namespace tessaly {

ImageHandle allocateImage(int width, int height, int depth) noexcept {
  if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide) return nullptr;
  if (depth != 24 && depth != 32) return nullptr;
  try {
    auto image = std::make_unique<Image>();
    image->width = width;
    image->height = height;
    image->depth = depth;
    const std::size_t size = image->rowBytes() * static_cast<std::size_t>(height);
    // resize then value-initialises every byte, which gives the zeroed pixels; a bad_alloc from
    // either call is caught below.
    reserveLargeBuffer(image->pixels, size);
    image->pixels.resize(size);
    return image;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace tessaly
