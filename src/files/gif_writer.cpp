/*
 * Encodes animation frames as an in-memory GIF89a with giflib. encodeGif opens an encoder whose
 * output appendBytes adds to encoded.bytes. It then writes the screen descriptor and an optional
 * NETSCAPE2.0 loop block. For each frame it writes a graphic control extension and an image with
 * its own colour table built from indexColours. GifEncoder closes the giflib file on every path,
 * and any failed step clears the bytes and sets an error.
 */
#include "files/gif_writer.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "files/gif_palette.h"

namespace tessaly {

namespace {

// Collects what giflib writes. A callback of a C library must not throw: a failed append is a
// failed write.
int appendBytes(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  try {
    out->insert(out->end(), bytes, bytes + length);
  } catch (const std::bad_alloc&) {
    // Returning a count other than length makes giflib treat the write as failed.
    return 0;
  }
  return length;
}

// Ends the giflib encoder whatever happens, keeping its error code.
struct GifEncoder {
  GifFileType* gif = nullptr;
  int error = 0;
  explicit GifEncoder(std::vector<std::uint8_t>& out) { gif = EGifOpen(&out, appendBytes, &error); }
  ~GifEncoder() {
    if (gif != nullptr) EGifCloseFile(gif, &error);
  }
  bool close() {
    const bool closed = EGifCloseFile(gif, &error) == GIF_OK;
    // Cleared so that the destructor does not close the file a second time.
    gif = nullptr;
    return closed;
  }
  GifEncoder(const GifEncoder&) = delete;
  GifEncoder& operator=(const GifEncoder&) = delete;
};

bool putLoop(GifFileType* gif, int count) {
  static const char kApplication[] = "NETSCAPE2.0";
  // A sub-block id of 1, then the count low byte first: 0 gives 1, 0, 0, and 300 gives 1, 44, 1.
  const GifByteType loop[3] = {1, GifByteType(count & 0xFF), GifByteType((count >> 8) & 0xFF)};
  return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, kApplication) == GIF_OK &&
         EGifPutExtensionBlock(gif, 3, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
}

// The colour table of a frame: giflib wants a power of two of entries, at least 2.
ColorMapObject* colourTableOf(const IndexedPicture& indexed) {
  // The smallest power of two covering the entries: 3 colours give 4, 1 gives 2, and 255 opaque
  // plus a transparent entry give 256.
  int size = 2;
  while (size < int(indexed.colours.size()))
    size *= 2;
  ColorMapObject* table = GifMakeMapObject(size, nullptr);
  if (table == nullptr) return nullptr;
  // Entries past the picture's colours are set to black so none is left unset.
  std::fill(table->Colors, table->Colors + size, GifColorType{0, 0, 0});
  for (std::size_t i = 0; i < indexed.colours.size(); ++i) {
    const Colour c = indexed.colours[i];
    table->Colors[i] = {GifByteType(redOf(c)), GifByteType(greenOf(c)), GifByteType(blueOf(c))};
  }
  return table;
}

bool putFrame(GifFileType* gif, const AnimationPicture& frame) {
  IndexedPicture indexed = indexColours(*frame.image);
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_BACKGROUND;
  control.UserInputFlag = false;
  control.DelayTime = gifDelayCentiseconds(frame.durationMs);
  control.TransparentColor = indexed.transparent >= 0 ? indexed.transparent : NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const std::size_t length = EGifGCBToExtension(&control, extension);
  if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) != GIF_OK) {
    return false;
  }
  ColorMapObject* table = colourTableOf(indexed);
  if (table == nullptr) return false;
  // The image starts at the origin and is not interlaced. All indices go out in one EGifPutLine
  // call, which works because they hold every pixel row by row.
  const bool put = EGifPutImageDesc(gif, 0, 0, frame.image->width, frame.image->height, false,
                                    table) == GIF_OK &&
                   EGifPutLine(gif, indexed.indices.data(), int(indexed.indices.size())) == GIF_OK;
  // The table is freed whether or not the image was put.
  GifFreeMapObject(table);
  return put;
}

}  // namespace

int gifDelayCentiseconds(int durationMs) {
  // 25 ms gives 30 / 10 = 3, 14 ms gives 1, which is raised to 2, and 0 ms gives 2.
  return std::max(2, (durationMs + 5) / 10);
}

std::optional<int> gifLoopCount(int repeat) {
  if (repeat == 1) return std::nullopt;
  return repeat == 0 ? 0 : repeat - 1;
}

EncodedAnimation encodeGif(const AnimationPictures& animation) {
  EncodedAnimation encoded;
  if (animation.frames.empty()) {
    encoded.error = "the animation has no frames";
    return encoded;
  }
  // The logical screen takes the first frame's size.
  const Image& first = *animation.frames.front().image;
  bool written = false;
  {
    // The encoder lives only in this block, so its destructor has run before the bytes are checked
    // below.
    GifEncoder encoder(encoded.bytes);
    GifFileType* gif = encoder.gif;
    if (gif != nullptr) {
      // The graphic control blocks with the delays and the transparent colour are GIF89a.
      EGifSetGifVersion(gif, true);
      const std::optional<int> loop = gifLoopCount(animation.repeat);
      written = EGifPutScreenDesc(gif, first.width, first.height, 8, 0, nullptr) == GIF_OK &&
                (!loop || putLoop(gif, *loop));
      for (std::size_t i = 0; written && i < animation.frames.size(); ++i)
        written = putFrame(gif, animation.frames[i]);
      // close runs even after a failed frame, so giflib writes its end and releases its state.
      // Putting it first keeps the && from skipping it.
      written = encoder.close() && written;
    }
  }
  if (!written) {
    encoded.bytes.clear();
    // Any failed step is reported with this one message.
    encoded.error = "not enough memory to encode the GIF";
  }
  return encoded;
}

}  // namespace tessaly
