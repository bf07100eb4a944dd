#include "files/png_reader.h"

#include <png.h>

#include <csetjmp>

#include "files/decode_budget.h"
#include "raster/raster.h"

namespace tessaly {
namespace {

// The reader keeps only the chunks the picture needs (IHDR, PLTE, tRNS, IDAT, IEND) and skips
// every other one unread but for its checksum, so no text or profile is ever inflated and a long
// metadata chunk costs its reading only. No chunk the reader keeps needs more memory than this
// (PLTE and tRNS hold at most 768 bytes).
constexpr png_alloc_size_t kLargestChunk = 1u << 20;
// Ancillary chunks kept in memory: 1 is libpng's value for none (0 would mean no limit).
constexpr png_uint_32 kNoChunkCache = 1;
// Deflate expands at most about 1032:1, so a header that promises more image data than that
// many bytes per byte of the whole file is a lie; refusing it avoids a huge allocation.
constexpr std::uint64_t kMaxInflateRatio = 1032;

// A file that ends early or fails to read stops the decoding as libpng's own errors do.
void readFromSource(png_structp png, png_bytep out, std::size_t length) {
  if (!static_cast<ImageSource*>(png_get_io_ptr(png))->readExactly(out, length)) {
    png_error(png, "unexpected end of file");
  }
}

[[noreturn]] void stopOnError(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}
void ignoreWarning(png_structp, png_const_charp) {}

// libpng leaves this frame by longjmp on an error, so it holds only trivially destructible
// locals; the image it fills belongs to the caller.
bool decode(png_structp png, png_infop info, ImageSource* source, ImageHandle* result,
            LoadProblem* problem) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, source, readFromSource);
  png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
  png_set_chunk_malloc_max(png, kLargestChunk);
  png_set_chunk_cache_max(png, kNoChunkCache);
  // A negative count means every chunk but IHDR, PLTE, tRNS, IDAT and IEND.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_read_info(png, info);

  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const std::uint64_t fileRowBytes = png_get_rowbytes(png, info);
  if (fileRowBytes * height > kMaxInflateRatio * source->length()) return false;
  if (!fitsDecodeBudget(width, height, problem)) return false;

  png_set_expand(png);  // palette to RGB, grey to 8 bits, "tRNS" to alpha
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);

  const int channels = png_get_channels(png, info);
  if (png_get_bit_depth(png, info) != 8 || (channels != 3 && channels != 4)) return false;
  *result = newDecodedImage(width, height, channels * 8, problem);
  Image* image = result->get();
  if (image == nullptr || png_get_rowbytes(png, info) != image->rowBytes()) return false;

  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < image->height; ++y)
      png_read_row(png, image->row(y), nullptr);
  }
  return true;
}

}  // namespace

ImageHandle readPng(ImageSource& source, LoadProblem* problem) {
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, stopOnError, ignoreWarning);
  if (png == nullptr) return nullptr;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return nullptr;
  }
  ImageHandle image;
  const bool decoded = decode(png, info, &source, &image, problem);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!decoded) return nullptr;
  return image;
}

}  // namespace tessaly
