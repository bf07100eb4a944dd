#include "atlas/copy_to_page.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tessaly {

namespace {

constexpr std::size_t kPixelBytes = 4;

// The alpha byte of an RGBA pixel read as one 32-bit number, in this machine's byte order.
std::uint32_t alphaMask() {
  const std::uint8_t bytes[kPixelBytes] = {0, 0, 0, 255};
  std::uint32_t mask = 0;
  std::memcpy(&mask, bytes, kPixelBytes);
  return mask;
}

// count RGBA pixels from source to target, a transparent one as all zero. Eight pixels a step,
// held in locals, so that the compiler runs each step as a few vector operations.
void copyVisible32(const std::uint8_t* source, std::size_t count, std::uint8_t* target) {
  constexpr std::size_t kStep = 8;
  const std::uint32_t alpha = alphaMask();
  std::size_t i = 0;
  for (; count - i >= kStep; i += kStep) {
    std::uint32_t pixels[kStep];
    std::memcpy(pixels, source + i * kPixelBytes, sizeof pixels);
    for (std::size_t k = 0; k < kStep; ++k)
      pixels[k] = (pixels[k] & alpha) != 0 ? pixels[k] : 0;
    std::memcpy(target + i * kPixelBytes, pixels, sizeof pixels);
  }
  for (; i < count; ++i) {
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, source + i * kPixelBytes, kPixelBytes);
    pixel = (pixel & alpha) != 0 ? pixel : 0;
    std::memcpy(target + i * kPixelBytes, &pixel, kPixelBytes);
  }
}

// count RGB pixels from source to target as opaque RGBA.
void copyOpaque24(const std::uint8_t* source, std::size_t count, std::uint8_t* target) {
  for (std::size_t i = 0; i < count; ++i, source += 3, target += kPixelBytes) {
    std::memcpy(target, source, 3);
    target[3] = 255;
  }
}

}  // namespace

void copyToPage(const Image& picture, int x, int y, int border, Image& page) {
  const std::size_t width = std::size_t(picture.width);
  const std::size_t left = std::size_t(x) * kPixelBytes;
  const std::size_t span = width * kPixelBytes;
  const std::size_t edge = std::size_t(border) * kPixelBytes;
  for (int row = y - border; row < y + picture.height + border; ++row) {
    const std::uint8_t* source = picture.row(std::clamp(row - y, 0, picture.height - 1));
    std::uint8_t* line = page.row(row) + left;
    if (picture.depth == 32) {
      copyVisible32(source, width, line);
    } else {
      copyOpaque24(source, width, line);
    }
    for (std::size_t k = kPixelBytes; k <= edge; k += kPixelBytes) {
      std::memcpy(line - k, line, kPixelBytes);
      std::memcpy(line + span - kPixelBytes + k, line + span - kPixelBytes, kPixelBytes);
    }
  }
}

}  // namespace tessaly
