/*
 * Tests exportSheet, which composes the frames (and the shadow when it is on) into one sheet,
 * optionally crops or resizes it, and writes it as PNG. The helpers read the written file back
 * with libpng's simplified API and list its chunk types. They also compute an independent
 * Mitchell-Netravali resize, which the exported pixels must match exactly. Each test sets fields
 * of the fixture's document, then calls exportAs or exported: these queue one save-requester
 * answer, run the command and decode the result.
 */
#include "app/commands/export_command.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ids.h"
#include "sheet/compose_sheet.h"
#include "support/sheet_fixture.h"

namespace tessaly::testing {
namespace {

// Packed value 0: every channel, alpha included, is zero.
constexpr Colour kTransparent = 0;

// An RGBA picture as decoded from a written file.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  Colour at(int x, int y) const {
    const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    return packRGBA(p[0], p[1], p[2], p[3]);
  }
};

// The format is set to RGBA after begin_read and before PNG_IMAGE_SIZE, so the buffer holds 4
// bytes per pixel in packed rows (stride 0). A missing or undecodable file gives nullopt.
std::optional<Picture> readPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGBA;
  Picture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  picture.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
    return std::nullopt;
  }
  return picture;
}

// The walk skips the 8-byte signature. Each chunk is a 4-byte big-endian length, a 4-byte type,
// its data and a 4-byte CRC, hence the step of 12 + length. Repeats in a row are collapsed, so
// several IDAT chunks are listed as one.
std::vector<std::string> chunkTypes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
  std::vector<std::string> types;
  for (std::size_t at = 8; at + 8 <= bytes.size();) {
    const std::size_t length = (std::size_t{bytes[at]} << 24) | (std::size_t{bytes[at + 1]} << 16) |
                               (std::size_t{bytes[at + 2]} << 8) | bytes[at + 3];
    std::string type(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                     bytes.begin() + static_cast<std::ptrdiff_t>(at + 8));
    if (types.empty() || types.back() != type) types.push_back(type);
    at += 12 + length;
  }
  return types;
}

// Mitchell-Netravali (B = C = 1/3) resampling in double precision, written out independently of
// the program's resampler: one pass maps the samples of every row (or column) from n to m.
double mitchell(double x) {
  const double b = 1.0 / 3.0, c = 1.0 / 3.0;
  x = std::fabs(x);
  // Inside |x| < 1 the first cubic applies, between 1 and 2 the second, and the kernel is 0 from 2
  // on.
  if (x < 1)
    return ((12 - 9 * b - 6 * c) * x * x * x + (-18 + 12 * b + 6 * c) * x * x + (6 - 2 * b)) / 6;
  if (x < 2) {
    return ((-b - 6 * c) * x * x * x + (6 * b + 30 * c) * x * x + (-12 * b - 48 * c) * x +
            (8 * b + 24 * c)) /
           6;
  }
  return 0;
}

// sample(k, j) reads channel value j of line k; returns the m resampled values of each line.
std::vector<std::vector<std::uint8_t>> resampleLines(
    int lines, int n, int m, const std::function<std::uint8_t(int, int)>& sample) {
  // When narrowing, e is the scale and the kernel stretches by 1/e. For 256 to 128: scale 0.5, e
  // 0.5, support 4 and taps 9. When enlarging, e stays 1 and the support is 2.
  const double scale = double(m) / n, e = std::min(scale, 1.0), support = 2 / e;
  const int taps = 2 * int(std::ceil(support)) + 1;
  std::vector<std::vector<std::uint8_t>> out(
      static_cast<std::size_t>(lines), std::vector<std::uint8_t>(static_cast<std::size_t>(m)));
  for (int i = 0; i < m; ++i) {
    // The centre of output sample i, mapped to source coordinates: i = 0 at scale 0.5 gives 0.5 /
    // 0.5 - 0.5 = 0.5.
    const double centre = (i + 0.5) / scale - 0.5;
    int first = std::max(0, int(std::floor(centre - support)));
    const int last = std::min(n - 1, int(std::ceil(centre + support)));
    // Rounding both ends outward can give one sample more than taps; the first one is dropped so
    // the window keeps at most taps samples.
    if (last - first + 1 > taps) ++first;
    std::vector<double> weights;
    double sum = 0;
    for (int j = first; j <= last; ++j) {
      // Multiplying by e makes the stretched kernel sum to about 1. The renormalising below
      // restores exactly 1 where the window is cut at an edge of the line.
      weights.push_back(mitchell((centre - j) * e) * e);
      sum += weights.back();
    }
    if (sum > 0 && sum != 1) {
      for (double& w : weights)
        w /= sum;
    }
    for (int k = 0; k < lines; ++k) {
      double value = 0;
      for (int j = first; j <= last; ++j)
        value += weights[std::size_t(j - first)] * sample(k, j);
      // Rounds half up, then clamps, since Mitchell's negative lobes can overshoot 0 to 255.
      out[std::size_t(k)][std::size_t(i)] = std::uint8_t(std::clamp(int(value + 0.5), 0, 255));
    }
  }
  return out;
}

// Scales a 32-bit image horizontally first, then vertically, as a 2:1 narrowing must.
Picture mitchellHorizontalFirst(const Image& source, int width, int height) {
  const int w = source.width, h = source.height;
  std::vector<std::uint8_t> in(source.pixels);
  for (std::size_t p = 0; p < in.size(); p += 4) {
    // Fully transparent pixels take white colour before filtering, so white enters the edge
    // colours around the frame.
    if (in[p + 3] == 0) in[p] = in[p + 1] = in[p + 2] = 255;
  }
  // Holds width x h samples after the horizontal pass; the vertical pass then reads columns out of
  // it.
  std::vector<std::uint8_t> middle(std::size_t(width) * h * 4);
  Picture result{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
  // Each channel, alpha included, is filtered on its own, with no premultiplying.
  for (int ch = 0; ch < 4; ++ch) {
    const auto rows = resampleLines(
        h, w, width, [&](int y, int x) { return in[(std::size_t(y) * w + x) * 4 + ch]; });
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < width; ++x)
        middle[(std::size_t(y) * width + x) * 4 + ch] = rows[y][x];
    }
    const auto columns = resampleLines(width, h, height, [&](int x, int y) {
      return middle[(std::size_t(y) * width + x) * 4 + ch];
    });
    for (int x = 0; x < width; ++x) {
      for (int y = 0; y < height; ++y) {
        result.rgba[(std::size_t(y) * width + x) * 4 + ch] = columns[x][y];
      }
    }
  }
  return result;
}

class ExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.sheetWidth = 64;
    doc.sheetHeight = 32;
  }

  // Runs the command with the given answer to the save requester.
  void exportAs(const std::string& name) {
    t.ui.saveAnswers.push_back(name);
    exportSheet(t.program);
  }
  std::optional<Picture> exported(const std::string& name = "sheet.png") {
    exportAs(dir.file(name));
    return readPng(dir.file(name));
  }

  TestProgram t;
  Document& doc = t.doc;
  TempDir dir;
};

TEST_F(ExportTest, WithoutFramesTheSheetIsTransparentAndHasOnlyTheThreeChunks) {
  const auto picture = exported();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 64);
  EXPECT_EQ(picture->height, 32);
  // Every byte is zero: colour as well as alpha.
  EXPECT_TRUE(std::all_of(picture->rgba.begin(), picture->rgba.end(),
                          [](std::uint8_t byte) { return byte == 0; }));
  EXPECT_EQ(chunkTypes(dir.file("sheet.png")), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  ASSERT_EQ(t.ui.requests.size(), 1u);
  EXPECT_EQ(t.ui.requests[0].kind, "save");
  EXPECT_EQ(t.ui.requests[0].title, "Export spritesheet");
  EXPECT_EQ(t.ui.requests[0].patternOrPrompt, "PNG Files (*.png)|*.png");
  // The busy cursor is raised for composing and writing, then lowered.
  EXPECT_EQ(t.ui.busyCalls, (std::vector<bool>{true, false}));
  EXPECT_TRUE(t.ui.messages.empty());
}

TEST_F(ExportTest, FramesKeepTheirPixelsOverTheTransparentSheet) {
  ImageHandle frame = makeImage(3, 1, 32, 0);
  setPixelAt(*frame, 0, 0, packRGBA(200, 100, 50, 128));
  setPixelAt(*frame, 1, 0, packRGBA(10, 20, 30, 255));
  setPixelAt(*frame, 2, 0, packRGBA(77, 88, 99, 0));
  addFrame(doc, std::move(frame), 4, 2);
  struct Case {
    int sheetAlpha;
    Colour expected[3];
  };
  // sheetAlpha scales each pixel's alpha: 128 * 128 / 255 rounds to 64, and 255 * 128 / 255 is
  // 128. A pixel of alpha 0 comes out fully zero, its colour dropped.
  const Case cases[] = {
      {255, {packRGBA(200, 100, 50, 128), packRGBA(10, 20, 30, 255), kTransparent}},
      {128, {packRGBA(200, 100, 50, 64), packRGBA(10, 20, 30, 128), kTransparent}},
  };
  for (const Case& c : cases) {
    doc.sheetAlpha = static_cast<std::uint8_t>(c.sheetAlpha);
    const auto picture = exported();
    ASSERT_TRUE(picture);
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(picture->at(4 + x, 2), c.expected[x]) << x;
    EXPECT_EQ(picture->at(3, 2), kTransparent);
  }
}

TEST_F(ExportTest, ShadowUnderAHalfTransparentFrameBlendsToAnOpaquePixel) {
  ImageHandle frame = makeImage(4, 4, 32, packRGBA(200, 100, 50, 128));
  addFrame(doc, std::move(frame), 8, 8);
  setShadowSource(doc, 4, 4, packRGBA(0, 0, 255, 255));
  doc.shadowOn = 1;
  doc.shadowX = 2;  // the 4 x 4 shadow lies on the frame exactly
  doc.shadowY = 2;
  const auto picture = exported();
  ASSERT_TRUE(picture);
  // The half-transparent frame over opaque blue: red 200 * 128/255 ≈ 100, green 100 * 128/255 ≈
  // 50, blue 50 * 128/255 + 255 * 127/255 ≈ 25 + 127 = 152, with alpha 255.
  EXPECT_EQ(picture->at(8, 8), packRGBA(100, 50, 152, 255));
  EXPECT_EQ(picture->at(11, 11), packRGBA(100, 50, 152, 255));
  // The frame covers x 8 to 11, so x 12 lies outside both the frame and the shadow.
  EXPECT_EQ(picture->at(12, 11), kTransparent);
}

TEST_F(ExportTest, PartsOutsideTheSheetAreCutOff) {
  ImageHandle frame = makeImage(4, 1, 32, 0);
  for (int x = 0; x < 4; ++x)
    setPixelAt(*frame, x, 0, packRGBA(10u * x, 0, 0, 255));
  addFrame(doc, std::move(frame), 0, 0);
  // The shift moves the frame two pixels left: its pixels 2 and 3 land on sheet x 0 and 1, and
  // pixels 0 and 1 fall off the sheet.
  doc.sheetX = -2;
  const auto picture = exported();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->at(0, 0), packRGBA(20, 0, 0, 255));
  EXPECT_EQ(picture->at(1, 0), packRGBA(30, 0, 0, 255));
  EXPECT_EQ(picture->at(2, 0), kTransparent);
  EXPECT_EQ(picture->at(63, 0), kTransparent);
}

// A 128 x 128 sheet whose pixel (x, y) is (x, y, 7, 255).
ImageHandle gradient(int width, int height) {
  ImageHandle image = makeImage(width, height, 32, 0);
  for (int y = 0; y < height; ++y) {
    // Masking with 255 keeps each channel in range for sides over 256.
    for (int x = 0; x < width; ++x) {
      setPixelAt(*image, x, y, packRGBA(std::uint32_t(x) & 255u, std::uint32_t(y) & 255u, 7, 255));
    }
  }
  return image;
}

TEST_F(ExportTest, CropKeepsTheRectangleAndFillsWhatLiesPastTheSheet) {
  doc.sheetWidth = 128;
  doc.sheetHeight = 128;
  addFrame(doc, gradient(128, 128));
  doc.exportMode = ExportMode::Crop;
  doc.exportW = 64;
  doc.exportH = 64;

  auto picture = exported();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 64);
  EXPECT_EQ(picture->height, 64);
  // The first crop starts at the sheet's origin, so picture and sheet pixels coincide.
  EXPECT_EQ(picture->at(0, 0), packRGBA(0, 0, 7, 255));
  EXPECT_EQ(picture->at(63, 63), packRGBA(63, 63, 7, 255));

  doc.exportX = 100;
  doc.exportY = 90;
  picture = exported();
  ASSERT_TRUE(picture);
  // At the crop origin (100, 90), picture (27, 37) is sheet (127, 127), the last sheet pixel.
  // Picture x 28 or y 38 falls past the sheet and is filled transparent.
  EXPECT_EQ(picture->at(27, 37), packRGBA(127, 127, 7, 255));
  EXPECT_EQ(picture->at(28, 0), kTransparent);
  EXPECT_EQ(picture->at(0, 38), kTransparent);
}

TEST_F(ExportTest, ResizeUsesTheMitchellFilterHorizontalPassFirst) {
  doc.sheetWidth = 256;
  doc.sheetHeight = 128;
  // This is a 200 x 100 frame on a 256 x 128 sheet, so the horizontal pass narrows 2:1 while the
  // vertical pass keeps 128.
  addFrame(doc, gradient(200, 100), 10, 20);  // a transparent border: white enters the edges
  doc.exportMode = ExportMode::Resize;
  doc.exportW = 128;
  doc.exportH = 128;
  // The reference starts from the same composed sheet the export uses, so only the resampling is
  // compared.
  const ImageHandle sheet = composeSheet(doc);
  ASSERT_TRUE(sheet);
  const Picture expected = mitchellHorizontalFirst(*sheet, 128, 128);

  const auto picture = exported();
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->width, 128);
  ASSERT_EQ(picture->height, 128);
  int differing = 0;
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      // Every difference is counted, but only the first three are reported, to keep the output
      // short.
      if (picture->at(x, y) != expected.at(x, y) && ++differing <= 3) {
        ADD_FAILURE() << "(" << x << ", " << y << "): " << std::hex << picture->at(x, y)
                      << " expected " << expected.at(x, y);
      }
    }
  }
}

TEST_F(ExportTest, ZeroExportWidthFailsTheCropOrTheResize) {
  doc.exportW = 0;

  doc.exportMode = ExportMode::Crop;
  auto picture = exported("crop.png");
  ASSERT_TRUE(picture);  // the full sheet instead
  EXPECT_EQ(picture->width, 64);
  EXPECT_EQ(picture->height, 32);

  doc.exportMode = ExportMode::Resize;
  exportAs(dir.file("resize.png"));
  // Unlike the crop, a failed resize writes nothing.
  EXPECT_FALSE(std::filesystem::exists(dir.file("resize.png")));

  EXPECT_EQ(t.ui.messages, (std::vector<Message>{{"Error", "unable to crop the image"},
                                                 {"Error", "Unable to resize image"}}));
  // The busy cursor is lifted while each message shows.
  EXPECT_EQ(t.ui.busyCalls,
            (std::vector<bool>{true, false, true, false, true, false, true, false}));
}

TEST_F(ExportTest, PngIsAppendedUnlessTheExtensionIsExactlyPng) {
  // The extension test is case-sensitive, so "sheet.PNG" gains a second extension.
  const std::pair<std::string, std::string> names[] = {
      {"sheet", "sheet.png"}, {"sheet.PNG", "sheet.PNG.png"}, {"other.png", "other.png"}};
  for (const auto& [chosen, written] : names) {
    exportAs(dir.file(chosen));
    EXPECT_TRUE(readPng(dir.file(written))) << chosen;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.file("sheet.PNG")));
}

TEST_F(ExportTest, NothingHappensWhenCancelledOrTheSheetCannotBeMade) {
  // No save answer is queued.
  exportSheet(t.program);  // the requester answers "": cancelled
  EXPECT_TRUE(t.ui.busyCalls.empty());

  // A zero-width sheet cannot be composed: no file and no message, though the busy cursor still
  // goes up and down.
  doc.sheetWidth = 0;
  exportAs(dir.file("empty.png"));
  EXPECT_FALSE(std::filesystem::exists(dir.file("empty.png")));
  EXPECT_TRUE(t.ui.messages.empty());
  EXPECT_EQ(t.ui.busyCalls, (std::vector<bool>{true, false}));
}

TEST_F(ExportTest, AFailedWriteIsReported) {
  // The folder does not exist, so the write fails and the message carries the system's error text.
  const std::string path = dir.file("missing/sheet.png");
  exportAs(path);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(t.ui.messages, (std::vector<Message>{{"Error", "Unable to write the file (" + path +
                                                               "): No such file or directory"}}));
  EXPECT_EQ(t.ui.busyCalls, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace tessaly::testing
