/*
 * Tests readBmp by building BMP files in memory with the test encoder and reading them back. Small
 * helpers fill a BmpPicture: size and depth, then a palette, then a header size, compression code
 * and masks. The first test checks each layout's depth and its colours, listed top row first. The
 * second checks that truncated, out-of-range or inconsistent files give null. The third checks
 * that RLE runs and deltas that leave the picture, and an oversized colour count, still give a
 * bounded result.
 */
#include "files/bmp_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/image_file_encoders.h"
#include "support/test_support.h"

namespace tessaly {
namespace {

using testing::pixelsOf;

using testing::BmpPicture;
using testing::bmpRows;
using testing::Bytes;
using testing::encodeBmp;
using testing::pixelAt;

// Values for the header's compression field, as the BMP format defines them; 0, plain rows, is
// left to the encoder's default.
constexpr std::uint32_t kRle8 = 1, kRle4 = 2, kBitFields = 3;

// A negative height stores rows top-down. The pixels are the raw bytes after the headers: bmpRows
// output for plain rows, or an RLE stream as written.
BmpPicture bmp(std::int32_t width, std::int32_t height, int bitsPerPixel, Bytes pixels) {
  BmpPicture picture;
  picture.width = width;
  picture.height = height;
  picture.bitsPerPixel = bitsPerPixel;
  picture.pixels = std::move(pixels);
  return picture;
}

BmpPicture withPalette(BmpPicture picture, std::vector<std::array<std::uint8_t, 3>> palette) {
  picture.palette = std::move(palette);
  return picture;
}

// The masks go in red, green, blue and then optional alpha order, as the cases use them;
// headerBytes of 40 or 124 picks the info header that carries them.
BmpPicture withMasks(BmpPicture picture, std::uint32_t headerBytes, std::uint32_t compression,
                     std::vector<std::uint32_t> masks) {
  picture.headerBytes = headerBytes;
  picture.compression = compression;
  picture.masks = std::move(masks);
  return picture;
}

// Little-endian bytes for patching header fields, e.g. le32(0x80000000) gives {0, 0, 0, 0x80}.
Bytes le32(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
          static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}

// Five entries, so indices 0 to 4 are valid; the RLE and palette cases name colours by these
// indices.
const std::vector<std::array<std::uint8_t, 3>> kPalette = {
    {10, 20, 30}, {200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {1, 2, 3}};

struct BmpCase {
  const char* name;
  BmpPicture picture;
  // Expected depth of the decoded image: 24 for palette, 16-bit and 24-bit files, or 32 for 32-bit
  // ones.
  int depth;
  std::vector<Colour> expected;  // rows top to bottom; a 24-bit pixel reads alpha 255
};

constexpr Colour opaque(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return packRGBA(r, g, b, 255);
}

std::vector<BmpCase> goodCases() {
  // A 12-byte core header; indices 4 and 1 read as (1, 2, 3) and (200, 0, 0).
  BmpPicture core = withPalette(bmp(2, 1, 8, bmpRows({{4, 1}})), kPalette);
  core.headerBytes = 12;
  BmpPicture fewColours =
      withPalette(bmp(2, 1, 8, bmpRows({{2, 4}})), {{9, 9, 9}, {8, 8, 8}, {7, 7, 7}});
  fewColours.coloursUsed = 3;  // index 4 lies past the table: black
  // Traced: the bottom row gets colour 1 at x 0, and the delta moves up one row keeping x at 1.
  // The block writes 2, 3 and 4 at x 1 to 3, padded to an even length. End of line starts the top
  // row at x 0, where two of colour 0 go. Every pixel not written stays black.
  BmpPicture rle8 = withPalette(bmp(4, 3, 8,
                                    {1, 1,              // bottom row: one of colour 1
                                     0, 2, 0, 1,        // delta: up one row
                                     0, 3, 2, 3, 4, 0,  // absolute block 2, 3, 4 (padded)
                                     0, 0,              // end of line
                                     2, 0,              // two of colour 0
                                     0, 1}),            // end of bitmap
                                kPalette);
  rle8.compression = kRle8;
  // The run of 5 from byte 0x12 gives indices 1, 2, 1, 2, 1; then 0, 1 ends the bitmap.
  BmpPicture rle4 = withPalette(bmp(5, 1, 4, {5, 0x12, 0, 1}), kPalette);
  rle4.compression = kRle4;
  // An absolute block of 3 nibbles from 0x34 0x20 gives indices 3, 4, 2; its two data bytes are
  // already even, so no pad byte follows.
  BmpPicture rle4Absolute = withPalette(bmp(3, 1, 4, {0, 3, 0x34, 0x20, 0, 1}), kPalette);
  rle4Absolute.compression = kRle4;
  // 24-bit bytes are stored blue, green, red, so {1, 2, 3} reads (3, 2, 1). In 5-5-5, 0x7C00 gives
  // red 31, or 255, and 0x0010 gives blue 16, which widens to 132. In 5-6-5, 0x0020 gives green 1
  // of 63, which widens to 4.
  return {
      {"24-bit bottom-up with row padding",
       bmp(2, 2, 24, bmpRows({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}})),
       24,
       {opaque(9, 8, 7), opaque(12, 11, 10), opaque(3, 2, 1), opaque(6, 5, 4)}},
      {"24-bit top-down",
       bmp(1, -2, 24, bmpRows({{1, 2, 3}, {4, 5, 6}})),
       24,
       {opaque(3, 2, 1), opaque(6, 5, 4)}},
      {"1-bit palette",
       withPalette(bmp(3, 1, 1, bmpRows({{0b10100000}})), kPalette),
       24,
       {opaque(200, 0, 0), opaque(10, 20, 30), opaque(200, 0, 0)}},
      {"2-bit palette",
       withPalette(bmp(3, 1, 2, bmpRows({{0b11100100}})), kPalette),
       24,
       {opaque(0, 0, 200), opaque(0, 200, 0), opaque(200, 0, 0)}},
      {"4-bit palette",
       withPalette(bmp(3, 1, 4, bmpRows({{0x41, 0x30}})), kPalette),
       24,
       {opaque(1, 2, 3), opaque(200, 0, 0), opaque(0, 0, 200)}},
      {"8-bit palette, core header", core, 24, {opaque(1, 2, 3), opaque(200, 0, 0)}},
      {"8-bit, short table, index past it", fewColours, 24, {opaque(7, 7, 7), opaque(0, 0, 0)}},
      {"16-bit 5-5-5",
       bmp(3, 1, 16, bmpRows({{0xFF, 0x7F, 0x00, 0x7C, 0x10, 0x00}})),
       24,
       {opaque(255, 255, 255), opaque(255, 0, 0), opaque(0, 0, 132)}},
      {"16-bit 5-6-5 bit fields",
       withMasks(bmp(3, 1, 16, bmpRows({{0x00, 0xF8, 0xE0, 0x07, 0x20, 0x00}})), 40, kBitFields,
                 {0xF800, 0x07E0, 0x001F}),
       24,
       {opaque(255, 0, 0), opaque(0, 255, 0), opaque(0, 4, 0)}},
      {"32-bit, fourth bytes all 0: opaque",
       bmp(2, 1, 32, {1, 2, 3, 0, 4, 5, 6, 0}),
       32,
       {packRGBA(3, 2, 1, 255), packRGBA(6, 5, 4, 255)}},
      {"32-bit, one fourth byte set: all kept",
       bmp(2, 1, 32, {1, 2, 3, 0, 4, 5, 6, 7}),
       32,
       {packRGBA(3, 2, 1, 0), packRGBA(6, 5, 4, 7)}},
      {"32-bit bit fields in another order, no alpha field",
       withMasks(bmp(1, 1, 32, {0x11, 0x22, 0x33, 0x44}), 40, kBitFields,
                 {0x000000FF, 0xFF000000, 0x00FF0000}),
       32,
       {packRGBA(0x11, 0x44, 0x33, 255)}},
      {"32-bit bit fields with an alpha field, v5 header",
       withMasks(bmp(2, 1, 32, {1, 2, 3, 0x80, 4, 5, 6, 0}), 124, kBitFields,
                 {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}),
       32,
       {packRGBA(3, 2, 1, 0x80), packRGBA(6, 5, 4, 0)}},
      {"RLE8 runs, absolute block, delta, skipped pixels black",
       rle8,
       24,
       {opaque(10, 20, 30), opaque(10, 20, 30), opaque(0, 0, 0), opaque(0, 0, 0), opaque(0, 0, 0),
        opaque(0, 200, 0), opaque(0, 0, 200), opaque(1, 2, 3), opaque(200, 0, 0), opaque(0, 0, 0),
        opaque(0, 0, 0), opaque(0, 0, 0)}},
      {"RLE4 run alternates nibbles",
       rle4,
       24,
       {opaque(200, 0, 0), opaque(0, 200, 0), opaque(200, 0, 0), opaque(0, 200, 0),
        opaque(200, 0, 0)}},
      {"RLE4 absolute block",
       rle4Absolute,
       24,
       {opaque(0, 0, 200), opaque(1, 2, 3), opaque(0, 200, 0)}},
  };
}

TEST(ReadBmp, ConvertsEachLayoutToTheTablesDepthAndColours) {
  for (const BmpCase& c : goodCases()) {
    SCOPED_TRACE(c.name);
    // Each case is encoded and then read back from memory; the trace names the failing case.
    const Bytes file = encodeBmp(c.picture);
    const ImageHandle image = readBmp(file.data(), file.size());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->depth, c.depth);
    EXPECT_EQ(pixelsOf(*image), c.expected);
  }
}

TEST(ReadBmp, RefusesBadHeadersLiesAndTruncation) {
  // Patch offsets follow the BMP header layout: 10 holds the pixel offset, 14 the info header
  // size, 18 the width, 22 the height, 26 the planes, 28 the bits per pixel and 30 the
  // compression. The 2 x 2 file holds only two rows, so a height of 30000 overstates its data.
  const Bytes good = encodeBmp(bmp(2, 2, 24, bmpRows({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}})));
  ASSERT_TRUE(readBmp(good.data(), good.size()));
  // Copies the good file and overwrites bytes from offset at; the bytes must fit within the file.
  auto patched = [&](std::size_t at, Bytes bytes) {
    Bytes file = good;
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
    return file;
  };
  BmpPicture rleTopDown = withPalette(bmp(2, -1, 8, {2, 1, 0, 1}), kPalette);
  rleTopDown.compression = kRle8;
  // A run, an end of line, then a lone count byte: the stream stops without an end-of-bitmap code.
  BmpPicture rleCut = withPalette(bmp(2, 2, 8, {2, 1, 0, 0, 2}), kPalette);
  rleCut.compression = kRle8;
  // The red mask 0xF0F0 has a gap between its set bits.
  BmpPicture holey =
      withMasks(bmp(1, 1, 32, {1, 2, 3, 4}), 40, kBitFields, {0xF0F0, 0xFF0000, 0xFF});
  BmpPicture noPalette = bmp(2, 1, 8, bmpRows({{0, 0}}));

  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"empty", {}},
      {"file header only", Bytes(good.begin(), good.begin() + 14)},
      {"info header cut", Bytes(good.begin(), good.begin() + 30)},
      {"last byte cut", Bytes(good.begin(), good.end() - 1)},
      {"unknown header size 64", patched(14, le32(64))},
      {"width 0", patched(18, le32(0))},
      {"width beyond 32767", patched(18, le32(32768))},
      {"negative width", patched(18, le32(0xFFFFFFFF))},
      {"height most negative", patched(22, le32(0x80000000))},
      {"height 30000 over a few bytes", patched(22, le32(30000))},
      {"two planes", patched(26, {2, 0})},
      {"3 bits per pixel", patched(28, {3, 0})},
      {"JPEG inside", patched(30, le32(4))},
      {"bit fields on 24 bits", patched(30, le32(kBitFields))},
      {"pixel offset past the end", patched(10, le32(100000))},
      {"pixel offset on the last byte",
       patched(10, le32(static_cast<std::uint32_t>(good.size() - 1)))},
      {"RLE stored top-down", encodeBmp(rleTopDown)},
      {"RLE ends before end of bitmap", encodeBmp(rleCut)},
      {"mask with a hole", encodeBmp(holey)},
      {"palette image without a palette", encodeBmp(noPalette)},
  };
  // Every case must give null; the stream names the case that did not.
  for (const auto& [name, file] : cases) {
    EXPECT_FALSE(readBmp(file.data(), file.size())) << name;
  }
}

// A palette that claims more entries than the file holds, and an RLE image that writes past its
// right and top edges, stay inside their memory and give a picture or null, never a crash.
TEST(ReadBmp, StaysInsideItsBuffersOnHostileRunLengthData) {
  // The run of 255 on the bottom row is longer than the width of 2. The delta then moves up 200
  // rows, past the top. The expected result keeps only two pixels of colour 1 on the bottom row
  // and leaves the top row black.
  BmpPicture wide =
      withPalette(bmp(2, 2, 8, {255, 1, 0, 2, 0, 200, 0, 0, 3, 2, 0, 0, 9, 3, 0, 1}), kPalette);
  wide.compression = kRle8;
  const Bytes file = encodeBmp(wide);
  const ImageHandle image = readBmp(file.data(), file.size());
  ASSERT_TRUE(image);
  EXPECT_EQ(pixelsOf(*image), (std::vector<Colour>{opaque(0, 0, 0), opaque(0, 0, 0),
                                                   opaque(200, 0, 0), opaque(200, 0, 0)}));
  BmpPicture claims = withPalette(bmp(1, 1, 8, bmpRows({{0}})), kPalette);
  // The colour count of 1000 goes past the five stored entries; index 0 must still read the first
  // entry.
  claims.coloursUsed = 1000;
  const Bytes lying = encodeBmp(claims);
  const ImageHandle clamped = readBmp(lying.data(), lying.size());
  ASSERT_TRUE(clamped);
  EXPECT_EQ(pixelAt(*clamped, 0, 0), opaque(10, 20, 30));
}

}  // namespace
}  // namespace tessaly
