// The animated GIF and WebP encoders, read back: GIFs through giflib's decoder, WebPs by their
// RIFF chunks.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "files/gif_writer.h"
#include "files/webp_animation_writer.h"
#include "support/test_support.h"

namespace tessaly::testing {
namespace {

AnimationPictures animationOf(std::vector<ImageHandle> images, std::vector<int> durations,
                              int repeat) {
  AnimationPictures animation;
  for (std::size_t i = 0; i < images.size(); ++i)
    animation.frames.push_back({std::move(images[i]), durations[i]});
  animation.repeat = repeat;
  return animation;
}

// A GIF decoded whole by giflib.
struct DecodedGif {
  explicit DecodedGif(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {
    int error = 0;
    gif = DGifOpen(this, readBytes, &error);
    if (gif != nullptr && DGifSlurp(gif) != GIF_OK) {
      DGifCloseFile(gif, &error);
      gif = nullptr;
    }
  }
  ~DecodedGif() {
    int error = 0;
    if (gif != nullptr) DGifCloseFile(gif, &error);
  }
  GraphicsControlBlock control(int frame) const {
    GraphicsControlBlock block{};
    DGifSavedExtensionToGCB(gif, frame, &block);
    return block;
  }
  // The NETSCAPE2.0 loop count, none when the GIF has no such block.
  std::optional<int> loop() const {
    const SavedImage& first = gif->SavedImages[0];
    for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
      const ExtensionBlock& block = first.ExtensionBlocks[i];
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0) {
        const ExtensionBlock& data = first.ExtensionBlocks[i + 1];
        return data.Bytes[1] | data.Bytes[2] << 8;
      }
    }
    return std::nullopt;
  }
  // The colour of pixel (x, y) of frame, or 0 (transparent black) at the transparent index.
  Colour pixel(int frame, int x, int y) const {
    const SavedImage& image = gif->SavedImages[frame];
    const int index = image.RasterBits[y * image.ImageDesc.Width + x];
    if (index == control(frame).TransparentColor) return 0;
    const GifColorType& c = image.ImageDesc.ColorMap->Colors[index];
    return packRGBA(c.Red, c.Green, c.Blue, 255);
  }
  GifFileType* gif = nullptr;

 private:
  static int readBytes(GifFileType* gif, GifByteType* into, int length) {
    auto* self = static_cast<DecodedGif*>(gif->UserData);
    const int left = int(self->bytes_.size() - self->read_);
    const int count = std::min(length, left);
    std::memcpy(into, self->bytes_.data() + self->read_, std::size_t(count));
    self->read_ += std::size_t(count);
    return count;
  }
  const std::vector<std::uint8_t>& bytes_;
  std::size_t read_ = 0;
};

TEST(GifWriter, KeepsAFewColoursExactlyWithTheTransparentOnesAndTheFramesTimes) {
  ImageHandle first = makeImage(3, 2, 32, packRGBA(200, 10, 30, 255));
  setPixelAt(*first, 1, 0, packRGBA(5, 6, 7, 255));
  setPixelAt(*first, 2, 1, packRGBA(90, 90, 90, 127));  // below half: transparent
  setPixelAt(*first, 0, 1, packRGBA(1, 2, 3, 128));     // half and more: opaque
  ImageHandle second = makeImage(3, 2, 32, packRGBA(0, 255, 0, 255));
  std::vector<ImageHandle> images;
  images.push_back(std::move(first));
  images.push_back(std::move(second));
  const EncodedAnimation encoded = encodeGif(animationOf(std::move(images), {46, 250}, 0));
  ASSERT_TRUE(encoded.error.empty()) << encoded.error;
  ASSERT_EQ(std::string(encoded.bytes.begin(), encoded.bytes.begin() + 6), "GIF89a");
  const DecodedGif decoded(encoded.bytes);
  ASSERT_NE(decoded.gif, nullptr);
  ASSERT_EQ(decoded.gif->ImageCount, 2);
  EXPECT_EQ(decoded.pixel(0, 0, 0), packRGBA(200, 10, 30, 255));
  EXPECT_EQ(decoded.pixel(0, 1, 0), packRGBA(5, 6, 7, 255));
  EXPECT_EQ(decoded.pixel(0, 0, 1), packRGBA(1, 2, 3, 255));
  EXPECT_EQ(decoded.pixel(0, 2, 1), 0u);
  EXPECT_EQ(decoded.pixel(1, 2, 1), packRGBA(0, 255, 0, 255));
  EXPECT_EQ(decoded.control(1).TransparentColor, NO_TRANSPARENT_COLOR);
  for (int frame = 0; frame < 2; ++frame)
    EXPECT_EQ(decoded.control(frame).DisposalMode, DISPOSE_BACKGROUND);
  EXPECT_EQ(decoded.control(0).DelayTime, 5);
  EXPECT_EQ(decoded.control(1).DelayTime, 25);
}

TEST(GifWriter, ReducesAFrameOfManyColoursTo255ByMedianCut) {
  // 1024 colours in smooth ramps, and a transparent column.
  ImageHandle image = makeImage(32, 32, 32, 0);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x)
      setPixelAt(*image, x, y, packRGBA(x * 8, y * 8, 77, x == 5 ? 0 : 255));
  }
  const ImageHandle source = cloneImage(image.get());
  std::vector<ImageHandle> images;
  images.push_back(std::move(image));
  const EncodedAnimation encoded = encodeGif(animationOf(std::move(images), {100}, 0));
  ASSERT_TRUE(encoded.error.empty()) << encoded.error;
  const DecodedGif decoded(encoded.bytes);
  ASSERT_NE(decoded.gif, nullptr);
  EXPECT_LE(decoded.gif->SavedImages[0].ImageDesc.ColorMap->ColorCount, 256);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const Colour expected = pixelAt(*source, x, y);
      const Colour got = decoded.pixel(0, x, y);
      if (x == 5) {
        EXPECT_EQ(got, 0u);
        continue;
      }
      ASSERT_EQ(alphaOf(got), 255u) << x << "," << y;
      // Each box of the cut holds about four neighbouring colours of the ramps (steps of 8).
      EXPECT_NEAR(int(redOf(got)), int(redOf(expected)), 16) << x << "," << y;
      EXPECT_NEAR(int(greenOf(got)), int(greenOf(expected)), 16) << x << "," << y;
      EXPECT_EQ(blueOf(got), 77u);
    }
  }
}

TEST(GifWriter, RoundsDelaysToTenMillisecondsHalvesUpAndAtLeastTwenty) {
  const struct {
    int ms, centiseconds;
  } cases[] = {{1, 2},  {14, 2}, {24, 2},   {25, 3},      {34, 3},
               {35, 4}, {46, 5}, {100, 10}, {65535, 6554}};
  for (const auto& c : cases)
    EXPECT_EQ(gifDelayCentiseconds(c.ms), c.centiseconds) << c.ms;
}

TEST(GifWriter, LoopsForEverOrReplaysRepeatLessOneTimes) {
  const struct {
    int repeat;
    std::optional<int> loop;
  } cases[] = {{0, 0}, {1, std::nullopt}, {3, 2}, {65535, 65534}};
  for (const auto& c : cases) {
    std::vector<ImageHandle> images;
    images.push_back(makeImage(2, 2, 32, packRGBA(1, 2, 3, 255)));
    const EncodedAnimation encoded = encodeGif(animationOf(std::move(images), {100}, c.repeat));
    const DecodedGif decoded(encoded.bytes);
    ASSERT_NE(decoded.gif, nullptr);
    EXPECT_EQ(decoded.loop(), c.loop) << c.repeat;
  }
}

// The chunks of a RIFF WebP, by their four-character names, nested frames' included.
struct WebpChunk {
  std::string name;
  std::vector<std::uint8_t> payload;
};
std::vector<WebpChunk> chunksOf(const std::vector<std::uint8_t>& bytes, std::size_t from,
                                std::size_t to) {
  std::vector<WebpChunk> chunks;
  while (from + 8 <= to) {
    const std::string name(bytes.begin() + std::ptrdiff_t(from),
                           bytes.begin() + std::ptrdiff_t(from + 4));
    const std::size_t size = bytes[from + 4] | bytes[from + 5] << 8 | bytes[from + 6] << 16 |
                             std::size_t(bytes[from + 7]) << 24;
    const auto start = bytes.begin() + std::ptrdiff_t(from + 8);
    chunks.push_back({name, {start, start + std::ptrdiff_t(size)}});
    // A frame holds the chunks of its picture after its 16 bytes of place and time.
    if (name == "ANMF") {
      for (WebpChunk& inner : chunksOf(bytes, from + 8 + 16, from + 8 + size))
        chunks.push_back(std::move(inner));
    }
    from += 8 + size + size % 2;
  }
  return chunks;
}

TEST(WebpAnimationWriter, WritesLosslessFramesWithTheirDurationsAndTheLoopCount) {
  std::vector<ImageHandle> images;
  for (int i = 0; i < 3; ++i) {
    images.push_back(makeImage(5, 4, 32, packRGBA(40 * i, 100, 200, 255)));
    setPixelAt(*images.back(), 0, 0, packRGBA(1, 2, 3, 0));
  }
  const EncodedAnimation encoded =
      encodeWebpAnimation(animationOf(std::move(images), {46, 250, 7}, 3));
  ASSERT_TRUE(encoded.error.empty()) << encoded.error;
  const std::vector<std::uint8_t>& bytes = encoded.bytes;
  ASSERT_GT(bytes.size(), 12u);
  ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  ASSERT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 12), "WEBP");
  std::vector<int> durations;
  std::optional<int> loop;
  int lossless = 0;
  for (const WebpChunk& chunk : chunksOf(bytes, 12, bytes.size())) {
    EXPECT_NE(chunk.name, "VP8 ") << "a lossy frame";
    if (chunk.name == "ANIM") loop = chunk.payload[4] | chunk.payload[5] << 8;
    if (chunk.name == "ANMF")
      durations.push_back(chunk.payload[12] | chunk.payload[13] << 8 | chunk.payload[14] << 16);
    if (chunk.name == "VP8L") ++lossless;
  }
  EXPECT_EQ(loop, 3);
  EXPECT_EQ(durations, (std::vector<int>{46, 250, 7}));
  EXPECT_EQ(lossless, 3);
}

TEST(WebpAnimationWriter, RefusesFramesPastWebpsLargestSide) {
  std::vector<ImageHandle> images;
  images.push_back(makeImage(kLargestWebpSide + 1, 1, 32, 0));
  const EncodedAnimation encoded = encodeWebpAnimation(animationOf(std::move(images), {10}, 0));
  EXPECT_TRUE(encoded.bytes.empty());
  EXPECT_EQ(encoded.error, "the frames would be 16384x1 pixels; WebP holds at most 16383 a side");
}

}  // namespace
}  // namespace tessaly::testing
