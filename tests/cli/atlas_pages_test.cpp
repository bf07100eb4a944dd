// The encoding of atlas pages: WebP pages (lossless and lossy, read back by Pillow), premultiplied
// alpha and alpha bleeding, as pack and export write them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli_test_files.h"

namespace tessaly::testing {
namespace {

// Runs python3 with an import of PIL and output discarded; only a zero exit status counts as
// present. Tests that read WebP pages skip, or leave out the WebP case, when this is false.
bool pillowPresent() {
  return std::system("/usr/bin/python3 -c 'import PIL' >/dev/null 2>&1") == 0;
}

// The picture at path as Pillow decodes it; null when it cannot.
ImageHandle decodeWithPillow(const std::string& path) {
  // The helper script gets the page path inside single quotes and prints what Pillow decoded on
  // its standard output.
  const std::string command =
      "/usr/bin/python3 " TESSALY_SOURCE_DIR "/tests/cli/decode_page.py '" + path + "'";
  std::string text = commandOutput(command);
  std::istringstream in(text);
  int width = 0;
  int height = 0;
  std::string mode;
  std::string hex;
  // The output is expected as width, height, mode and one hex string of every pixel, separated by
  // whitespace. Short output, unparsable numbers or any mode but RGBA all give null.
  if (!(in >> width >> height >> mode >> hex) || mode != "RGBA") return nullptr;
  ImageHandle image = newZeroedImage(width, height, 32);
  // Two hex digits per byte at four bytes per pixel: a 3x2 page has 24 bytes and needs exactly 48
  // digits. Any other length gives null rather than a part-filled image.
  if (!image || hex.size() != image->pixels.size() * 2) return nullptr;
  for (std::size_t i = 0; i < image->pixels.size(); ++i)
    image->pixels[i] = std::uint8_t(std::stoul(hex.substr(i * 2, 2), nullptr, 16));
  return image;
}

// Frames of unequal sizes with gradients, every alpha from 0 up (transparent pixels of their own
// colours) and a fully transparent margin, which trim would not cut: maxrects packs them whole.
void writeFrames(const TempDir& dir) {
  // Frame f is (9 + 3f) by (7 + 2f) pixels, so the frames run from 9x7 for f0 to 21x15 for f4.
  for (int f = 0; f < 5; ++f) {
    const int width = 9 + 3 * f;
    const int height = 7 + 2 * f;
    const ImageHandle frame = makeImage(width, height, 32, packRGBA(0, 0, 0, 0));
    // Both loops start at 1 and stop one short of the edge, so every frame keeps a one-pixel
    // transparent border.
    for (int y = 1; y + 1 < height; ++y) {
      for (int x = 1; x + 1 < width; ++x) {
        // Alpha is (37x + 11y + 5f) mod 256: f0 at (1,1) gives 48. Red wraps, as for f4 at x 19,
        // where 160 + 152 = 312 becomes 56. Blue, at most 130, never wraps.
        setPixelAt(*frame, x, y,
                   packRGBA(unsigned(40 * f + 8 * x) % 256, unsigned(200 - 9 * y) % 256,
                            unsigned(30 + 25 * f), unsigned((x * 37 + y * 11 + f * 5) % 256)));
      }
    }
    ASSERT_TRUE(savePng(frame.get(), dir.file("f" + std::to_string(f) + ".png")));
  }
}

// The output directory lives beside the run's result, so the files pack wrote can still be read
// after the run.
struct Packed {
  TempDir out;
  CliRun run;
};

// Packs the frames of art (maxrects, padding 2) into out/sheet.png with a JSON hash, plus options.
void pack(const TempDir& art, Packed& packed, const std::vector<std::string>& options) {
  std::vector<std::string> args{
      "pack",     art.path().string(), "-o",     packed.out.file("sheet.png"),
      "--layout", "maxrects",          "--json", packed.out.file("sheet.json")};
  // Case options go after the fixed arguments, so the same call serves plain, WebP and
  // premultiplied packs.
  args.insert(args.end(), options.begin(), options.end());
  packed.run = runCommandLine(args);
}

TEST(AtlasPages, WebpPagesDecodeToThePackedPixelsLosslessOrWithinTheLossyTolerance) {
  if (!pillowPresent()) GTEST_SKIP() << "/usr/bin/python3 with PIL is needed to read the pages";
  TempDir art;
  writeFrames(art);
  const struct {
    std::vector<std::string> options;
    std::vector<std::string> pages;  // written as WebP, and the PNG pages they must match
    double largestMeanError;         // per channel; 0: exact, transparent pixels' colours too
  } cases[] = {
      {{}, {"sheet"}, 0},
      {{"--multipack", "--max-size", "32"}, {"sheet-0", "sheet-1"}, 0},
      // Small frames of hard edges, where VP8's halved chroma costs most.
      {{"--webp-quality", "90"}, {"sheet"}, 8},
  };
  for (const auto& c : cases) {
    // Each case is traced by its first option, or as lossless when it has none.
    SCOPED_TRACE(c.options.empty() ? "lossless" : c.options.front());
    Packed png;
    Packed webp;
    const bool lossy = c.largestMeanError > 0;
    // The lossy case's PNG reference is packed without its options, because --webp-quality without
    // --image webp is a usage error.
    std::vector<std::string> pngOptions = lossy ? std::vector<std::string>{} : c.options;
    pack(art, png, pngOptions);
    std::vector<std::string> webpOptions = c.options;
    webpOptions.insert(webpOptions.begin(), {"--image", "webp"});
    pack(art, webp, webpOptions);
    ASSERT_EQ(png.run.status, 0) << png.run.err;
    ASSERT_EQ(webp.run.status, 0) << webp.run.err;
    // Only the data file and one .webp per page may be written, and no PNG beside them.
    std::set<std::string> written{"sheet.json"};
    for (const std::string& page : c.pages)
      written.insert(page + ".webp");
    EXPECT_EQ(namesUnder(webp.out.path()), written);
    for (const std::string& page : c.pages) {
      SCOPED_TRACE(page);
      const ImageHandle packed = loadImage(png.out.file(page + ".png"));
      const ImageHandle decoded = decodeWithPillow(webp.out.file(page + ".webp"));
      ASSERT_NE(packed, nullptr);
      ASSERT_NE(decoded, nullptr);
      ASSERT_EQ(decoded->width, packed->width);
      ASSERT_EQ(decoded->height, packed->height);
      if (!lossy) {
        // Lossless pages must match byte for byte, including the colour bytes of pixels whose
        // alpha is 0.
        EXPECT_TRUE(decoded->pixels == packed->pixels);
        continue;
      }
      // Lossy: colours near, alpha exact.
      double error[3] = {0, 0, 0};
      // Pixels are 4 bytes each: bytes 0 to 2 are colour, and byte 3 is alpha, which must survive
      // lossy encoding exactly.
      for (std::size_t i = 0; i < packed->pixels.size(); i += 4) {
        for (std::size_t k = 0; k < 3; ++k)
          error[k] += std::abs(int(decoded->pixels[i + k]) - int(packed->pixels[i + k]));
        ASSERT_EQ(decoded->pixels[i + 3], packed->pixels[i + 3]) << "alpha of byte " << i;
      }
      // The mean is each channel's sum divided by the pixel count. A red sum of 800 over 200
      // pixels gives 4, under the bound of 8.
      const double pixels = double(packed->pixels.size() / 4);
      for (const double sum : error)
        EXPECT_LT(sum / pixels, c.largestMeanError);
      // An exact lossy page would mean the quality option had no effect.
      EXPECT_FALSE(decoded->pixels == packed->pixels) << "lossy pages are exact: is it lossy?";
    }
  }
}

// -o names the page without an extension. Each format must name sheet.webp in its own syntax,
// never mention sheet.png, and leave only the page and the data file in the directory.
TEST(AtlasPages, EveryFormatNamesTheWebpPage) {
  TempDir art;
  writeFrames(art);
  const struct {
    std::string format;
    std::string named;  // how the data names the page
  } cases[] = {
      {"json-hash", "\"image\":\"sheet.webp\""},
      {"json-array", "\"image\":\"sheet.webp\""},
      {"aseprite", "\"image\":\"sheet.webp\""},
      {"godot", "path=\"sheet.webp\""},
      {"godot3", "path=\"sheet.webp\""},
      {"libgdx", "\nsheet.webp\nsize: "},
      {"css", "url(\"sheet.webp\")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    TempDir out;
    const CliRun run =
        runCommandLine({"pack", art.path().string(), "-o", out.file("sheet"), "--format", c.format,
                        "--data", out.file("sheet.data"), "--image", "webp"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string data = readText(out.file("sheet.data"));
    EXPECT_NE(data.find(c.named), std::string::npos) << data;
    EXPECT_EQ(data.find("sheet.png"), std::string::npos) << data;
    EXPECT_EQ(namesUnder(out.path()), (std::set<std::string>{"sheet.webp", "sheet.data"}));
  }
}

// red, green and blue rounded to channel x alpha / 255, in exact arithmetic.
Colour premultiplied(Colour c) {
  // Rounds to nearest: red 200 at alpha 128 gives 25600 / 255 = 100.39, so 100.
  const auto times = [&](std::uint32_t channel) {
    return std::uint32_t(std::lround(double(channel) * alphaOf(c) / 255.0));
  };
  return packRGBA(times(redOf(c)), times(greenOf(c)), times(blueOf(c)), alphaOf(c));
}

TEST(AtlasPages, PremultipliedPagesHoldEachColourTimesItsAlphaAndLibgdxSaysSo) {
  TempDir art;
  writeFrames(art);
  Packed plain;
  pack(art, plain, {});
  ASSERT_EQ(plain.run.status, 0) << plain.run.err;
  const ImageHandle packed = loadImage(plain.out.file("sheet.png"));
  ASSERT_NE(packed, nullptr);
  const bool pillow = pillowPresent();
  // PNG is always checked; WebP only when Pillow can decode it.
  for (const std::string image : {"png", "webp"}) {
    SCOPED_TRACE(image);
    if (image == "webp" && !pillow) continue;
    Packed made;
    pack(art, made, {"--premultiply", "--image", image});
    ASSERT_EQ(made.run.status, 0) << made.run.err;
    const std::string path = made.out.file("sheet." + image);
    // The WebP page is decoded by Pillow, since the shared loader is only used here for PNG.
    const ImageHandle page = image == "png" ? loadImage(path) : decodeWithPillow(path);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->width, packed->width);
    ASSERT_EQ(page->height, packed->height);
    int wrong = 0;
    // Both loops stop after five mismatches, so a wholly wrong page reports five pixels, not
    // thousands.
    for (int y = 0; y < page->height && wrong < 5; ++y) {
      for (int x = 0; x < page->width && wrong < 5; ++x) {
        // The plain pack used the same frames and settings, so each pixel sits at the same place
        // on both pages and can be compared directly.
        if (pixelAt(*page, x, y) != premultiplied(pixelAt(*packed, x, y))) {
          ++wrong;
          ADD_FAILURE() << x << "," << y << ": " << std::hex << pixelAt(*page, x, y) << " for "
                        << pixelAt(*packed, x, y);
        }
      }
    }
  }

  // libGDX reads "pma" among the page's fields.
  const auto libgdxHeader = [&](const std::vector<std::string>& options) {
    TempDir out;
    std::vector<std::string> args{
        "pack",   art.path().string(),    "-o", out.file("sheet"), "--format", "libgdx",
        "--data", out.file("sheet.atlas")};
    args.insert(args.end(), options.begin(), options.end());
    EXPECT_EQ(runCommandLine(args).status, 0);
    const std::string text = readText(out.file("sheet.atlas"));
    return text.substr(0, text.find("\nframe\n"));
  };
  const std::string plainHeader = libgdxHeader({});
  // The plain header ends at the repeat field, so with --premultiply the only difference is one
  // pma line after it.
  EXPECT_TRUE(plainHeader.ends_with("\nrepeat: none")) << plainHeader;
  EXPECT_EQ(libgdxHeader({"--premultiply"}), plainHeader + "\npma: true");
}

TEST(AtlasPages, BleedingColoursTheTransparentPixelsAroundTheFramesOnly) {
  // Opaque frames of one colour each, packed 2 pixels apart: the padding between them takes their
  // colours, every visible pixel stays.
  TempDir art;
  // Each colour's channels add up to 260, so a gap pixel left black, or blended toward black,
  // falls below the bound checked further down.
  const Colour colours[] = {packRGBA(200, 30, 30, 255), packRGBA(30, 200, 30, 255),
                            packRGBA(30, 30, 200, 255)};
  for (int f = 0; f < 3; ++f)
    writePng(art.file("f" + std::to_string(f) + ".png"), 6, 6, colours[f]);
  Packed plain;
  Packed bled;
  pack(art, plain, {"--padding", "2"});
  // The two packs differ only in --bleed, so any pixel that changes between the pages is
  // bleeding's doing.
  pack(art, bled, {"--padding", "2", "--bleed"});
  ASSERT_EQ(plain.run.status, 0) << plain.run.err;
  ASSERT_EQ(bled.run.status, 0) << bled.run.err;
  const ImageHandle before = loadImage(plain.out.file("sheet.png"));
  const ImageHandle after = loadImage(bled.out.file("sheet.png"));
  ASSERT_NE(before, nullptr);
  ASSERT_NE(after, nullptr);
  ASSERT_EQ(after->width, before->width);
  int gaps = 0;
  for (int y = 0; y < before->height; ++y) {
    for (int x = 0; x < before->width; ++x) {
      const Colour was = pixelAt(*before, x, y);
      const Colour now = pixelAt(*after, x, y);
      // Visible pixels must come through bleeding unchanged.
      if (alphaOf(was) != 0) {
        EXPECT_EQ(now, was) << x << "," << y;
        continue;
      }
      ++gaps;
      // Bleeding colours the gaps without making them visible: their alpha stays 0.
      EXPECT_EQ(alphaOf(now), 0u) << x << "," << y;
      // Black in the gaps is what bleeding prevents: every gap pixel is a mix of frame colours.
      EXPECT_GE(redOf(now) + greenOf(now) + blueOf(now), 260u) << x << "," << y;
    }
  }
  // Without gaps the loop would check only visible pixels and pass vacuously.
  EXPECT_GT(gaps, 0);
}

// Every bad combination must exit with status 2, and its message must appear in standard error.
TEST(AtlasPages, PageOptionsThatDoNotGoTogetherAreUsageErrors) {
  TempDir art;
  writePng(art.file("f.png"), 4, 4, packRGBA(1, 2, 3, 255));
  TempDir out;
  const std::vector<std::string> atlas{"-o", out.file("s.png"), "--json", out.file("s.json")};
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--webp-quality", "80"}, "--webp-quality goes with --image webp"},
      {{"--image", "webp", "--webp-quality", "101"}, "invalid value '101' for --webp-quality"},
      {{"--image", "gif"}, "invalid value 'gif' for --image (expected png or webp)"},
      {{"--bleed", "--premultiply"},
       "--bleed and --premultiply exclude each other: a premultiplied"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"pack", art.path().string()};
    args.insert(args.end(), atlas.begin(), atlas.end());
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliRun run = runCommandLine(args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  // The options encode atlas pages: a sheet without data is written as Export SpriteSheet writes.
  for (const std::string option : {"--premultiply", "--bleed"}) {
    const CliRun run =
        runCommandLine({"pack", art.path().string(), "-o", out.file("s.png"), option});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(option + " goes with --data FILE or --json FILE"), std::string::npos)
        << run.err;
  }
  // None of the rejected runs may leave a file behind in the output directory.
  EXPECT_TRUE(namesUnder(out.path()).empty());
}

}  // namespace
}  // namespace tessaly::testing
