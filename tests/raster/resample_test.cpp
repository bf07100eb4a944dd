/*
 * Checks the image scaler against reference code written here. With no filter named, a 32-bit
 * picture must match, byte for byte, a separable Mitchell-Netravali filter. A 24-bit picture must
 * average the source pixels each target pixel covers. The nearest filter must repeat or pick
 * source pixels. referenceScale splits a picture into four channel planes and runs two passes of
 * referencePass, each feeding every row or column to referenceSample.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "raster/raster.h"
#include "raster/resample.h"
#include "support/test_support.h"

namespace tessaly {
namespace {

using testing::makeImage;
using testing::pixelAt;
using testing::setPixelAt;

// The Mitchell-Netravali filter written straight from its definition, one target sample at a
// time, for comparison with the production code.
double kernel(double x) {
  // B and C are both one third, and the cubic reaches zero at distance 2. At 0 it gives (6 - 2/3)
  // / 6, about 0.889, and both pieces give 1/18 at distance 1.
  const double b = 1.0 / 3.0, c = 1.0 / 3.0;
  const double t = std::fabs(x);
  if (t < 1)
    return ((12 - 9 * b - 6 * c) * t * t * t + (-18 + 12 * b + 6 * c) * t * t + (6 - 2 * b)) / 6;
  if (t < 2) {
    return ((-b - 6 * c) * t * t * t + (6 * b + 30 * c) * t * t + (-12 * b - 48 * c) * t +
            (8 * b + 24 * c)) /
           6;
  }
  return 0;
}

// Computes target sample i of a line of n values resized to m. When shrinking, e = m / n stretches
// the kernel to support 2 / e and scales its weights by e, so more source values share each
// target. When enlarging, e stays 1.
int referenceSample(const std::vector<int>& line, int m, int i) {
  const int n = static_cast<int>(line.size());
  const double scale = static_cast<double>(m) / n;
  const double e = std::min(scale, 1.0);
  const double support = 2 / e;
  const int window = 2 * static_cast<int>(std::ceil(support)) + 1;
  // Maps the centre of target pixel i back into source coordinates: for 7 to 13, i = 6 gives 6.5 *
  // 7 / 13 - 0.5 = 3.
  const double centre = (i + 0.5) / scale - 0.5;
  int j0 = std::max(0, static_cast<int>(std::floor(centre - support)));
  const int j1 = std::min(n - 1, static_cast<int>(std::ceil(centre + support)));
  // floor and ceil can give one tap too many: centre 3.3 with support 2 gives taps 1 to 6, six
  // against a window of five. The first tap is dropped, and at distance 2.3 its weight is zero
  // anyway.
  if (j1 - j0 + 1 > window) ++j0;
  std::vector<double> weights;
  double sum = 0;
  for (int j = j0; j <= j1; ++j) {
    weights.push_back(kernel((centre - j) * e) * e);
    sum += weights.back();
  }
  // Near the ends the clamped range loses taps, so the weights no longer sum to one; dividing by
  // the sum keeps a solid colour exact.
  if (sum > 0 && sum != 1) {
    for (double& weight : weights)
      weight /= sum;
  }
  double value = 0;
  for (int j = j0; j <= j1; ++j)
    value += weights[static_cast<std::size_t>(j - j0)] * line[static_cast<std::size_t>(j)];
  // The kernel's negative lobes can push a sum outside 0 to 255, hence the clamp after rounding.
  return std::clamp(static_cast<int>(value + 0.5), 0, 255);
}

// A picture as planes of channel values: plane[channel][y][x].
using Planes = std::vector<std::vector<std::vector<int>>>;

// Resizes every plane along one axis: rows when horizontal, columns otherwise. Results are rounded
// integers, so the second pass filters 8-bit values, not exact sums. Each plane needs at least one
// row.
Planes referencePass(const Planes& in, bool horizontal, int size) {
  Planes out;
  for (const auto& plane : in) {
    const int height = static_cast<int>(plane.size());
    const int width = static_cast<int>(plane[0].size());
    std::vector<std::vector<int>> result(horizontal ? height : size,
                                         std::vector<int>(horizontal ? size : width));
    for (int y = 0; y < (horizontal ? height : width); ++y) {
      std::vector<int> line;
      for (int k = 0; k < (horizontal ? width : height); ++k) {
        line.push_back(horizontal ? plane[y][k] : plane[k][y]);
      }
      for (int i = 0; i < size; ++i) {
        (horizontal ? result[y][i] : result[i][y]) = referenceSample(line, size, i);
      }
    }
    out.push_back(result);
  }
  return out;
}

Planes referenceScale(const Image& image, int width, int height) {
  Planes planes(4, std::vector<std::vector<int>>(image.height, std::vector<int>(image.width)));
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      Colour c = pixelAt(image, x, y);
      // A fully transparent pixel is filtered as white with zero alpha, whatever colour it held.
      if (alphaOf(c) == 0) c = packRGBA(255, 255, 255, 0);
      for (int k = 0; k < 4; ++k)
        planes[k][y][x] = static_cast<int>((c >> (8 * k)) & 255);
    }
  }
  // Vertical first leaves a width x newHeight picture between passes, and horizontal first leaves
  // newWidth x height. The smaller one wins, and a tie goes horizontal. For 6x6 to 10x3, 18
  // against 60 picks vertical first. Widening to long long avoids overflow.
  const bool verticalFirst =
      static_cast<long long>(image.width) * height < static_cast<long long>(image.height) * width;
  if (verticalFirst) return referencePass(referencePass(planes, false, height), true, width);
  return referencePass(referencePass(planes, true, width), false, height);
}

ImageHandle randomPicture(int width, int height, std::mt19937& random) {
  ImageHandle image = makeImage(width, height, 32, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // A quarter of pixels are fully transparent and a quarter opaque, so both the whitening rule
      // and partial alpha get exercised.
      const std::uint32_t kind = random() % 4;
      const std::uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : random() % 256;
      setPixelAt(*image, x, y, packRGBA(random() % 256, random() % 256, random() % 256, alpha));
    }
  }
  return image;
}

TEST(MitchellTest, MatchesTheFilterDefinitionForEverySizeChange) {
  const struct {
    int width, height, newWidth, newHeight;
  } cases[] = {
      {7, 5, 13, 9},  // enlarging both ways
      {13, 9, 5, 4},  // shrinking both ways
      {6, 6, 3, 10},  // horizontal pass first
      {6, 6, 10, 3},  // vertical pass first
      {9, 4, 9, 7},   // one side kept: that pass still filters
      {1, 1, 3, 2},     {20, 1, 3, 1},    {3, 3, 1, 1}, {40, 3, 7, 11},
      {5, 30, 2, 2},    {70, 50, 61, 83},  // both passes over many bands of rows, computed on every
                                           // core
      {83, 61, 50, 70},
  };
  // A fixed seed gives the same pictures on every run.
  std::mt19937 random(7);
  for (const auto& c : cases) {
    ImageHandle image = randomPicture(c.width, c.height, random);
    const Planes expected = referenceScale(*image, c.newWidth, c.newHeight);
    ASSERT_TRUE(scaleImage(image.get(), c.newWidth, c.newHeight));
    ASSERT_EQ(widthOf(image), c.newWidth);
    ASSERT_EQ(heightOf(image), c.newHeight);
    ASSERT_EQ(image->depth, 32);
    // The pixels are packed four bytes each, with no padding between rows.
    ASSERT_EQ(image->pixels.size(), static_cast<std::size_t>(c.newWidth) * c.newHeight * 4);
    for (int y = 0; y < c.newHeight; ++y) {
      for (int x = 0; x < c.newWidth; ++x) {
        const Colour got = pixelAt(*image, x, y);
        for (int k = 0; k < 4; ++k) {
          ASSERT_EQ(static_cast<int>((got >> (8 * k)) & 255), expected[k][y][x])
              << c.width << "x" << c.height << " -> " << c.newWidth << "x" << c.newHeight << " at "
              << x << "," << y << " channel " << k;
        }
      }
    }
  }
}

TEST(MitchellTest, SolidColoursStaySolid) {
  const struct {
    int newWidth, newHeight;
    Colour colour, expected;
  } cases[] = {
      {17, 61, packRGBA(37, 150, 220, 255), packRGBA(37, 150, 220, 255)},
      {123, 7, packRGBA(0, 255, 1, 90), packRGBA(0, 255, 1, 90)},
      // Fully transparent pixels turn white before filtering.
      {9, 9, packRGBA(0, 0, 0, 0), packRGBA(255, 255, 255, 0)},
  };
  for (const auto& c : cases) {
    ImageHandle image = makeImage(50, 30, 32, c.colour);
    ASSERT_TRUE(scaleImage(image.get(), c.newWidth, c.newHeight));
    for (int y = 0; y < c.newHeight; ++y) {
      for (int x = 0; x < c.newWidth; ++x) {
        // With normalised weights, a solid colour comes back unchanged.
        ASSERT_EQ(pixelAt(*image, x, y), c.expected) << c.newWidth << "x" << c.newHeight;
      }
    }
  }
}

TEST(AreaStretchTest, AveragesTheCoveredSourcePixels) {
  const struct {
    std::vector<std::uint8_t> row;
    int newWidth;
    std::vector<std::uint8_t> expected;
  } cases[] = {
      {{0, 100, 200, 250}, 2, {50, 225}},
      {{0, 90}, 3, {0, 45, 90}},
      {{0, 30, 60}, 1, {30}},
      {{80}, 4, {80, 80, 80, 80}},
  };
  for (const auto& c : cases) {
    const int width = static_cast<int>(c.row.size());
    ImageHandle image = makeImage(width, 1, 24, 0);
    for (int x = 0; x < width; ++x)
      setPixelAt(*image, x, 0, packRGB(c.row[x], 255 - c.row[x], 7));
    // The picture is 24-bit, so coverage is averaged. For 4 to 2 the targets are (0 + 100) / 2 =
    // 50 and (200 + 250) / 2 = 225. For 2 to 3 the middle target covers a third of each source
    // pixel, giving 45.
    ASSERT_TRUE(scaleImage(image.get(), c.newWidth, 1));
    ASSERT_EQ(image->depth, 24);
    ASSERT_EQ(image->pixels.size(), static_cast<std::size_t>(c.newWidth) * 3);
    for (int x = 0; x < c.newWidth; ++x) {
      // A 24-bit pixel reads back with alpha 255; green carries 255 minus red so the channels are
      // checked apart.
      EXPECT_EQ(pixelAt(*image, x, 0), packRGBA(c.expected[x], 255 - c.expected[x], 7, 255))
          << width << " -> " << c.newWidth << " at " << x;
    }
  }
}

TEST(AreaStretchTest, SolidColoursStaySolidBothWays) {
  for (const auto& [newWidth, newHeight] : {std::pair{113, 7}, {3, 77}, {1, 1}}) {
    ImageHandle image = makeImage(29, 31, 24, packRGB(13, 200, 99));
    ASSERT_TRUE(scaleImage(image.get(), newWidth, newHeight));
    for (int y = 0; y < newHeight; ++y) {
      for (int x = 0; x < newWidth; ++x) {
        ASSERT_EQ(pixelAt(*image, x, y), packRGBA(13, 200, 99, 255));
      }
    }
  }
}

// Pixel art: every source pixel becomes an exact factor x factor block, alpha and the colour of
// transparent pixels included.
TEST(NearestTest, AWholeFactorMakesExactBlocks) {
  Image source;
  source.width = 3;
  source.height = 2;
  source.depth = 32;
  // Alpha i * 50 is 0 for the first pixel, whose colour bytes must still survive unwhitened.
  for (int i = 0; i < 6; ++i) {
    const std::uint8_t v = static_cast<std::uint8_t>(40 * i + 1);
    source.pixels.insert(source.pixels.end(),
                         {v, std::uint8_t(v + 1), std::uint8_t(v + 2), std::uint8_t(i * 50)});
  }
  Image scaled = source;
  ASSERT_TRUE(scaleImage(&scaled, 12, 8, ScaleFilter::Nearest));
  ASSERT_EQ(scaled.pixels.size(), std::size_t(12 * 8 * 4));
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 12; ++x) {
      for (int b = 0; b < 4; ++b) {
        // 12 / 3 and 8 / 2 are both 4, so each target byte comes from source pixel (x / 4, y / 4).
        ASSERT_EQ(scaled.row(y)[x * 4 + b], source.row(y / 4)[(x / 4) * 4 + b])
            << x << "," << y << " byte " << b;
      }
    }
  }
}

TEST(NearestTest, AnyOtherSizeTakesThePixelUnderEachTargetCentre) {
  Image source;
  source.width = 3;
  source.height = 1;
  source.depth = 24;
  source.pixels = {10, 10, 10, 20, 20, 20, 30, 30, 30};
  // Target x takes source floor((x + 0.5) * 3 / 5): 0, 0, 1, 2, 2.
  const auto wider = sampleNearest(source, 5, 1);
  ASSERT_TRUE(wider);
  // The result is packed bytes, three per target pixel.
  EXPECT_EQ(*wider, (std::vector<std::uint8_t>{10, 10, 10, 10, 10, 10, 20, 20, 20, 30, 30, 30, 30,
                                               30, 30}));
  // And floor((x + 0.5) * 3 / 2): 0, 2.
  const auto narrower = sampleNearest(source, 2, 1);
  ASSERT_TRUE(narrower);
  EXPECT_EQ(*narrower, (std::vector<std::uint8_t>{10, 10, 10, 30, 30, 30}));
}

}  // namespace
}  // namespace tessaly
