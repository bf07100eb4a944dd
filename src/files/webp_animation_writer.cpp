#include "files/webp_animation_writer.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <limits>
#include <memory>
#include <string>

namespace tessaly {

namespace {

struct EncoderDelete {
  void operator()(WebPAnimEncoder* encoder) const { WebPAnimEncoderDelete(encoder); }
};

// One frame added to the encoder, which copies its pixels.
bool addFrame(WebPAnimEncoder* encoder, const Image& image, int timestampMs,
              const WebPConfig& config) {
  WebPPicture picture;
  if (!WebPPictureInit(&picture)) return false;
  picture.use_argb = 1;
  picture.width = image.width;
  picture.height = image.height;
  const bool added =
      WebPPictureImportRGBA(&picture, image.pixels.data(), int(image.rowBytes())) != 0 &&
      WebPAnimEncoderAdd(encoder, &picture, timestampMs, &config) != 0;
  WebPPictureFree(&picture);
  return added;
}

}  // namespace

EncodedAnimation encodeWebpAnimation(const AnimationPictures& animation) {
  EncodedAnimation encoded;
  if (animation.frames.empty()) {
    encoded.error = "the animation has no frames";
    return encoded;
  }
  const Image& first = *animation.frames.front().image;
  if (first.width > kLargestWebpSide || first.height > kLargestWebpSide) {
    encoded.error = "the frames would be " + std::to_string(first.width) + "x" +
                    std::to_string(first.height) + " pixels; WebP holds at most " +
                    std::to_string(kLargestWebpSide) + " a side";
    return encoded;
  }
  WebPAnimEncoderOptions options;
  WebPConfig config;
  if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&config)) {
    encoded.error = "the WebP library does not match the one the program was built with";
    return encoded;
  }
  options.anim_params.loop_count = animation.repeat;
  options.anim_params.bgcolor = 0;  // transparent
  // Every frame lossless, and a key frame: each stands whole, so its pixels are exact whatever
  // a player makes of the frames before it.
  options.allow_mixed = 0;
  options.kmin = 0;
  options.kmax = 1;
  config.lossless = 1;
  // Transparent pixels keep their colours rather than being cleared for a smaller file.
  config.exact = 1;

  const std::unique_ptr<WebPAnimEncoder, EncoderDelete> encoder(
      WebPAnimEncoderNew(first.width, first.height, &options));
  bool added = encoder != nullptr;
  int timestampMs = 0;
  for (std::size_t i = 0; added && i < animation.frames.size(); ++i) {
    const int durationMs = animation.frames[i].durationMs;
    if (durationMs > std::numeric_limits<int>::max() - timestampMs) {
      encoded.error = "the animation lasts too long for WebP's time stamps";
      return encoded;
    }
    added = addFrame(encoder.get(), *animation.frames[i].image, timestampMs, config);
    timestampMs += durationMs;
  }
  // The end of the last frame.
  added = added && WebPAnimEncoderAdd(encoder.get(), nullptr, timestampMs, nullptr) != 0;
  WebPData data;
  WebPDataInit(&data);
  if (added && WebPAnimEncoderAssemble(encoder.get(), &data) != 0) {
    encoded.bytes.assign(data.bytes, data.bytes + data.size);
  } else {
    const char* reason = encoder != nullptr ? WebPAnimEncoderGetError(encoder.get()) : nullptr;
    encoded.error = std::string("unable to encode the WebP animation") +
                    (reason != nullptr && *reason != '\0' ? std::string(": ") + reason : "");
  }
  WebPDataClear(&data);
  return encoded;
}

}  // namespace tessaly
