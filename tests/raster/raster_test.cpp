/*
 * Checks the raster layer: images (create, clone, crop, scale), a white canvas sized from its
 * control, and DrawingContext drawing. A context opens with beginDrawing on an image, a canvas or
 * a band of canvas rows. It then draws boxes, lines, single pixels and image blits in one of four
 * modes, and endDrawing closes it. Blend results are compared with referenceBlend32 and
 * referenceBlend24, which spell the formulas out. Covered pixels are compared as sets built by
 * paintedPixels and rectangle. beginDrawing restarts in Plain mode, so each test sets its mode
 * after opening.
 */
#include "raster/raster.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "support/test_support.h"

namespace tessaly {
namespace {

using testing::canvasPixel;
using testing::makeImage;
using testing::pixelAt;
using testing::setPixelAt;

// The compositing rules written out plainly, without any shortcut.
Colour referenceBlend32(Colour under, Colour colour) {
  // Alpha sits in the top byte and the channels in the low three bytes. Result alpha is total /
  // 255, that is a + dA * (255 - a) / 255. Each channel is the source and target mixed with
  // weights s * a * 255 and d * dA * (255 - a). Worked: (200, 100, 50, 128) over (0, 0, 255, 255)
  // gives total 128 * 255 + 255 * 127 = 65025, hence alpha 255 and channels 25600 / 255 = 100, 50
  // and (6400 + 32385) / 255 = 152.
  const std::uint32_t a = alphaOf(colour);
  const std::uint32_t dA = alphaOf(under);
  // Without this return, a transparent colour on a transparent target would take the colour's
  // channels through the dA == 0 branch below.
  if (a == 0) return under;
  const std::uint32_t total = a * 255 + dA * (255 - a);
  std::uint32_t channel[3];
  for (int i = 0; i < 3; ++i) {
    const std::uint32_t s = (colour >> (8 * i)) & 255;
    const std::uint32_t d = (under >> (8 * i)) & 255;
    // A fully transparent target takes the source channel unweighted; total is then a * 255, so
    // the alpha becomes a.
    channel[i] = dA == 0 ? s : (s * a * 255 + d * dA * (255 - a)) / total;
  }
  return packRGBA(channel[0], channel[1], channel[2], total / 255);
}

Colour referenceBlend24(Colour under, Colour colour) {
  const std::uint32_t a = alphaOf(colour);
  std::uint32_t channel[3];
  for (int i = 0; i < 3; ++i) {
    const std::uint32_t s = (colour >> (8 * i)) & 255;
    const std::uint32_t d = (under >> (8 * i)) & 255;
    // A 24-bit target has no alpha, so each channel is a straight mix: (200, 100, 50) at a = 128
    // over (0, 0, 255) gives (100, 50, 152), as on an opaque 32-bit target.
    channel[i] = (s * a + d * (255 - a)) / 255;
  }
  return packRGB(channel[0], channel[1], channel[2]);
}

// Every pixel of the canvas that is not white.
std::set<std::pair<int, int>> paintedPixels(const CanvasBuffer& canvas) {
  // The canvas starts white and the tests draw in black, so the non-white set is what was drawn.
  std::set<std::pair<int, int>> painted;
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      if (canvasPixel(canvas, x, y) != packRGB(255, 255, 255)) painted.insert({x, y});
    }
  }
  return painted;
}

std::set<std::pair<int, int>> rectangle(int x0, int y0, int x1, int y1) {
  // Both corners are included: rectangle(0, 0, 1, 2) holds 2 x 3 pixels.
  std::set<std::pair<int, int>> pixels;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x)
      pixels.insert({x, y});
  }
  return pixels;
}

TEST(ImagesTest, NewImageRejectsBadSizesAndDepths) {
  // Refused: any side of zero or less, any side of 32768 or more including INT_MAX, and any depth
  // but 24 or 32; kMaxImageSide itself is accepted.
  const struct {
    int width, height, depth;
  } bad[] = {{0, 5, 32},     {5, 0, 32},       {-1, 5, 32}, {5, INT_MIN, 24}, {32768, 1, 32},
             {1, 32768, 24}, {INT_MAX, 1, 32}, {4, 4, 8},   {4, 4, 16},       {4, 4, 0}};
  for (const auto& size : bad) {
    EXPECT_EQ(newImage(size.width, size.height, size.depth), nullptr)
        << size.width << "x" << size.height << "x" << size.depth;
  }
  EXPECT_NE(newImage(kMaxImageSide, 1, 32), nullptr);
}

TEST(ImagesTest, NewImagesStartBlackAndA32BitOneOpaque) {
  ImageHandle rgba = newImage(3, 2, 32);
  ImageHandle rgb = newImage(2, 3, 24);
  ASSERT_TRUE(imageExists(rgba));
  ASSERT_TRUE(imageExists(rgb));
  EXPECT_EQ(widthOf(rgba), 3);
  EXPECT_EQ(heightOf(rgba), 2);
  // A 24-bit image stores 3 bytes per pixel with nothing between rows, so 2 x 3 pixels make 18
  // bytes, while the 32-bit one reads alpha 255.
  EXPECT_EQ(rgb->pixels, std::vector<std::uint8_t>(18, 0));
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(pixelAt(*rgba, x, y), packRGBA(0, 0, 0, 255));
  }
}

TEST(ImagesTest, ATransparentImageIsANewImageWithItsAlphaCleared) {
  ImageHandle cleared = newImage(5, 3, 32);
  DrawingContext context;
  ASSERT_TRUE(context.beginDrawing(cleared.get()));
  // Clearing only the alpha of a new black image leaves all 5 x 3 x 4 = 60 bytes zero, which
  // newZeroedImage must give directly.
  context.setDrawMode(DrawMode::AlphaOnly);
  context.drawBox(0, 0, 5, 3, packRGBA(0, 0, 0, 0));
  context.endDrawing();

  ImageHandle transparent = newZeroedImage(5, 3, 32);
  ASSERT_TRUE(imageExists(transparent));
  EXPECT_EQ(transparent->depth, 32);
  EXPECT_EQ(widthOf(transparent), 5);
  EXPECT_EQ(heightOf(transparent), 3);
  EXPECT_EQ(transparent->pixels, cleared->pixels);
  EXPECT_EQ(transparent->pixels, std::vector<std::uint8_t>(60, 0));
  // newZeroedImage refuses the sizes newImage refuses.
  EXPECT_EQ(newZeroedImage(0, 3, 32), nullptr);
  EXPECT_EQ(newZeroedImage(5, kMaxImageSide + 1, 32), nullptr);
}

TEST(ImagesTest, MissingImagesReadAsNothing) {
  ImageHandle none;
  // An empty handle or null pointer reads as no image: zero size, no clone or crop, and a failed
  // scale.
  EXPECT_FALSE(imageExists(none));
  EXPECT_EQ(widthOf(none), 0);
  EXPECT_EQ(heightOf(none), 0);
  EXPECT_EQ(cloneImage(none), nullptr);
  EXPECT_EQ(cropImage(nullptr, 0, 0, 4, 4), nullptr);
  EXPECT_FALSE(scaleImage(nullptr, 4, 4));

  ImageHandle image = newImage(2, 2, 32);
  // After releaseImage the handle itself reports no image.
  releaseImage(image);
  EXPECT_FALSE(imageExists(image));
  EXPECT_EQ(widthOf(image), 0);
}

TEST(ImagesTest, CloneCopiesEveryByteIntoANewImage) {
  ImageHandle image = makeImage(2, 2, 32, packRGBA(1, 2, 3, 0));
  setPixelAt(*image, 1, 1, packRGBA(9, 8, 7, 6));
  ImageHandle clone = cloneImage(image);
  ASSERT_TRUE(imageExists(clone));
  EXPECT_EQ(clone->depth, 32);
  EXPECT_EQ(clone->pixels, image->pixels);
  // The clone's pixel stays as it was after the original changes, so the clone has its own bytes.
  setPixelAt(*image, 0, 0, packRGBA(50, 50, 50, 50));
  EXPECT_EQ(pixelAt(*clone, 0, 0), packRGBA(1, 2, 3, 0));
}

TEST(ImagesTest, CropFillsOutsideWithZeroBytes) {
  ImageHandle image = makeImage(64, 64, 32, packRGBA(10, 20, 30, 255));
  // The 64 x 64 window at (32, 32) overlaps the image only in its top-left 32 x 32 quarter; the
  // rest is zero bytes, alpha included.
  ImageHandle crop = cropImage(image.get(), 32, 32, 64, 64);
  ASSERT_TRUE(imageExists(crop));
  EXPECT_EQ(widthOf(crop), 64);
  EXPECT_EQ(heightOf(crop), 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const Colour expected = x < 32 && y < 32 ? packRGBA(10, 20, 30, 255) : 0;
      ASSERT_EQ(pixelAt(*crop, x, y), expected) << x << "," << y;
    }
  }

  ImageHandle rgb = makeImage(4, 4, 24, packRGB(1, 2, 3));
  setPixelAt(*rgb, 0, 0, packRGB(7, 7, 7));
  // At (-1, -1) only crop pixel (1, 1) falls on image pixel (0, 0), so the 12 bytes are three zero
  // pixels then 7, 7, 7, and the crop keeps depth 24.
  ImageHandle shifted = cropImage(rgb.get(), -1, -1, 2, 2);
  ASSERT_TRUE(imageExists(shifted));
  EXPECT_EQ(shifted->depth, 24);
  EXPECT_EQ(shifted->pixels, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 7, 7}));
}

TEST(ImagesTest, CropRejectsEmptySizesAndSurvivesExtremeOffsets) {
  ImageHandle image = makeImage(8, 8, 32, packRGBA(1, 1, 1, 255));
  // A zero or negative crop size gives no image.
  EXPECT_EQ(cropImage(image.get(), 0, 0, 0, 8), nullptr);
  EXPECT_EQ(cropImage(image.get(), 0, 0, 8, -3), nullptr);
  // Offsets this far out must not overflow; each crop lies wholly outside the image and is 16 x 16
  // x 4 = 1024 zero bytes.
  for (const auto& [x, y] : {std::pair{INT_MAX, 0}, {INT_MIN, INT_MIN}, {0, INT_MAX - 1}}) {
    ImageHandle crop = cropImage(image.get(), x, y, 16, 16);
    ASSERT_TRUE(imageExists(crop));
    EXPECT_EQ(crop->pixels, std::vector<std::uint8_t>(16 * 16 * 4, 0));
  }
}

TEST(CanvasTest, SizeFollowsTheControlAndTheBorder) {
  // With a border, 4 is taken from each control side, as 256 x 100 becomes 252 x 96, and neither
  // side goes below 1. The control width is first held between 0 and 16384, so 40000 gives 16384
  // and INT_MAX with a border gives 16384 - 4 = 16380.
  const struct {
    bool border;
    int controlWidth, controlHeight;
    int width, height;
  } cases[] = {
      {false, 256, 100, 256, 100},   {true, 256, 100, 252, 96},    {true, 4, 3, 1, 1},
      {false, 0, 0, 1, 1},           {true, -50, 10, 1, 6},        {false, -1, INT_MIN, 1, 1},
      {false, 40000, 20, 16384, 20}, {true, INT_MAX, 8, 16380, 4},
  };
  for (const auto& c : cases) {
    CanvasBuffer canvas(c.border, c.controlWidth, c.controlHeight);
    EXPECT_EQ(canvas.width, c.width) << c.controlWidth << "x" << c.controlHeight;
    EXPECT_EQ(canvas.height, c.height) << c.controlWidth << "x" << c.controlHeight;
    EXPECT_GE(canvas.controlWidth, 0);
    EXPECT_LE(canvas.controlWidth, 16384);
    // The RGB buffer holds 3 bytes per pixel, with nothing between rows.
    EXPECT_EQ(canvas.rgb.size(), static_cast<std::size_t>(c.width) * c.height * 3);
  }
  CanvasBuffer fresh(true, 10, 10);
  EXPECT_TRUE(paintedPixels(fresh).empty());
}

TEST(CanvasTest, ResizeKeepsTheOldPictureAtTheTopLeft) {
  CanvasBuffer canvas(false, 4, 3);
  DrawingContext context;
  ASSERT_TRUE(context.beginDrawing(&canvas));
  context.drawBox(0, 0, 4, 3, packRGB(1, 2, 3));
  context.endDrawing();

  // Growing to 6 x 2 keeps the box in columns 0 to 3 of the two remaining rows and fills the rest
  // white; shrinking to 3 wide then keeps columns 0 to 2, and the three new rows are white.
  canvas.resizeControl(6, 2);
  EXPECT_EQ(canvas.controlWidth, 6);
  EXPECT_EQ(paintedPixels(canvas), rectangle(0, 0, 3, 1));
  EXPECT_EQ(canvasPixel(canvas, 3, 1), packRGB(1, 2, 3));
  canvas.resizeControl(3, 5);
  EXPECT_EQ(paintedPixels(canvas), rectangle(0, 0, 2, 1));
}

TEST(BlendTest, WorkedExamplesOnImageAndCanvas) {
  ImageHandle source = makeImage(1, 1, 32, packRGBA(200, 100, 50, 128));
  ImageHandle image = makeImage(1, 1, 32, packRGBA(0, 0, 255, 255));
  CanvasBuffer canvas(false, 1, 1);
  DrawingContext context;

  ASSERT_TRUE(context.beginDrawing(image.get()));
  context.setDrawMode(DrawMode::Blend);
  context.blitImage(source.get(), 0, 0, 255);
  context.endDrawing();
  // This is the worked example in referenceBlend32; the canvas, having no alpha, reaches the same
  // colour over (0, 0, 255).
  EXPECT_EQ(pixelAt(*image, 0, 0), packRGBA(100, 50, 152, 255));

  ASSERT_TRUE(context.beginDrawing(&canvas));
  context.drawBox(0, 0, 1, 1, packRGB(0, 0, 255));
  context.setDrawMode(DrawMode::Blend);
  context.blitImage(source.get(), 0, 0, 255);
  context.endDrawing();
  EXPECT_EQ(canvasPixel(canvas, 0, 0), packRGB(100, 50, 152));
}

TEST(BlendTest, ConstantAlphaScalesTheSourceAlpha) {
  ImageHandle source = makeImage(2, 1, 32, packRGBA(200, 0, 0, 255));
  setPixelAt(*source, 1, 0, packRGBA(200, 0, 0, 1));
  // The blit alpha scales each source alpha as alpha * a / 255, rounded down, after being clamped
  // to 0..255. Left at 128: a = 128, so 200 * 128 / 255 = 100. Right at 255: a = 1 gives 200 * 255
  // / (255 + 255 * 254) = 51000 / 65025, which rounds down to 0.
  const struct {
    int alpha;
    Colour left, right;
  } cases[] = {
      {128, packRGBA(100, 0, 0, 255), packRGBA(0, 0, 0, 255)},  // a = 128, and a = 0 on the right
      {255, packRGBA(200, 0, 0, 255), packRGBA(0, 0, 0, 255)},  // a = 1 is too small to move 0
      {0, packRGBA(0, 0, 0, 255), packRGBA(0, 0, 0, 255)},
      {300, packRGBA(200, 0, 0, 255), packRGBA(0, 0, 0, 255)},  // clamped to 255
      {-40, packRGBA(0, 0, 0, 255), packRGBA(0, 0, 0, 255)},    // clamped to 0
  };
  for (const auto& c : cases) {
    // newImage starts opaque black, so every case blends over (0, 0, 0, 255).
    ImageHandle image = newImage(2, 1, 32);
    DrawingContext context;
    ASSERT_TRUE(context.beginDrawing(image.get()));
    context.setDrawMode(DrawMode::Blend);
    context.blitImage(source.get(), 0, 0, c.alpha);
    context.endDrawing();
    EXPECT_EQ(pixelAt(*image, 0, 0), c.left) << "alpha " << c.alpha;
    EXPECT_EQ(pixelAt(*image, 1, 0), c.right) << "alpha " << c.alpha;
  }
}

TEST(BlendTest, OpaqueRgbImageOnClearedImageCopiesColoursAndOpaqueAlpha) {
  ImageHandle image = newImage(4, 3, 32);
  ImageHandle rgb = makeImage(2, 2, 24, packRGB(11, 22, 33));
  DrawingContext context;
  ASSERT_TRUE(context.beginDrawing(image.get()));
  // The target is first made fully transparent, so the opaque 24-bit source lands with alpha 255
  // inside its 2 x 2 area at (1, 1), and all else stays zero.
  context.setDrawMode(DrawMode::AlphaOnly);
  context.drawBox(0, 0, 4, 3, packRGBA(0, 0, 0, 0));
  context.setDrawMode(DrawMode::Blend);
  context.blitImage(rgb.get(), 1, 1, 255);
  context.endDrawing();
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      const bool covered = x >= 1 && x <= 2 && y >= 1;
      EXPECT_EQ(pixelAt(*image, x, y), covered ? packRGBA(11, 22, 33, 255) : 0u) << x << "," << y;
    }
  }
}

// Blits random pictures with random alphas, weighted toward the shortcut values 0 and 255, and
// compares every pixel with the plain formulas.
TEST(BlendTest, ImageDrawsMatchThePlainFormulas) {
  // A fixed seed makes every run draw the same pictures.
  std::mt19937 random(20240611);
  auto randomAlpha = [&random] {
    const std::uint32_t kind = random() % 4;
    // A quarter of the alphas are 0 and a quarter 255, so the special cases are hit often.
    return kind == 0 ? 0u : kind == 1 ? 255u : random() % 256;
  };
  auto randomPicture = [&](int depth) {
    ImageHandle image = newImage(256, 256, depth);
    for (int y = 0; y < 256; ++y) {
      for (int x = 0; x < 256; ++x) {
        setPixelAt(*image, x, y,
                   packRGBA(random() % 256, random() % 256, random() % 256, randomAlpha()));
      }
    }
    return image;
  };
  const int alphas[] = {255, 254, 128, 1, 77, 200};
  for (const int sourceDepth : {32, 24}) {
    for (const int targetKind : {32, 24, 0}) {  // 32-bit image, 24-bit image, canvas
      for (const int alpha : alphas) {
        ImageHandle source = randomPicture(sourceDepth);
        ImageHandle image = randomPicture(targetKind == 0 ? 24 : targetKind);
        const ImageHandle before = cloneImage(image);
        CanvasBuffer canvas(false, 256, 256);
        DrawingContext context;
        if (targetKind == 0) {
          // The canvas takes the 24-bit picture's bytes, and the result is copied back, since both
          // hold 3 bytes per pixel in the same 256-wide rows; pixelAt can then read it.
          canvas.rgb = image->pixels;
          ASSERT_TRUE(context.beginDrawing(&canvas));
        } else {
          ASSERT_TRUE(context.beginDrawing(image.get()));
        }
        context.setDrawMode(DrawMode::Blend);
        context.blitImage(source.get(), 0, 0, alpha);
        context.endDrawing();
        if (targetKind == 0) image->pixels = canvas.rgb;
        for (int y = 0; y < 256; ++y) {
          for (int x = 0; x < 256; ++x) {
            const Colour s = pixelAt(*source, x, y);
            const Colour colour =
                (s & 0xFFFFFFu) | (alphaOf(s) * static_cast<std::uint32_t>(alpha) / 255) << 24;
            const Colour under = pixelAt(*before, x, y);
            // pixelAt reads a 24-bit pixel with alpha 255, as the self-blit test expects, so
            // 24-bit and canvas results are compared with that top byte set.
            const Colour expected = targetKind == 32
                                        ? referenceBlend32(under, colour)
                                        : referenceBlend24(under, colour) | 0xFF000000u;
            ASSERT_EQ(pixelAt(*image, x, y), expected)
                << "source " << sourceDepth << " target " << targetKind << " alpha " << alpha
                << " at " << x << "," << y;
          }
        }
      }
    }
  }
}

// Every pair of colour alpha and target alpha, with channel values at and between the extremes.
TEST(BlendTest, PixelWritesMatchThePlainFormulaForEveryAlphaPair) {
  const std::pair<std::uint32_t, std::uint32_t> channels[] = {
      {0, 0}, {255, 0}, {0, 255}, {255, 255}, {200, 13}, {1, 254}, {128, 127}, {77, 78}};
  ImageHandle image = newImage(1, 1, 32);
  DrawingContext context;
  ASSERT_TRUE(context.beginDrawing(image.get()));
  context.setDrawMode(DrawMode::Blend);
  // 256 x 256 alpha pairs times 8 channel pairs is 524288 writes. The pixel is reset through
  // setPixelAt while the context stays open, and in Blend mode readPixel on a 32-bit image returns
  // the alpha too.
  for (std::uint32_t a = 0; a < 256; ++a) {
    for (std::uint32_t dA = 0; dA < 256; ++dA) {
      for (const auto& [s, d] : channels) {
        const Colour under = packRGBA(d, 255 - d, d / 2, dA);
        const Colour colour = packRGBA(s, s / 3, 255 - s, a);
        setPixelAt(*image, 0, 0, under);
        context.writePixel(0, 0, colour);
        ASSERT_EQ(context.readPixel(0, 0), referenceBlend32(under, colour))
            << "a " << a << " dA " << dA << " s " << s << " d " << d;
      }
    }
  }
}

TEST(ModesTest, EachModeWritesItsOwnBytes) {
  const Colour colour = packRGBA(10, 20, 30, 40);
  const Colour start = packRGBA(100, 110, 120, 130);
  // Drawing (10, 20, 30, 40) on (100, 110, 120, 130): Plain and Outline replace the channels and
  // keep the 32-bit alpha 130, while AlphaOnly writes only alpha 40 and changes nothing on 24
  // bits. Blend on 32 bits: total = 40 * 255 + 130 * 215 = 38150, first channel (102000 + 2795000)
  // / 38150 = 75, alpha 38150 / 255 = 149. On 24 bits the first channel is (400 + 21500) / 255 =
  // 85.
  const struct {
    DrawMode mode;
    Colour on32, on24;
  } cases[] = {
      {DrawMode::Plain, packRGBA(10, 20, 30, 130), packRGBA(10, 20, 30, 255)},
      {DrawMode::Outline, packRGBA(10, 20, 30, 130), packRGBA(10, 20, 30, 255)},
      {DrawMode::AlphaOnly, packRGBA(100, 110, 120, 40), packRGBA(100, 110, 120, 255)},
      {DrawMode::Blend, referenceBlend32(start, colour),
       referenceBlend24(start, colour) | 0xFF000000u},
  };
  for (const auto& c : cases) {
    for (const int depth : {32, 24}) {
      ImageHandle image = makeImage(1, 1, depth, start);
      DrawingContext context;
      ASSERT_TRUE(context.beginDrawing(image.get()));
      context.setDrawMode(c.mode);
      context.writePixel(0, 0, colour);
      context.endDrawing();
      EXPECT_EQ(pixelAt(*image, 0, 0), depth == 32 ? c.on32 : c.on24)
          << "mode " << static_cast<int>(c.mode) << " depth " << depth;
    }
  }
}

TEST(ModesTest, ReadPixelGivesAlphaOnlyOnA32BitTargetInBlendOrAlphaOnly) {
  ImageHandle rgba = makeImage(1, 1, 32, packRGBA(1, 2, 3, 4));
  ImageHandle rgb = makeImage(1, 1, 24, packRGB(1, 2, 3));
  const struct {
    DrawMode mode;
    Colour on32;
  } cases[] = {{DrawMode::Plain, packRGB(1, 2, 3)},
               {DrawMode::Outline, packRGB(1, 2, 3)},
               {DrawMode::AlphaOnly, packRGBA(1, 2, 3, 4)},
               {DrawMode::Blend, packRGBA(1, 2, 3, 4)}};
  // One context is reopened on each target in turn, and its mode is set again after every opening
  // because opening resets it.
  DrawingContext context;
  for (const auto& c : cases) {
    ASSERT_TRUE(context.beginDrawing(rgba.get()));
    context.setDrawMode(c.mode);
    // On 32 bits, Plain and Outline read the pixel in packRGB form, without its alpha; a read
    // right of or above the image gives 0.
    EXPECT_EQ(context.readPixel(0, 0), c.on32);
    EXPECT_EQ(context.readPixel(1, 0), 0u);
    EXPECT_EQ(context.readPixel(0, -1), 0u);
    ASSERT_TRUE(context.beginDrawing(rgb.get()));
    context.setDrawMode(c.mode);
    EXPECT_EQ(context.readPixel(0, 0), packRGB(1, 2, 3));
  }
}

TEST(ContextTest, OpensOnlyOnExistingTargetsAndStartsPlain) {
  DrawingContext context;
  EXPECT_FALSE(context.beginDrawing(static_cast<Image*>(nullptr)));
  EXPECT_FALSE(context.beginDrawing(static_cast<CanvasBuffer*>(nullptr)));
  ImageHandle image = newImage(2, 2, 32);
  ImageHandle shrunk = newImage(2, 2, 32);
  // Scaling to zero width fails and leaves the image without a picture, so beginDrawing refuses
  // it.
  ASSERT_FALSE(scaleImage(shrunk.get(), 0, 2));
  EXPECT_FALSE(context.beginDrawing(shrunk.get()));
  EXPECT_FALSE(context.isOpen());

  // A closed context draws nothing.
  context.drawBox(0, 0, 2, 2, packRGB(9, 9, 9));
  context.writePixel(0, 0, packRGB(9, 9, 9));
  EXPECT_EQ(context.readPixel(0, 0), 0u);
  EXPECT_EQ(pixelAt(*image, 0, 0), packRGBA(0, 0, 0, 255));

  ASSERT_TRUE(context.beginDrawing(image.get()));
  context.setDrawMode(DrawMode::Blend);
  context.endDrawing();
  // Closing and reopening drops the Blend mode set before.
  ASSERT_TRUE(context.beginDrawing(image.get()));
  EXPECT_EQ(context.drawMode(), DrawMode::Plain);
}

TEST(BoxTest, FilledAndOutlinedBoxesCoverTheirPixels) {
  // A box runs from (x, y) by its size, and a negative size reaches back: x 20 with width -10
  // covers 10 to 19. Sides add without overflow: INT_MIN + INT_MAX ends at -1, before the canvas,
  // and 29 with INT_MIN covers up to 28. An outline one row high, or 2 x 2, has no inside, so it
  // fills its area.
  const struct {
    DrawMode mode;
    int x, y, width, height;
    std::set<std::pair<int, int>> covered;
  } cases[] = {
      {DrawMode::Plain, 20, 2, -10, 1, rectangle(10, 2, 19, 2)},
      {DrawMode::Plain, 5, 5, -3, -2, rectangle(2, 3, 4, 4)},
      {DrawMode::Plain, -5, -5, 7, 8, rectangle(0, 0, 1, 2)},
      {DrawMode::Plain, 3, 3, 0, 5, {}},
      {DrawMode::Plain, INT_MIN, INT_MIN, INT_MAX, INT_MAX, {}},
      {DrawMode::Plain, INT_MAX, INT_MAX, INT_MAX, INT_MAX, {}},
      {DrawMode::Plain, 29, 19, INT_MIN, INT_MIN, rectangle(0, 0, 28, 18)},
      {DrawMode::Plain, -100, 7, INT_MAX, 1, rectangle(0, 7, 29, 7)},
      {DrawMode::Outline, 10, 11, 3, 1, rectangle(10, 11, 12, 11)},
      {DrawMode::Outline, 0, 0, 0, 4, {}},
      {DrawMode::Outline, 5, 5, 2, 2, rectangle(5, 5, 6, 6)},
  };
  for (const auto& c : cases) {
    CanvasBuffer canvas(false, 30, 20);
    DrawingContext context;
    ASSERT_TRUE(context.beginDrawing(&canvas));
    context.setDrawMode(c.mode);
    context.drawBox(c.x, c.y, c.width, c.height, packRGB(0, 0, 0));
    context.endDrawing();
    EXPECT_EQ(paintedPixels(canvas), c.covered)
        << c.x << "," << c.y << " " << c.width << "x" << c.height;
  }
}

TEST(BoxTest, OutlineDrawsOnlyTheBorderClippedToTheTarget) {
  CanvasBuffer canvas(false, 30, 20);
  DrawingContext context;
  ASSERT_TRUE(context.beginDrawing(&canvas));
  context.setDrawMode(DrawMode::Outline);
  context.drawBox(2, 3, 5, 4, packRGB(0, 0, 0));
  context.drawBox(27, -2, 10, 5, packRGB(0, 0, 0));  // right column and top row fall outside
  context.endDrawing();
  // The first box has rows 3 and 6 and columns 2 and 6. The second spans x 27 to 36 and y -2 to 2,
  // so only its bottom row at y 2 and its left column clipped to y 0 to 1 remain, with no edge
  // drawn along the canvas border.
  std::set<std::pair<int, int>> expected = rectangle(2, 3, 6, 3);
  expected.merge(rectangle(2, 6, 6, 6));
  expected.merge(rectangle(2, 4, 2, 5));
  expected.merge(rectangle(6, 4, 6, 5));
  expected.merge(rectangle(27, 2, 29, 2));
  expected.merge(rectangle(27, 0, 27, 1));
  EXPECT_EQ(paintedPixels(canvas), expected);
}

TEST(BoxTest, AlphaOnlyClearsA32BitImageAndLeavesA24BitOne) {
  ImageHandle rgba = newImage(3, 3, 32);
  ImageHandle rgb = makeImage(3, 3, 24, packRGB(5, 6, 7));
  const std::vector<std::uint8_t> rgbBefore = rgb->pixels;
  DrawingContext context;
  for (Image* image : {rgba.get(), rgb.get()}) {
    ASSERT_TRUE(context.beginDrawing(image));
    context.setDrawMode(DrawMode::AlphaOnly);
    context.drawBox(0, 0, 3, 3, packRGBA(0, 0, 0, 0));
    context.endDrawing();
  }
  // On the new black 32-bit image, alpha is the only non-zero byte, so alpha 0 clears every byte;
  // a 24-bit image has no alpha to write.
  EXPECT_EQ(rgba->pixels, std::vector<std::uint8_t>(3 * 3 * 4, 0));
  EXPECT_EQ(rgb->pixels, rgbBefore);
}

TEST(LineTest, LinesRunFromTheStartByTheirSize) {
  // A line runs from (x, y) over width columns and height rows, either of them negative to go
  // back, and a zero in either draws nothing. Height -4 from row 9 covers rows 6 to 9. INT_MAX
  // with width INT_MIN covers INT_MAX down to 0, all 30 columns here. A slanted line sets one
  // pixel per step along its longer side: 5 rows by 3 columns gives x 5, 4, 4, 3, 3.
  const struct {
    int x, y, width, height;
    std::set<std::pair<int, int>> covered;
  } cases[] = {
      {0, 5, 0, 1, {}},
      {0, 5, 3, 0, {}},
      {0, 5, 3, 1, rectangle(0, 5, 2, 5)},
      {4, 1, 1, 3, rectangle(4, 1, 4, 3)},
      {6, 2, -3, 1, rectangle(4, 2, 6, 2)},
      {6, 9, 1, -4, rectangle(6, 6, 6, 9)},
      {-3, 0, 5, 1, rectangle(0, 0, 1, 0)},
      {INT_MIN, 4, INT_MAX, 1, {}},  // ends at x = -2
      {INT_MAX, 4, INT_MIN, 1, rectangle(0, 4, 29, 4)},
      {3, INT_MAX, 1, INT_MIN, rectangle(3, 0, 3, 19)},
      {0, 0, 4, 4, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {5, 0, -3, 5, {{5, 0}, {4, 1}, {4, 2}, {3, 3}, {3, 4}}},
  };
  for (const auto& c : cases) {
    CanvasBuffer canvas(false, 30, 20);
    DrawingContext context;
    ASSERT_TRUE(context.beginDrawing(&canvas));
    context.drawLine(c.x, c.y, c.width, c.height, packRGB(0, 0, 0));
    context.endDrawing();
    EXPECT_EQ(paintedPixels(canvas), c.covered)
        << c.x << "," << c.y << " " << c.width << "x" << c.height;
  }
}

TEST(LineTest, ExtremeSlantedLinesStayInsideTheTarget) {
  const int extremes[] = {INT_MIN, -1000000, -1, 0, 7, 1000000, INT_MAX};
  CanvasBuffer canvas(false, 30, 20);
  DrawingContext context;
  ASSERT_TRUE(context.beginDrawing(&canvas));
  for (const int a : extremes) {
    for (const int b : extremes) {
      // Every pairing of the extremes as start and size must be clipped without overflow or writes
      // outside the canvas; the test then only checks that something was painted.
      context.drawLine(a, b, b, a, packRGB(0, 0, 0));
      context.drawLine(b, 3, a, b, packRGB(0, 0, 0));
    }
  }
  context.endDrawing();
  EXPECT_FALSE(paintedPixels(canvas).empty());

  // The longest line from the origin is clipped to exactly the diagonal inside the canvas.
  CanvasBuffer diagonal(false, 30, 20);
  ASSERT_TRUE(context.beginDrawing(&diagonal));
  context.drawLine(0, 0, INT_MAX, INT_MAX, packRGB(0, 0, 0));
  context.endDrawing();
  std::set<std::pair<int, int>> expected;
  for (int i = 0; i < 20; ++i)
    expected.insert({i, i});
  EXPECT_EQ(paintedPixels(diagonal), expected);
}

TEST(BlitTest, ImagesAreClippedAtEveryEdge) {
  // The 4 x 4 source at (-2, -3) keeps only the right half of its last row, at canvas row 0. At
  // (-4, 0) or (30, 0) it lies just outside, and at INT_MAX - 2 its right edge must not wrap round
  // to the left.
  const struct {
    int x, y;
    std::set<std::pair<int, int>> covered;
  } cases[] = {
      {-2, -3, rectangle(0, 0, 1, 0)},
      {28, 18, rectangle(28, 18, 29, 19)},
      {-4, 0, {}},
      {30, 0, {}},
      {INT_MIN, INT_MIN, {}},
      {INT_MAX, INT_MAX, {}},
      {INT_MAX - 2, 0, {}},
      {10, 10, rectangle(10, 10, 13, 13)},
  };
  ImageHandle source = makeImage(4, 4, 32, packRGBA(0, 0, 0, 255));
  for (const auto& c : cases) {
    CanvasBuffer canvas(false, 30, 20);
    DrawingContext context;
    ASSERT_TRUE(context.beginDrawing(&canvas));
    context.setDrawMode(DrawMode::Blend);
    context.blitImage(source.get(), c.x, c.y, 255);
    context.endDrawing();
    EXPECT_EQ(paintedPixels(canvas), c.covered) << c.x << "," << c.y;
  }
}

TEST(BlitTest, SourcePixelsLandAtTheirOffset) {
  ImageHandle source = makeImage(3, 2, 24, 0);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x)
      setPixelAt(*source, x, y, packRGB(x, y, 9));
  }
  ImageHandle image = makeImage(4, 4, 32, packRGBA(200, 200, 200, 0));
  DrawingContext context;
  ASSERT_TRUE(context.beginDrawing(image.get()));
  context.setDrawMode(DrawMode::Blend);
  // Source row 1 lands on image row 0, and source column 2 falls past the right edge. The opaque
  // 24-bit source replaces the target's alpha 0 with 255, and untouched pixels keep theirs.
  context.blitImage(source.get(), 2, -1, 255);
  context.endDrawing();
  EXPECT_EQ(pixelAt(*image, 2, 0), packRGBA(0, 1, 9, 255));
  EXPECT_EQ(pixelAt(*image, 3, 0), packRGBA(1, 1, 9, 255));
  EXPECT_EQ(pixelAt(*image, 1, 0), packRGBA(200, 200, 200, 0));
  EXPECT_EQ(pixelAt(*image, 2, 1), packRGBA(200, 200, 200, 0));
}

TEST(BlitTest, DrawingAnImageOntoItselfReadsTheOriginal) {
  ImageHandle image = makeImage(3, 1, 24, 0);
  for (int x = 0; x < 3; ++x)
    setPixelAt(*image, x, 0, packRGB(x + 1, 0, 0));
  DrawingContext context;
  ASSERT_TRUE(context.beginDrawing(image.get()));
  context.setDrawMode(DrawMode::Blend);
  // Blitting an image onto itself one pixel right must read the original: copying in place from
  // the left would reread pixel 1 after overwriting it and make pixel 2 equal 1.
  context.blitImage(image.get(), 1, 0, 255);
  context.endDrawing();
  EXPECT_EQ(pixelAt(*image, 1, 0), packRGBA(1, 0, 0, 255));
  EXPECT_EQ(pixelAt(*image, 2, 0), packRGBA(2, 0, 0, 255));
}

TEST(ScaleTest, SameSizeChangesNoByte) {
  ImageHandle image = makeImage(5, 4, 32, packRGBA(12, 34, 56, 0));
  setPixelAt(*image, 2, 2, packRGBA(1, 2, 3, 200));
  const std::vector<std::uint8_t> before = image->pixels;
  // An unchanged size must not resample, so even colour bytes under alpha 0 stay.
  EXPECT_TRUE(scaleImage(image.get(), 5, 4));
  EXPECT_EQ(image->pixels, before);
}

TEST(ScaleTest, FailedScaleLeavesTheImageWithoutAPicture) {
  // Each size is one newImage would refuse, tried on both depths.
  const std::pair<int, int> sizes[] = {{0, 4}, {4, 0}, {-3, 4}, {32768, 4}, {4, INT_MAX}};
  for (const int depth : {32, 24}) {
    for (const auto& [width, height] : sizes) {
      ImageHandle image = makeImage(5, 4, depth, packRGBA(12, 34, 56, 255));
      EXPECT_FALSE(scaleImage(image.get(), width, height));
      EXPECT_FALSE(imageExists(image));
      EXPECT_EQ(widthOf(image), 0);
      EXPECT_EQ(cloneImage(image), nullptr);

      CanvasBuffer canvas(false, 8, 8);
      DrawingContext context;
      ASSERT_TRUE(context.beginDrawing(&canvas));
      context.setDrawMode(DrawMode::Blend);
      // Blitting the emptied image must draw nothing.
      context.blitImage(image.get(), 0, 0, 255);
      context.endDrawing();
      EXPECT_TRUE(paintedPixels(canvas).empty());
    }
  }
}

// The same drawing on a whole canvas and on bands of it, each band its own context.
TEST(BandContextTest, BandsMakeTheSamePictureAsTheWholeCanvas) {
  std::mt19937 random(17);
  const auto value = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  ImageHandle sprite = testing::makeImage(9, 7, 32, 0);
  for (std::size_t i = 0; i < sprite->pixels.size(); ++i) {
    sprite->pixels[i] = static_cast<std::uint8_t>(value(0, 255));
  }
  struct Step {
    int kind, x, y, w, h;
    Colour colour;
    DrawMode mode;
  };
  std::vector<Step> steps;
  const DrawMode modes[] = {DrawMode::Plain, DrawMode::Outline, DrawMode::Blend};
  // Makes 300 random steps of four kinds in Plain, Outline or Blend, many reaching past the 60 x
  // 70 canvas; a blit uses w + 30 as its alpha, from 0 to 70.
  for (int i = 0; i < 300; ++i) {
    steps.push_back({value(0, 3), value(-20, 80), value(-20, 90), value(-30, 40), value(-30, 40),
                     packRGBA(unsigned(value(0, 255)), unsigned(value(0, 255)),
                              unsigned(value(0, 255)), unsigned(value(0, 255))),
                     modes[value(0, 2)]});
  }
  const auto draw = [&](DrawingContext& context) {
    for (const Step& s : steps) {
      context.setDrawMode(s.mode);
      if (s.kind == 0) context.drawBox(s.x, s.y, s.w, s.h, s.colour);
      if (s.kind == 1) context.drawLine(s.x, s.y, s.w, s.h, s.colour);
      if (s.kind == 2) context.blitImage(sprite.get(), s.x, s.y, s.w + 30);
      if (s.kind == 3) context.writePixel(s.x, s.y, s.colour);
    }
  };
  CanvasBuffer whole(false, 60, 70);
  DrawingContext context;
  ASSERT_TRUE(context.beginDrawing(&whole));
  draw(context);
  context.endDrawing();

  for (const int bandRows : {1, 7, 16, 70}) {
    CanvasBuffer banded(false, 60, 70);
    for (int first = 0; first < banded.height; first += bandRows) {
      DrawingContext band;
      // 16 does not divide 70, so std::min gives the last band the 70 - 64 = 6 rows left.
      ASSERT_TRUE(band.beginDrawing(&banded, first, std::min(bandRows, banded.height - first)));
      draw(band);
      // Reads see the band's own rows, in canvas coordinates, and nothing outside it.
      const std::uint8_t* p =
          banded.rgb.data() + (std::size_t(first) * std::size_t(banded.width) + 5) * 3;
      EXPECT_EQ(band.readPixel(5, first), packRGB(p[0], p[1], p[2]));
      if (first > 0) {
        EXPECT_EQ(band.readPixel(5, first - 1), 0u);
      }
      band.endDrawing();
    }
    // Every band replays the whole step list, clipped to its own rows, and together the bands must
    // match the single whole-canvas pass byte for byte.
    EXPECT_EQ(banded.rgb, whole.rgb) << bandRows;
  }
  CanvasBuffer canvas(false, 10, 10);
  DrawingContext band;
  // A band must lie within the canvas: rows 5 to 10 run past the last row 9, and a negative first
  // row is refused.
  EXPECT_FALSE(band.beginDrawing(&canvas, 5, 6));  // past the last row
  EXPECT_FALSE(band.beginDrawing(&canvas, -1, 2));
}

}  // namespace
}  // namespace tessaly
