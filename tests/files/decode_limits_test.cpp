// Files that claim far more picture than they hold, or whose data is cut or corrupt, are refused
// before anything large is allocated, instead of loading as grey filler; a JPEG that repeats its
// scans is refused at the first scan past the limits.
#include <gtest/gtest.h>

#include <cstring>

#include "files/decode_budget.h"
#include "files/image_io.h"
#include "support/image_file_encoders.h"
#include "support/test_support.h"

namespace tessaly {
namespace {

using testing::Bytes;

ImageHandle load(const Bytes& bytes) {
  return loadImageFromMemory(bytes.data(), bytes.size());
}

Bytes colourJpeg(int width, int height) {
  Bytes samples(std::size_t(width) * height * 3);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::uint8_t>(i * 7 % 251);
  return testing::encodeJpeg(width, height, JCS_RGB, samples, 90);
}

TEST(DecodeLimits, APictureLargerThanTheBudgetIsRefusedUnread) {
  EXPECT_FALSE(fitsDecodeBudget(20000, 20000));

  // A 1-bit PNG of 20000 x 20000: a few kilobytes that would decode to 1.6 GB of RGB.
  testing::PngPicture png;
  png.width = 20000;
  png.height = 20000;
  png.colourType = PNG_COLOR_TYPE_GRAY;
  png.bitDepth = 1;
  png.samples.assign(std::size_t(2500) * 20000, 0);
  const Bytes pngFile = testing::encodePng(png);
  EXPECT_LT(pngFile.size(), std::size_t(200000));
  LoadProblem problem;
  EXPECT_EQ(loadImageFromMemory(pngFile.data(), pngFile.size(), &problem), nullptr);
  EXPECT_EQ(problem.kind, LoadProblem::Kind::TooLarge);
  EXPECT_EQ(problem.width, 20000u);
  EXPECT_EQ(problem.height, 20000u);

  // An RLE8 bitmap claiming 20000 x 20000 that holds one end-of-bitmap code.
  testing::BmpPicture bmp;
  bmp.width = 20000;
  bmp.height = 20000;
  bmp.bitsPerPixel = 8;
  bmp.compression = 1;
  bmp.palette.assign(2, {0, 0, 0});
  bmp.pixels = Bytes(200000, 0);
  bmp.pixels[0] = 0;
  bmp.pixels[1] = 1;
  EXPECT_EQ(load(testing::encodeBmp(bmp)), nullptr);
}

// Metadata the picture does not need costs its reading only: a long text or private chunk (an
// editor's history, say) never makes the picture unreadable.
TEST(DecodeLimits, AChunkThePictureDoesNotNeedIsSkippedWhateverItsLength) {
  testing::PngPicture picture;
  picture.width = picture.height = 4;
  picture.samples.assign(4 * 4 * 3, 200);
  Bytes text = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0};
  text.resize(std::size_t{12} << 20, 'x');
  for (const char* type : {"tEXt", "prVt"}) {
    SCOPED_TRACE(type);
    const Bytes chunk = testing::pngChunk(type, text);
    const ImageHandle image =
        load(testing::withChunksAfterHeader(testing::encodePng(picture), chunk, 1));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(testing::pixelAt(*image, 3, 3), packRGBA(200, 200, 200, 255));
  }
}

TEST(DecodeLimits, ALimitSetForTheRunIsTheOneTheRefusalNames) {
  const std::uint64_t before = decodedPixelLimit();
  testing::PngPicture png;
  png.width = 10;
  png.height = 10;
  png.samples.assign(300, 7);
  const Bytes file = testing::encodePng(png);
  setDecodedPixelLimit(99);
  LoadProblem problem;
  EXPECT_EQ(loadImageFromMemory(file.data(), file.size(), &problem), nullptr);
  EXPECT_EQ(loadFailureText("a.png", problem),
            "cannot read a.png: a picture of 10 x 10 pixels, more than the limit of 99 pixels");
  setDecodedPixelLimit(100);
  EXPECT_NE(load(file), nullptr);
  setDecodedPixelLimit(before);
}

TEST(DecodeLimits, AJpegCutShortOrWithCorruptDataDoesNotLoad) {
  const Bytes whole = colourJpeg(256, 256);
  ASSERT_NE(load(whole), nullptr);
  EXPECT_EQ(load(Bytes(whole.begin(), whole.begin() + whole.size() * 3 / 10)), nullptr);

  // The header of a 64 x 64 picture patched to 20000 x 20000, followed by zeros.
  Bytes patched = colourJpeg(64, 64);
  for (std::size_t i = 0; i + 8 < patched.size(); ++i) {
    if (patched[i] == 0xFF && patched[i + 1] == 0xC0) {  // start of frame: height, then width
      patched[i + 5] = 20000 >> 8;
      patched[i + 6] = 20000 & 0xFF;
      patched[i + 7] = 20000 >> 8;
      patched[i + 8] = 20000 & 0xFF;
      break;
    }
  }
  patched.resize(patched.size() - 2);  // without its end marker
  patched.insert(patched.end(), 98 * 1024, 0);
  EXPECT_EQ(load(patched), nullptr);

  // Data past a scan that libjpeg had to skip: corrupt, so refused.
  Bytes garbled = whole;
  for (std::size_t i = garbled.size() / 2; i < garbled.size() / 2 + 64; ++i)
    garbled[i] = 0xFF;
  EXPECT_EQ(load(garbled), nullptr);
}

// A flat picture: its last scan refines nothing but runs of empty blocks, so the file decodes
// whole however often that scan is repeated, until the limit.
TEST(DecodeLimits, AJpegOfMoreScansThanTheLimitIsRefused) {
  const Bytes samples(64 * 64 * 3, 128);
  const Bytes progressive = testing::encodeJpeg(64, 64, JCS_RGB, samples, 90, true);
  const int scans = testing::jpegScans(progressive);
  ASSERT_GT(scans, 1);
  const struct {
    int scans;
    bool loads;
  } cases[] = {{scans, true}, {kMostJpegScans, true}, {kMostJpegScans + 1, false}, {3000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scans);
    const Bytes file = testing::withLastScanRepeated(progressive, c.scans - scans);
    ASSERT_EQ(testing::jpegScans(file), c.scans);
    LoadProblem problem;
    const ImageHandle image = loadImageFromMemory(file.data(), file.size(), &problem);
    EXPECT_EQ(image != nullptr, c.loads);
    if (!c.loads) {
      EXPECT_EQ(loadFailureText("a.jpg", problem),
                "cannot read a.jpg: a JPEG of more than 100 scans, more than any encoder writes");
    }
  }
}

// Every scan revisits every block, so the scans a JPEG may have shrink as its picture grows: with
// a limit of 4096 pixels a 64 x 64 picture may have 20 scans (20 times the limit, counted in
// pixels), though fewer than the 100 any picture may have.
TEST(DecodeLimits, AJpegWhoseScansRevisitItsPixelsTooOftenIsRefused) {
  const Bytes samples(64 * 64 * 3, 128);
  const Bytes progressive = testing::encodeJpeg(64, 64, JCS_RGB, samples, 90, true);
  const int scans = testing::jpegScans(progressive);
  const std::uint64_t before = decodedPixelLimit();
  setDecodedPixelLimit(64 * 64);
  const struct {
    int scans;
    bool loads;
  } cases[] = {{scans, true}, {20, true}, {21, false}, {kMostJpegScans, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scans);
    const Bytes file = testing::withLastScanRepeated(progressive, c.scans - scans);
    LoadProblem problem;
    const ImageHandle image = loadImageFromMemory(file.data(), file.size(), &problem);
    EXPECT_EQ(image != nullptr, c.loads);
    if (!c.loads) {
      EXPECT_EQ(loadFailureText("a.jpg", problem),
                "cannot read a.jpg: a JPEG of 64 x 64 pixels in more than 20 scans, more decoding "
                "work than the limit of 4096 pixels allows");
    }
  }
  setDecodedPixelLimit(before);
}

}  // namespace
}  // namespace tessaly
