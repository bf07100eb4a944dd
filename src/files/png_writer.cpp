#include "files/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <new>
#include <vector>

namespace tessaly {
namespace {

constexpr int kZlibLevel = 9;

[[noreturn]] void stopOnError(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}
void ignoreWarning(png_structp, png_const_charp) {}

void expandToRgba(const std::uint8_t* rgb, std::uint8_t* rgba, int width) {
  for (int x = 0; x < width; ++x, rgb += 3, rgba += 4) {
    rgba[0] = rgb[0];
    rgba[1] = rgb[1];
    rgba[2] = rgb[2];
    rgba[3] = 255;
  }
}

// libpng leaves this frame by longjmp on an error, so it holds only trivially destructible
// locals; the row buffer for 24-bit images belongs to the caller.
bool encode(png_structp png, png_infop info, std::FILE* file, const Image* image,
            std::uint8_t* rgbaRow) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image->width),
               static_cast<png_uint_32>(image->height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // PNG_FILTER_NONE is a flag (0x08); passing 0 here would let libpng choose among all filters.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, kZlibLevel);
  png_write_info(png, info);
  for (int y = 0; y < image->height; ++y) {
    if (rgbaRow == nullptr) {
      png_write_row(png, image->row(y));
    } else {
      expandToRgba(image->row(y), rgbaRow, image->width);
      png_write_row(png, rgbaRow);
    }
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool writePng(const Image& image, std::FILE* file) {
  std::vector<std::uint8_t> rgbaRow;
  try {
    if (image.depth == 24) rgbaRow.resize(static_cast<std::size_t>(image.width) * 4);
  } catch (const std::bad_alloc&) {
    return false;
  }
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, stopOnError, ignoreWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  const bool written = encode(png, info, file, &image, rgbaRow.empty() ? nullptr : rgbaRow.data());
  png_destroy_write_struct(&png, &info);
  return written;
}

}  // namespace tessaly
