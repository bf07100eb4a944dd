// Atlas pages as PNG: adaptive row filters, indexed pages of few colours, and Pillow reading
// back exactly the pixels written.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "files/png_filters.h"
#include "files/png_palette.h"
#include "files/png_writer.h"
#include "support/test_support.h"

namespace tessaly::testing {
namespace {

// The bytes writePngPage gives for image on `workers` threads.
std::string pageBytes(const Image& image, PngPageOptions options, int workers = 2) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* stream = open_memstream(&buffer, &size);
  EXPECT_NE(stream, nullptr);
  if (stream == nullptr) return {};
  EXPECT_TRUE(writePngPage(image, options, stream, workers));
  std::fclose(stream);
  std::string bytes(buffer, size);
  std::free(buffer);
  return bytes;
}

// The chunks of a PNG file in order, as type and data.
std::vector<std::pair<std::string, std::string>> chunksOf(const std::string& png) {
  std::vector<std::pair<std::string, std::string>> chunks;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const auto byte = [&](std::size_t i) { return std::size_t(std::uint8_t(png[at + i])); };
    const std::size_t length = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
    chunks.emplace_back(png.substr(at + 4, 4), png.substr(at + 8, length));
    at += 12 + length;
  }
  return chunks;
}

std::string chunkData(const std::string& png, const std::string& type) {
  for (const auto& [name, data] : chunksOf(png)) {
    if (name == type) return data;
  }
  return "(none)";
}

int colourType(const std::string& png) {
  return std::uint8_t(chunkData(png, "IHDR")[9]);
}
int bitDepth(const std::string& png) {
  return std::uint8_t(chunkData(png, "IHDR")[8]);
}

bool pillowPresent() {
  return std::system("/usr/bin/python3 -c 'import PIL' >/dev/null 2>&1") == 0;
}

// "WIDTH HEIGHT HEX" of what Pillow decodes of the PNG bytes, as RGBA.
std::string decodedByPillow(const std::string& png) {
  TempDir dir;
  writeBytes(dir.file("page.png"), png);
  const std::string command = "/usr/bin/python3 " TESSALY_SOURCE_DIR
                              "/tests/files/decode_png.py '" +
                              dir.file("page.png") + "'";
  std::string text = commandOutput(command);
  while (!text.empty() && text.back() == '\n')
    text.pop_back();
  return text;
}

// "WIDTH HEIGHT HEX" of a 32-bit image's own pixels.
std::string pixelText(const Image& image) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text = std::to_string(image.width) + " " + std::to_string(image.height) + " ";
  for (const std::uint8_t byte : image.pixels) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

// Noise, runs, gradients and translucency, so that every filter has rows to win.
ImageHandle variedImage(int width, int height) {
  ImageHandle image = makeImage(width, height, 32, 0);
  std::uint32_t state = 2024;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      state = state * 1103515245u + 12345u;
      const std::uint32_t noise = state >> 24;
      const int band = (y / 16) % 4;
      const Colour colour = band == 0   ? packRGBA(noise, noise / 2, 255 - noise, 255)
                            : band == 1 ? packRGBA(x & 255, y & 255, (x + y) & 255, 128 + (x & 63))
                            : band == 2 ? packRGBA(x / 8 % 3 * 80, 10, 20, 255)
                                        : packRGBA(x * y & 255, (x ^ y) & 255, 7, x % 5 * 60);
      setPixelAt(*image, x, y, colour);
    }
  }
  return image;
}

// A width x height image of `colours` distinct colours; every fifth colour translucent (none of
// 2 or 3), and
// colours 2k and 2k + 1 the same RGB when `alphaPairs` (distinct by alpha alone).
ImageHandle imageOfColours(int width, int height, int colours, bool alphaPairs = false) {
  ImageHandle image = makeImage(width, height, 32, 0);
  for (int i = 0; i < width * height; ++i) {
    const int c = (i * 7) % colours;
    const int rgb = alphaPairs ? c / 2 : c;
    const std::uint32_t alpha =
        alphaPairs ? (c % 2 ? 255 : 90) : (c % 5 == 4 ? std::uint32_t(c) : 255);
    setPixelAt(*image, i % width, i / width,
               packRGBA(std::uint32_t(rgb * 37 % 256), std::uint32_t(rgb / 7), 200, alpha));
  }
  return image;
}

TEST(PngFilters, EachRowGetsTheFilterOfLeastSignedSum) {
  const struct {
    const char* what;
    std::vector<std::uint8_t> prior;
    std::vector<std::uint8_t> row;
    PngFilter want;
  } cases[] = {
      {"small signed bytes as they are", {128, 128, 128, 128}, {1, 255, 1, 255}, PngFilter::None},
      {"a ramp", {200, 0, 200, 0}, {10, 20, 30, 40}, PngFilter::Sub},
      {"the row above again (Paeth ties, the lower type wins)",
       {100, 7, 250, 31},
       {100, 7, 250, 31},
       PngFilter::Up},
      {"halfway between left and above",
       {200, 200, 200, 200},
       {100, 150, 175, 187},
       PngFilter::Average},
      {"stripes from above, then flat",
       {10, 90, 10, 90, 0, 0, 0, 0},
       {10, 90, 10, 90, 60, 60, 60, 60},
       PngFilter::Paeth},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(chooseFilter(c.row.data(), c.prior.data(), c.row.size(), 1), c.want) << c.what;
  }
  // The first row is filtered against zeros: Up is None there, and the tie goes to None.
  const std::vector<std::uint8_t> first = {5, 250, 5, 250};
  EXPECT_EQ(chooseFilter(first.data(), nullptr, first.size(), 1), PngFilter::None);
}

// The row filtered with filter as PNG defines it, byte by byte, for comparison.
std::vector<std::uint8_t> plainFiltered(int filter, const std::uint8_t* row,
                                        const std::uint8_t* prior, std::size_t length,
                                        std::size_t bpp) {
  std::vector<std::uint8_t> out(length);
  for (std::size_t i = 0; i < length; ++i) {
    const int a = i >= bpp ? row[i - bpp] : 0;
    const int b = prior[i];
    const int c = i >= bpp ? prior[i - bpp] : 0;
    const int p = a + b - c;
    const int paeth = std::abs(p - a) <= std::abs(p - b) && std::abs(p - a) <= std::abs(p - c)
                          ? a
                          : (std::abs(p - b) <= std::abs(p - c) ? b : c);
    const int predicted[5] = {0, a, b, (a + b) / 2, paeth};
    out[i] = std::uint8_t(row[i] - predicted[filter]);
  }
  return out;
}

// The filter of least sum of |signed byte|, ties to the lower type, worked out plainly.
int plainChoice(const std::uint8_t* row, const std::uint8_t* prior, std::size_t length,
                std::size_t bpp) {
  int best = 0;
  std::uint64_t bestSum = ~std::uint64_t{0};
  for (int filter = 0; filter < 5; ++filter) {
    std::uint64_t sum = 0;
    for (const std::uint8_t byte : plainFiltered(filter, row, prior, length, bpp))
      sum += std::uint64_t(std::abs(int(std::int8_t(byte))));
    if (sum < bestSum) {
      best = filter;
      bestSum = sum;
    }
  }
  return best;
}

TEST(PngFilters, ChoiceAndFilteredBytesMatchThePlainFormulaOnAnyRow) {
  // Rows of many lengths (below one pixel, partial runs of bytes, long enough for the sums of
  // many thousands of bytes) and contents where each filter has rows to win, and rows of 128s
  // whose sums are as large as they can be.
  std::uint32_t state = 77;
  const auto noise = [&state] {
    state = state * 1103515245u + 12345u;
    return std::uint8_t(state >> 24);
  };
  const std::function<std::uint8_t(std::size_t, std::size_t)> contents[] = {
      [&](std::size_t, std::size_t) { return noise(); },
      [](std::size_t y, std::size_t x) { return std::uint8_t(x * 3 + y * 5); },
      [](std::size_t y, std::size_t x) { return std::uint8_t(x % 7 * 40 + y % 3); },
      [](std::size_t y, std::size_t x) {
        return std::uint8_t(y % 2 ? 128 : (x % 4 == 3 ? 0 : 128));
      },
      [&](std::size_t y, std::size_t x) { return std::uint8_t((x / 9 + y) % 2 ? noise() : 128); },
  };
  for (const std::size_t bpp : {std::size_t{1}, std::size_t{4}}) {
    for (const std::size_t length : {1, 3, 4, 5, 36, 37, 100, 8195, 70004}) {
      for (std::size_t kind = 0; kind < std::size(contents); ++kind) {
        constexpr std::size_t kHeight = 4;
        std::vector<std::uint8_t> pixels(length * kHeight);
        for (std::size_t i = 0; i < pixels.size(); ++i)
          pixels[i] = contents[kind](i / length, i % length);
        const std::vector<std::uint8_t> zeros(length, 0);
        std::vector<std::uint8_t> want;
        for (std::size_t y = 0; y < kHeight; ++y) {
          const std::uint8_t* row = pixels.data() + y * length;
          const std::uint8_t* prior = y > 0 ? row - length : zeros.data();
          const int filter = plainChoice(row, prior, length, bpp);
          EXPECT_EQ(int(chooseFilter(row, y > 0 ? prior : nullptr, length, bpp)), filter)
              << "bpp " << bpp << " length " << length << " contents " << kind << " row " << y;
          want.push_back(std::uint8_t(filter));
          const std::vector<std::uint8_t> filtered = plainFiltered(filter, row, prior, length, bpp);
          want.insert(want.end(), filtered.begin(), filtered.end());
        }
        EXPECT_EQ(filteredRows(pixels.data(), length, length, kHeight, bpp, true, 2), want)
            << "bpp " << bpp << " length " << length << " contents " << kind;
      }
    }
  }
}

TEST(PngPage, FilteredRgbaPagesAreTheSameBytesOnAnyThreadsAndPillowReadsThePixels) {
  // About 840 KB of image data: four compression blocks.
  const ImageHandle image = variedImage(700, 300);
  const PngPageOptions options{6, PngForm::Auto};
  const std::string one = pageBytes(*image, options, 1);
  EXPECT_EQ(pageBytes(*image, options, 2), one);
  EXPECT_EQ(pageBytes(*image, options, 8), one);
  EXPECT_EQ(colourType(one), 6);
  EXPECT_LT(one.size(), pageBytes(*image, {0, PngForm::Auto}).size());
  if (!pillowPresent()) GTEST_SKIP() << "/usr/bin/python3 with PIL is needed to read the files";
  for (const int level : {0, 1, 6, 9}) {
    EXPECT_EQ(decodedByPillow(pageBytes(*image, {level, PngForm::Rgba})), pixelText(*image))
        << "level " << level;
  }
}

TEST(PngPalette, TranslucentColoursComeFirstThenOrderOfFirstAppearance) {
  const Colour red = packRGBA(255, 0, 0, 255);
  const Colour glass = packRGBA(0, 0, 255, 100);
  const Colour green = packRGBA(0, 255, 0, 255);
  const Colour clear = packRGBA(0, 0, 0, 0);
  ImageHandle image = makeImage(5, 1, 32, 0);
  const Colour row[] = {red, glass, green, clear, red};
  for (int x = 0; x < 5; ++x)
    setPixelAt(*image, x, 0, row[x]);
  const auto indexed = indexedImage(*image);
  ASSERT_TRUE(indexed);
  using Entry = std::array<std::uint8_t, 4>;
  EXPECT_EQ(
      indexed->palette,
      (std::vector<Entry>{{0, 0, 255, 100}, {0, 0, 0, 0}, {255, 0, 0, 255}, {0, 255, 0, 255}}));
  EXPECT_EQ(indexed->translucent, 2u);
  EXPECT_EQ(indexed->indices, (std::vector<std::uint8_t>{2, 0, 3, 1, 2}));
}

TEST(PngPage, AtMost256ColoursGiveAnIndexedPageThatPillowReadsExactly) {
  const struct {
    int colours;
    bool alphaPairs;
    PngForm form;
    int type;   // 3 indexed, 6 RGBA
    int depth;  // bits a pixel index (or RGBA channel)
  } cases[] = {
      {2, false, PngForm::Auto, 3, 1},   {3, false, PngForm::Auto, 3, 2},
      {16, false, PngForm::Auto, 3, 4},  {17, false, PngForm::Auto, 3, 8},
      {256, false, PngForm::Auto, 3, 8}, {257, false, PngForm::Auto, 6, 8},
      {256, true, PngForm::Auto, 3, 8},  {258, true, PngForm::Auto, 6, 8},
      {2, false, PngForm::Rgba, 6, 8},
  };
  const bool pillow = pillowPresent();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.colours) + (c.alphaPairs ? " by alpha pairs" : "") +
                 (c.form == PngForm::Rgba ? " forced RGBA" : ""));
    // An odd width: the last byte of a packed row is partly used.
    const ImageHandle image = imageOfColours(37, 29, c.colours, c.alphaPairs);
    const std::string png = pageBytes(*image, {9, c.form});
    EXPECT_EQ(colourType(png), c.type);
    EXPECT_EQ(bitDepth(png), c.depth);
    if (c.type == 3) {
      const auto indexed = indexedImage(*image);
      ASSERT_TRUE(indexed);
      EXPECT_EQ(chunkData(png, "PLTE").size(), 3u * std::size_t(c.colours));
      // tRNS ends at the last translucent entry, and is left out when there is none.
      const std::string alphas = chunkData(png, "tRNS");
      if (indexed->translucent == 0) {
        EXPECT_EQ(alphas, "(none)");
      } else {
        EXPECT_EQ(alphas.size(), indexed->translucent);
      }
    }
    if (pillow) {
      EXPECT_EQ(decodedByPillow(png), pixelText(*image));
    }
  }
  if (!pillow) GTEST_SKIP() << "/usr/bin/python3 with PIL is needed to read the files";
}

}  // namespace
}  // namespace tessaly::testing
