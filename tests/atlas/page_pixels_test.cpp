#include "atlas/page_pixels.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/test_support.h"

namespace tessaly::testing {
namespace {

TEST(PagePixels, PremultiplyRoundsEveryChannelAlphaPairExactly) {
  // Pixel (c, a) holds every channel value c (and two others) with every alpha a.
  const ImageHandle image = makeImage(256, 256, 32, 0);
  for (int a = 0; a < 256; ++a) {
    for (int c = 0; c < 256; ++c)
      setPixelAt(*image, c, a,
                 packRGBA(unsigned(c), 255u - unsigned(c), unsigned(c * 7 % 256), unsigned(a)));
  }
  premultiplyAlpha(*image);
  const auto rounded = [](int channel, int alpha) {
    return unsigned(std::lround(double(channel) * double(alpha) / 255.0));
  };
  int wrong = 0;
  for (int a = 0; a < 256; ++a) {
    for (int c = 0; c < 256; ++c) {
      const Colour want =
          packRGBA(rounded(c, a), rounded(255 - c, a), rounded(c * 7 % 256, a), unsigned(a));
      if (pixelAt(*image, c, a) != want) {
        ADD_FAILURE() << "channel " << c << " alpha " << a << ": " << std::hex
                      << pixelAt(*image, c, a) << " instead of " << want;
        if (++wrong == 5) return;
      }
    }
  }
}

TEST(PagePixels, BleedFillsTransparentPixelsFromTheFramesAndChangesNothingVisible) {
  // A page whose transparent pixels are magenta, with a red frame and a blue one (each with a
  // half-transparent pixel) far enough apart that each has a border of its own, and a green one
  // in a corner.
  const Colour magenta = packRGBA(255, 0, 255, 0);
  const Colour red = packRGBA(200, 10, 10, 255);
  const Colour blue = packRGBA(10, 20, 200, 255);
  const ImageHandle page = makeImage(24, 12, 32, magenta);
  for (int y = 3; y < 6; ++y) {
    for (int x = 3; x < 6; ++x) {
      setPixelAt(*page, x, y, red);
      setPixelAt(*page, x + 12, y + 3, blue);
    }
  }
  setPixelAt(*page, 4, 4, packRGBA(200, 10, 10, 128));
  setPixelAt(*page, 16, 7, packRGBA(10, 20, 200, 1));
  setPixelAt(*page, 0, 11, packRGBA(0, 250, 0, 255));
  const ImageHandle before = cloneImage(page);
  bleedAlpha(*page);

  for (int y = 0; y < page->height; ++y) {
    for (int x = 0; x < page->width; ++x) {
      const Colour was = pixelAt(*before, x, y);
      const Colour now = pixelAt(*page, x, y);
      if (alphaOf(was) != 0) {
        EXPECT_EQ(now, was) << "visible pixel " << x << "," << y;
      } else {
        EXPECT_EQ(alphaOf(now), 0u) << x << "," << y;
        EXPECT_NE(now, magenta) << "transparent pixel " << x << "," << y << " not filled";
      }
    }
  }
  // The border of each frame (its padding, or its extruded edges' place) is the frame's colour.
  for (int i = 2; i < 7; ++i) {
    for (const auto& [x, y] : {std::pair{i, 2}, {i, 6}, {2, i}, {6, i}}) {
      EXPECT_EQ(pixelAt(*page, x, y), packRGBA(200, 10, 10, 0)) << x << "," << y;
      EXPECT_EQ(pixelAt(*page, x + 12, y + 3), packRGBA(10, 20, 200, 0)) << x + 12 << "," << y + 3;
    }
  }
  EXPECT_EQ(pixelAt(*page, 1, 10), packRGBA(0, 250, 0, 0));
}

TEST(PagePixels, BleedLeavesAPageWithoutVisiblePixelsAsItIs) {
  const ImageHandle page = makeImage(5, 4, 32, packRGBA(255, 0, 255, 0));
  bleedAlpha(*page);
  EXPECT_EQ(pixelsOf(*page), pixelsOf(*makeImage(5, 4, 32, packRGBA(255, 0, 255, 0))));
}

}  // namespace
}  // namespace tessaly::testing
