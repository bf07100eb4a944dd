/*
 * Checks the image reader and PNG writer against files built in memory by the test encoders. The
 * PNG cases cover each colour type and bit depth, with and without transparency chunks, and expect
 * 24- or 32-bit pixels. The JPEG cases compare against the encoded colours within the loss of the
 * format, and CMYK is checked against libjpeg's own decode. Truncated, damaged and oversized files
 * must give a null image, with loadImage naming the cause through LoadProblem and loadFailureText.
 * The writer's output is split into chunks and inflated with zlib to check its layout, and
 * replaced or failed writes must leave the directory holding only the expected file.
 */
#include "files/image_io.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/image_file_encoders.h"
#include "support/test_support.h"

namespace tessaly {
namespace {

using testing::pixelsOf;
using testing::readByteVector;

using testing::Bytes;
using testing::encodeJpeg;
using testing::encodePng;
using testing::pixelAt;
using testing::PngPicture;
using testing::TempDir;

// Decodes a whole buffer in memory; a null handle means the bytes were refused.
ImageHandle load(const Bytes& bytes) {
  return loadImageFromMemory(bytes.data(), bytes.size());
}

// Samples are packed rows at the given bit depth. palette, paletteAlpha and keyColour stay empty
// unless a case needs a palette or a tRNS chunk.
PngPicture png(int width, int height, int colourType, int bitDepth, Bytes samples,
               std::vector<png_color> palette = {}, Bytes paletteAlpha = {},
               std::optional<png_color_16> keyColour = std::nullopt) {
  PngPicture picture;
  picture.width = width;
  picture.height = height;
  picture.colourType = colourType;
  picture.bitDepth = bitDepth;
  picture.samples = std::move(samples);
  picture.palette = std::move(palette);
  picture.paletteAlpha = std::move(paletteAlpha);
  picture.keyColour = keyColour;
  return picture;
}

// depth is the bits per pixel the reader must report: 24 for opaque input, and 32 once an alpha
// channel or a transparency chunk is present.
struct PngCase {
  const char* name;
  PngPicture picture;
  int depth;
  std::vector<Colour> expected;  // row by row; a 24-bit pixel reads alpha 255
};

std::vector<PngCase> pngCases() {
  // Three entries, so a 2-bit index can reach each one. Worked values: grey1 byte 0b10100000 gives
  // samples 1, 0, 1, so white, black, white. grey2 0b01100000 gives 1 and 2, scaled by 255/3 to 85
  // and 170. grey4 0x3F gives 3 and 15, times 17 to 51 and 255. palette2 0b10000100 gives indices
  // 2, 0, 1.
  const std::vector<png_color> palette = {{200, 10, 20}, {0, 255, 0}, {1, 2, 3}};
  // In the transparency cases, paletteAlpha {255, 0} makes index 0 opaque and index 1 clear. The
  // RGB key 5,6,7 clears only the exact match, not 5,6,8, and the grey key 3 clears the 4-bit
  // sample 3, which reads as 51. A 16-bit sample keeps its high byte, so 0xABFF reads as 0xAB.
  return {
      {"rgb8",
       png(2, 1, PNG_COLOR_TYPE_RGB, 8, {10, 20, 30, 40, 50, 60}),
       24,
       {packRGBA(10, 20, 30, 255), packRGBA(40, 50, 60, 255)}},
      {"grey8",
       png(2, 1, PNG_COLOR_TYPE_GRAY, 8, {7, 250}),
       24,
       {packRGBA(7, 7, 7, 255), packRGBA(250, 250, 250, 255)}},
      {"grey1",
       png(3, 1, PNG_COLOR_TYPE_GRAY, 1, {0b10100000}),
       24,
       {packRGBA(255, 255, 255, 255), packRGBA(0, 0, 0, 255), packRGBA(255, 255, 255, 255)}},
      {"grey2",
       png(2, 1, PNG_COLOR_TYPE_GRAY, 2, {0b01100000}),
       24,
       {packRGBA(85, 85, 85, 255), packRGBA(170, 170, 170, 255)}},
      {"grey4",
       png(2, 1, PNG_COLOR_TYPE_GRAY, 4, {0x3F}),
       24,
       {packRGBA(51, 51, 51, 255), packRGBA(255, 255, 255, 255)}},
      {"grey16",
       png(1, 1, PNG_COLOR_TYPE_GRAY, 16, {0xAB, 0xFF}),
       24,
       {packRGBA(0xAB, 0xAB, 0xAB, 255)}},
      {"palette8",
       png(3, 1, PNG_COLOR_TYPE_PALETTE, 8, {2, 0, 1}, palette),
       24,
       {packRGBA(1, 2, 3, 255), packRGBA(200, 10, 20, 255), packRGBA(0, 255, 0, 255)}},
      {"palette2",
       png(3, 1, PNG_COLOR_TYPE_PALETTE, 2, {0b10000100}, palette),
       24,
       {packRGBA(1, 2, 3, 255), packRGBA(200, 10, 20, 255), packRGBA(0, 255, 0, 255)}},
      {"greyAlpha8",
       png(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {90, 33}),
       32,
       {packRGBA(90, 90, 90, 33)}},
      {"rgba8", png(1, 1, PNG_COLOR_TYPE_RGBA, 8, {1, 2, 3, 0}), 32, {packRGBA(1, 2, 3, 0)}},
      {"rgba16 keeps the high bytes",
       png(1, 1, PNG_COLOR_TYPE_RGBA, 16, {0x12, 0xFF, 0x34, 0x01, 0x56, 0x80, 0x78, 0x7F}),
       32,
       {packRGBA(0x12, 0x34, 0x56, 0x78)}},
      {"palette with tRNS",
       png(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {1, 0}, palette, {255, 0}),
       32,
       {packRGBA(0, 255, 0, 0), packRGBA(200, 10, 20, 255)}},
      {"rgb with tRNS key",
       png(2, 1, PNG_COLOR_TYPE_RGB, 8, {5, 6, 7, 5, 6, 8}, {}, {}, png_color_16{0, 5, 6, 7, 0}),
       32,
       {packRGBA(5, 6, 7, 0), packRGBA(5, 6, 8, 255)}},
      {"grey4 with tRNS key",
       png(2, 1, PNG_COLOR_TYPE_GRAY, 4, {0x3F}, {}, {}, png_color_16{0, 0, 0, 0, 3}),
       32,
       {packRGBA(51, 51, 51, 0), packRGBA(255, 255, 255, 255)}},
  };
}

// Each case is encoded and then loaded; the width, height, depth and every pixel must match.
TEST(LoadPng, GivesTheDepthAndPixelsOfEachKindOfFile) {
  for (const PngCase& c : pngCases()) {
    SCOPED_TRACE(c.name);
    const ImageHandle image = load(encodePng(c.picture));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->depth, c.depth);
    EXPECT_EQ(image->width, c.picture.width);
    EXPECT_EQ(image->height, c.picture.height);
    EXPECT_EQ(pixelsOf(*image), c.expected);
  }
}

// A 13 x 11 image does not fill whole 8 x 8 Adam7 grids, so some passes are short. Both the plain
// and the interlaced encodings must give back the same 572 RGBA bytes.
TEST(LoadPng, DeinterlacesToTheSamePixels) {
  PngPicture picture = png(13, 11, PNG_COLOR_TYPE_RGBA, 8, {});
  for (int i = 0; i < 13 * 11 * 4; ++i)
    picture.samples.push_back(static_cast<std::uint8_t>(i * 7));
  const ImageHandle plain = load(encodePng(picture));
  picture.interlaced = true;
  const ImageHandle interlaced = load(encodePng(picture));
  ASSERT_TRUE(plain);
  ASSERT_TRUE(interlaced);
  EXPECT_EQ(interlaced->pixels, picture.samples);
  EXPECT_EQ(plain->pixels, picture.samples);
}

TEST(LoadPng, RefusesDamagedAndLyingFiles) {
  // 4 x 4 RGB at 8 bits takes 48 sample bytes. The offsets used below are: the 8-byte signature,
  // then IHDR's type at 12, width at 16, height at 20 and CRC at 29. IDAT starts at 33, with its
  // data at 41.
  const Bytes good = encodePng(png(4, 4, PNG_COLOR_TYPE_RGB, 8, Bytes(48, 9)));
  ASSERT_TRUE(load(good));

  // The last 20 bytes are the 12-byte IEND chunk plus IDAT's 4-byte CRC and its last 4 data bytes.
  Bytes truncated(good.begin(), good.end() - 20);  // inside the IDAT chunk
  EXPECT_FALSE(load(truncated));

  Bytes badCrc = good;
  // The stored CRC no longer matches the data, and the file must be refused.
  badCrc[33 + 8] ^= 0xFF;  // first byte of the IDAT data
  EXPECT_FALSE(load(badCrc));

  // A header claiming 30000 x 30000 pixels over a few bytes of data is refused before anything
  // that size is allocated; as is a width beyond the largest image.
  for (png_uint_32 side : {30000u, 40000u}) {
    Bytes lying = good;
    for (int offset : {16, 20}) {
      // Writes side big-endian into both width and height; for example, 30000 becomes 00 00 75 30.
      for (int i = 0; i < 4; ++i)
        lying[offset + i] = static_cast<std::uint8_t>(side >> (24 - 8 * i));
    }
    // Recomputes the IHDR CRC over its type and its 13 data bytes, 17 bytes from offset 12, so the
    // only fault left is the size claim.
    const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, lying.data() + 12, 17));
    for (int i = 0; i < 4; ++i)
      lying[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    EXPECT_FALSE(load(lying)) << side;
  }
}

TEST(LoadJpeg, GreyGivesEqualChannels) {
  Bytes grey;
  // In the 16 x 8 grey image, the first 64 samples (the top four rows) are 40 and the bottom four
  // rows are 200. The corner pixels must therefore sit within 2 of those values.
  for (int i = 0; i < 16 * 8; ++i)
    grey.push_back(static_cast<std::uint8_t>(i < 64 ? 40 : 200));
  const ImageHandle image = load(encodeJpeg(16, 8, JCS_GRAYSCALE, grey));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->depth, 24);
  // A grey JPEG must come out as three equal channels at depth 24.
  for (Colour c : pixelsOf(*image)) {
    EXPECT_EQ(redOf(c), greenOf(c));
    EXPECT_EQ(redOf(c), blueOf(c));
  }
  EXPECT_NEAR(redOf(pixelAt(*image, 0, 0)), 40, 2);
  EXPECT_NEAR(redOf(pixelAt(*image, 15, 7)), 200, 2);
}

TEST(LoadJpeg, ColourIsNearTheEncodedColour) {
  Bytes rgb;
  // An 8 x 8 block of one colour; the tolerance of 3 per channel allows for quantization and
  // colour conversion.
  for (int i = 0; i < 8 * 8; ++i)
    rgb.insert(rgb.end(), {200, 100, 50});
  const ImageHandle image = load(encodeJpeg(8, 8, JCS_RGB, rgb));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->depth, 24);
  const Colour c = pixelAt(*image, 3, 3);
  EXPECT_NEAR(redOf(c), 200, 3);
  EXPECT_NEAR(greenOf(c), 100, 3);
  EXPECT_NEAR(blueOf(c), 50, 3);
}

// Decodes a CMYK file to its stored C, M, Y, K bytes with libjpeg alone.
Bytes decodeCmyk(const Bytes& file) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, file.data(), file.size());
  jpeg_read_header(&info, TRUE);
  // Asking for JCS_CMYK output returns the four stored channels unconverted. This is the reference
  // the loader's conversion is checked against.
  info.out_color_space = JCS_CMYK;
  jpeg_start_decompress(&info);
  Bytes out(static_cast<std::size_t>(info.output_width) * info.output_height * 4);
  while (info.output_scanline < info.output_height) {
    // Each scanline lands at scanline times width times 4 bytes, one row per call.
    JSAMPROW row = out.data() + std::size_t{info.output_scanline} * info.output_width * 4;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return out;
}

TEST(LoadJpeg, CmykPixelsAreColourTimesBlackOver255) {
  Bytes cmyk;
  // C rises from 0 to 255 across the 256 pixels while K falls from 255 to 0; M and Y stay at 128
  // and 250.
  for (int i = 0; i < 16 * 16; ++i) {
    cmyk.insert(cmyk.end(),
                {static_cast<std::uint8_t>(i), 128, 250, static_cast<std::uint8_t>(255 - i)});
  }
  const Bytes file = encodeJpeg(16, 16, JCS_CMYK, cmyk, 90);
  // Expected values come from the decoded CMYK, not from the input, so JPEG loss cancels out. For
  // example, C 128 with K 255 must give red 128, and with K 0 it must give 0, using integer
  // division.
  const Bytes stored = decodeCmyk(file);
  const ImageHandle image = load(file);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->depth, 24);
  for (std::size_t i = 0; i < 16 * 16; ++i) {
    const std::uint8_t* s = stored.data() + 4 * i;
    // Loaded pixels take 3 bytes each at depth 24; the stored ones take 4.
    const std::uint8_t* p = image->pixels.data() + 3 * i;
    ASSERT_EQ(p[0], s[0] * s[3] / 255) << i;
    ASSERT_EQ(p[1], s[1] * s[3] / 255) << i;
    ASSERT_EQ(p[2], s[2] * s[3] / 255) << i;
  }
}

TEST(LoadJpeg, RefusesDamagedFilesWithoutLeaking) {
  const Bytes good = encodeJpeg(8, 8, JCS_RGB, Bytes(8 * 8 * 3, 77));
  ASSERT_TRUE(load(good));
  EXPECT_FALSE(load(Bytes(good.begin(), good.begin() + 100)));  // cut inside the tables
  // FF D8 is the start-of-image marker and FF D9 the end, with nothing between them.
  EXPECT_FALSE(load(Bytes{0xFF, 0xD8, 0xFF, 0xD9}));            // no frame at all
  // A frame header claiming 32000 x 32000 pixels over a file of a few hundred bytes.
  Bytes lying = good;
  // Finds the first baseline frame marker, FF C0. Its height sits at i+5..i+6 and its width at
  // i+7..i+8, both big-endian, and 0x7D00 is 32000. The bound i + 8 keeps every write inside the
  // buffer.
  for (std::size_t i = 0; i + 8 < lying.size(); ++i) {
    if (lying[i] == 0xFF && lying[i + 1] == 0xC0) {
      lying[i + 5] = 0x7D, lying[i + 6] = 0x00, lying[i + 7] = 0x7D, lying[i + 8] = 0x00;
      break;
    }
  }
  EXPECT_FALSE(load(lying));
}

TEST(LoadImage, ChoosesTheReaderByContentNotName) {
  TempDir dir;
  const Bytes file = encodePng(png(1, 1, PNG_COLOR_TYPE_RGBA, 8, {1, 2, 3, 4}));
  // PNG bytes stored under a .jpg name must still decode as PNG, with the alpha of 4 kept.
  testing::writeFile(dir.file("walk.jpg"), file);
  const ImageHandle image = loadImage(dir.file("walk.jpg"));
  ASSERT_TRUE(image);
  EXPECT_EQ(pixelAt(*image, 0, 0), packRGBA(1, 2, 3, 4));
}

TEST(LoadImage, GivesNullForFilesThatAreNoImageAndNamesTheCause) {
  TempDir dir;
  testing::writeFile(dir.file("empty.png"), {});
  const std::string text = "just some text\n";
  testing::writeFile(dir.file("notes.png"), Bytes(text.begin(), text.end()));
  // Two links that point at each other, so opening either one fails with a loop error.
  std::filesystem::create_symlink(dir.file("loop2.png"), dir.file("loop1.png"));
  std::filesystem::create_symlink(dir.file("loop1.png"), dir.file("loop2.png"));
  // A bitmap whose pixels lie past 1 GiB is refused by its header, before they are read.
  Bytes bitmap(14 + 40, 0);
  // The file is a 14-byte file header plus a 40-byte info header, little-endian. Offset 10 holds
  // where the pixels start, and byte 13 set to 0x40 makes that 0x40000000, which is 1 GiB. Width
  // 10 is at 18, height 7 at 22, one plane at 26 and 24 bits at 28.
  bitmap[0] = 'B';
  bitmap[1] = 'M';
  bitmap[13] = 0x40;  // pixels at 1 GiB, 10 x 7 of 24 bits
  bitmap[14] = 40;
  bitmap[18] = 10;
  bitmap[22] = 7;
  bitmap[26] = 1;
  bitmap[28] = 24;
  testing::writeFile(dir.file("huge.bmp"), bitmap);
  // Extends the file with zeros to one byte past 1 GiB, so its length reaches past the pixel
  // offset.
  std::filesystem::resize_file(dir.file("huge.bmp"), (std::uintmax_t{1} << 30) + 1);
  // A single name of 304 characters, longer than file systems usually allow for one name.
  const std::string tooLong = dir.file(std::string(300, 'n') + ".png");
  const struct {
    std::string path;
    std::string text;
  } cases[] = {
      {dir.file("empty.png"),
       "cannot read " + dir.file("empty.png") + ": not a PNG, JPEG or BMP image, or damaged"},
      {dir.file("notes.png"),
       "cannot read " + dir.file("notes.png") + ": not a PNG, JPEG or BMP image, or damaged"},
      {dir.file("missing.png"),
       "cannot open " + dir.file("missing.png") + ": No such file or directory"},
      {dir.path().string(), "cannot read " + dir.path().string() + ": a folder, not an image file"},
      {dir.file("loop1.png"),
       "cannot open " + dir.file("loop1.png") + ": Too many levels of symbolic links"},
      {tooLong, "cannot open " + tooLong + ": File name too long"},
      {dir.file("huge.bmp"), "cannot read " + dir.file("huge.bmp") +
                                 ": a file of more than 1 GiB, larger than any image it can hold"},
  };
  // Each path must give no image, and loadFailureText must join 'cannot open' or 'cannot read',
  // the path and the cause recorded in problem.
  for (const auto& c : cases) {
    LoadProblem problem;
    EXPECT_FALSE(loadImage(c.path, &problem)) << c.path;
    EXPECT_EQ(loadFailureText(c.path, problem), c.text);
  }
  // A null buffer of length 0 must give a null image.
  EXPECT_FALSE(loadImageFromMemory(nullptr, 0));
  // Signatures alone are not images.
  for (const Bytes& stub :
       {Bytes{'B', 'M'}, Bytes{0xFF, 0xD8}, Bytes{0x89, 'P', 'N', 'G', 13, 10, 26, 10}}) {
    EXPECT_FALSE(load(stub));
  }
}

// The chunk types of a PNG file in order, and the concatenated IDAT data.
struct PngChunks {
  std::vector<std::string> types;
  Bytes imageData;
};

// Walks the chunks from offset 8, past the signature. Each chunk is 4 length bytes, 4 type bytes,
// the data and a 4-byte CRC, 12 + length in all, and the walk stops when fewer than 12 bytes
// remain.
PngChunks chunksOf(const Bytes& file) {
  PngChunks chunks;
  std::size_t at = 8;
  while (at + 12 <= file.size()) {
    const std::uint32_t length =
        (std::uint32_t{file[at]} << 24) | (file[at + 1] << 16) | (file[at + 2] << 8) | file[at + 3];
    const std::string type(file.begin() + at + 4, file.begin() + at + 8);
    chunks.types.push_back(type);
    if (type == "IDAT") {
      chunks.imageData.insert(chunks.imageData.end(), file.begin() + at + 8,
                              file.begin() + at + 8 + length);
    }
    at += 12 + length;
  }
  return chunks;
}

// The buffer is one byte larger than expected, so output of the wrong length shows up as a size
// mismatch or a zlib error. Any zlib error gives an empty result.
Bytes inflateAll(const Bytes& compressed, std::size_t expectedSize) {
  Bytes out(expectedSize + 1);
  uLongf outSize = out.size();
  if (uncompress(out.data(), &outSize, compressed.data(), compressed.size()) != Z_OK) return {};
  out.resize(outSize);
  return out;
}

TEST(SavePng, WritesRgbaWithFilterNoneLevel9AndOnlyCriticalChunks) {
  TempDir dir;
  // A single pixel 10,20,30,40 at depth 32. Its raw data is a filter byte 0 followed by the four
  // samples, 5 bytes.
  const ImageHandle image = testing::makeImage(1, 1, 32, packRGBA(10, 20, 30, 40));
  ASSERT_TRUE(savePng(image.get(), dir.file("one.png")));
  const Bytes file = readByteVector(dir.file("one.png"));
  ASSERT_GT(file.size(), 33u);
  // IHDR data starts at 16 with width and height, then bit depth at 24, colour type at 25 and
  // interlace method at 28.
  EXPECT_EQ(file[25], 6);  // colour type RGBA
  EXPECT_EQ(file[24], 8);  // bit depth
  EXPECT_EQ(file[28], 0);  // no interlace
  const PngChunks chunks = chunksOf(file);
  EXPECT_EQ(chunks.types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  ASSERT_GE(chunks.imageData.size(), 2u);
  // The zlib header of a 32 KiB window at maximum compression, however little data there is.
  EXPECT_EQ(chunks.imageData[0], 0x78);
  EXPECT_EQ(chunks.imageData[1], 0xDA);
  EXPECT_EQ(inflateAll(chunks.imageData, 5), (Bytes{0, 10, 20, 30, 40}));
}

TEST(SavePng, EveryRowIsFilteredNoneAtLevel9AndReadsBackExactly) {
  TempDir dir;
  // A gradient, which any other filter would compress better, so libpng would pick one; large
  // enough for the full 32 KiB zlib window, whose level-9 header is 78 DA.
  ImageHandle image = testing::makeImage(137, 123, 32, 0);
  for (std::size_t i = 0; i < image->pixels.size(); ++i) {
    image->pixels[i] = static_cast<std::uint8_t>(i % 251);
  }
  ASSERT_TRUE(savePng(image.get(), dir.file("gradient.png")));
  const Bytes file = readByteVector(dir.file("gradient.png"));
  const Bytes imageData = chunksOf(file).imageData;
  ASSERT_GE(imageData.size(), 2u);
  EXPECT_EQ(imageData[0], 0x78);
  EXPECT_EQ(imageData[1], 0xDA);
  // Each row is one filter-type byte plus 137 RGBA pixels, 549 bytes, so 123 rows inflate to
  // 67,527 bytes.
  const std::size_t rowBytes = 1 + 137 * 4;
  const Bytes raw = inflateAll(imageData, rowBytes * 123);
  ASSERT_EQ(raw.size(), rowBytes * 123);
  // Filter type 0 is None.
  for (int y = 0; y < 123; ++y)
    EXPECT_EQ(raw[rowBytes * y], 0) << "row " << y;
  // The 32-bit round trip through a PNG must return the exact bytes.
  const ImageHandle back = loadImage(dir.file("gradient.png"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pixels, image->pixels);
}

TEST(SavePng, WritesA24BitImageAsOpaqueRgba) {
  TempDir dir;
  // Depth 24 has no alpha, so the written RGBA gets 255 and reads back at depth 32.
  const ImageHandle image = testing::makeImage(2, 1, 24, packRGB(9, 8, 7));
  ASSERT_TRUE(savePng(image.get(), dir.file("rgb.png")));
  const ImageHandle back = loadImage(dir.file("rgb.png"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->depth, 32);
  EXPECT_EQ(pixelsOf(*back), (std::vector<Colour>{packRGBA(9, 8, 7, 255), packRGBA(9, 8, 7, 255)}));
}

TEST(SavePng, WritesNothingForAnImageWithoutPicture) {
  TempDir dir;
  ImageHandle image = testing::makeImage(4, 4, 32, 0);
  // The pixels are emptied while the size stays 4 x 4. Both this image and a null one fail, and
  // the empty directory shows that no file, temporary or final, was made.
  image->pixels.clear();
  EXPECT_FALSE(savePng(image.get(), dir.file("none.png")));
  EXPECT_FALSE(savePng(nullptr, dir.file("none.png")));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(SavePng, ReplacesAnExistingFile) {
  TempDir dir;
  testing::writeFile(dir.file("sheet.png"), Bytes(5000, 'x'));
  // Mode rw-r-----; after the save, the directory must still hold one entry, so no temporary file
  // remains.
  const auto mode = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                    std::filesystem::perms::group_read;
  std::filesystem::permissions(dir.file("sheet.png"), mode);
  const ImageHandle image = testing::makeImage(3, 3, 32, packRGBA(1, 2, 3, 4));
  ASSERT_TRUE(savePng(image.get(), dir.file("sheet.png")));
  // The new file takes the place of the old one, keeping its permissions.
  EXPECT_EQ(std::filesystem::status(dir.file("sheet.png")).permissions(), mode);
  const ImageHandle back = loadImage(dir.file("sheet.png"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pixels, image->pixels);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(SavePng, FailedWritesLeaveNothingBehind) {
  TempDir dir;
  const ImageHandle image = testing::makeImage(2, 2, 32, packRGBA(1, 2, 3, 4));
  // Saving into a missing directory must fail without creating it.
  EXPECT_FALSE(savePng(image.get(), dir.file("missing/sheet.png")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));

  // A directory that already holds the name must stay an empty directory and the only other entry.
  std::filesystem::create_directory(dir.file("taken.png"));
  EXPECT_FALSE(savePng(image.get(), dir.file("taken.png")));
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("taken.png")));
  EXPECT_TRUE(std::filesystem::is_empty(dir.file("taken.png")));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(SavePng, AWriteThatFailsMidwayKeepsTheOldFile) {
  TempDir dir;
  const Bytes old(300, 'o');
  testing::writeFile(dir.file("sheet.png"), old);
  // Noise does not compress, so the file would be far larger than the limit.
  ImageHandle image = testing::makeImage(64, 64, 32, 0);
  // A linear congruential generator, taking the top byte of each state, fills 64 x 64 x 4 = 16,384
  // bytes of noise, four times the 4096-byte limit.
  std::uint32_t state = 12345;
  for (std::uint8_t& byte : image->pixels) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<std::uint8_t>(state >> 24);
  }
  {
    // The limit lives only in this block, so the checks and the later save run without it.
    testing::FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.active());
    EXPECT_FALSE(savePng(image.get(), dir.file("sheet.png")));
  }
  // The 300-byte old file must be intact and alone, with no partial or temporary file beside it.
  EXPECT_EQ(readByteVector(dir.file("sheet.png")), old);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

  // An image whose pixel memory does not match its size is refused before anything is written.
  image->pixels.resize(7);
  // Leaves 7 bytes, against the 16,384 that 64 x 64 at depth 32 needs.
  EXPECT_FALSE(savePng(image.get(), dir.file("sheet.png")));
  EXPECT_EQ(readByteVector(dir.file("sheet.png")), old);
}

}  // namespace
}  // namespace tessaly
