/*
 * Encodes one 32-bit image as a still WebP in memory through libwebp, then writes the bytes to an
 * open stream. webpSizeRefusal gives callers a message they can show, and writeWebpPage also uses
 * it as its first check. The stream receives bytes only after the whole encode has succeeded.
 */
#include "files/webp_page_writer.h"

#include <webp/encode.h>

#include <cerrno>

#include "files/webp_animation_writer.h"

namespace tessaly {

std::string webpSizeRefusal(int width, int height) {
  if (width <= kLargestWebpSide && height <= kLargestWebpSide) return {};
  return "a page of " + std::to_string(width) + "x" + std::to_string(height) +
         " pixels cannot be a WebP, which holds at most " + std::to_string(kLargestWebpSide) +
         " a side";
}

bool writeWebpPage(const Image& image, std::optional<int> quality, std::FILE* stream) {
  // These refusals happen before libwebp is called and clear errno, so a caller that reads errno
  // after false sees no system error behind them.
  if (image.depth != 32 || !image.hasPicture() ||
      !webpSizeRefusal(image.width, image.height).empty()) {
    errno = 0;
    return false;
  }
  WebPConfig config;
  const bool configured = quality ? WebPConfigPreset(&config, WEBP_PRESET_DEFAULT, float(*quality))
                                  : WebPConfigInit(&config);
  if (!configured) return false;
  config.lossless = quality ? 0 : 1;
  // Transparent pixels keep their colours (bled or premultiplied ones included) rather than
  // being cleared for a smaller file.
  config.exact = 1;
  WebPPicture picture;
  if (!WebPPictureInit(&picture)) return false;
  picture.use_argb = 1;
  picture.width = image.width;
  picture.height = image.height;
  WebPMemoryWriter memory;
  WebPMemoryWriterInit(&memory);
  picture.writer = WebPMemoryWrite;
  picture.custom_ptr = &memory;
  bool written = WebPPictureImportRGBA(&picture, image.pixels.data(), int(image.rowBytes())) != 0 &&
                 WebPEncode(&config, &picture) != 0;
  // Only an out-of-memory encode sets errno; any other libwebp failure leaves it as it was.
  if (!written && picture.error_code == VP8_ENC_ERROR_OUT_OF_MEMORY) errno = ENOMEM;
  written = written && std::fwrite(memory.mem, 1, memory.size, stream) == memory.size;
  // The picture and the memory writer are freed on every path, whether the encode and the write
  // succeeded or not.
  WebPPictureFree(&picture);
  WebPMemoryWriterClear(&memory);
  return written;
}

}  // namespace tessaly
