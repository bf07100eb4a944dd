#include "atlas/pack_atlas.h"

#include <gtest/gtest.h>

#include "files/decode_budget.h"
#include "model/document.h"
#include "support/test_support.h"

namespace tessaly::testing {
namespace {

// A frame of w x h whose pixels inside the given border are all different and opaque.
SharedImage patterned(int w, int h, int border, unsigned seed) {
  ImageHandle image = makeImage(w, h, 32, 0);
  for (int y = border; y < h - border; ++y) {
    for (int x = border; x < w - border; ++x) {
      setPixelAt(*image, x, y, packRGBA(unsigned(x * 9 + seed), unsigned(y * 5), seed, 255));
    }
  }
  return image;
}

const AtlasFrame& frameNamed(const Atlas& atlas, const std::string& name) {
  for (const AtlasPage& page : atlas.pages) {
    for (const AtlasFrame& frame : page.frames) {
      if (frame.name == name) return frame;
    }
  }
  throw std::out_of_range(name);
}

// Scaled by k, every recorded rectangle is k times larger and every pixel a k x k block, but a
// frame where nothing shows keeps one pixel.
TEST(PackAtlas, TrimRecordsWhereTheShownPartSitsAndATransparentFrameKeepsOnePixel) {
  Document marks;
  const std::vector<PackFrame> frames = {{"a", {}, patterned(10, 8, 2, 1), {}},
                                         {"b", {}, makeImage(6, 4, 32, 0), {}}};
  for (const int k : {1, 3}) {
    SCOPED_TRACE(k);
    AtlasPackOptions options;
    options.layout = AtlasLayout::MaxRects;
    options.trim = true;
    options.scale = k;
    const PackedAtlas packed = packAtlas(frames, options, marks);
    ASSERT_EQ(packed.error, "");
    const AtlasFrame& a = frameNamed(packed.atlas, "a");
    EXPECT_TRUE(a.trimmed);
    EXPECT_EQ(a.spriteSourceSize, (AtlasRect{2 * k, 2 * k, 6 * k, 4 * k}));
    EXPECT_EQ(a.frame.w, 6 * k);
    EXPECT_EQ(a.sourceW, 10 * k);
    EXPECT_EQ(a.sourceH, 8 * k);
    for (int y = 0; y < a.frame.h; ++y) {
      for (int x = 0; x < a.frame.w; ++x) {
        ASSERT_EQ(pixelAt(*packed.pages[0], a.frame.x + x, a.frame.y + y),
                  pixelAt(*frames[0].image, 2 + x / k, 2 + y / k))
            << x << "," << y;
      }
    }
    const AtlasFrame& b = frameNamed(packed.atlas, "b");
    EXPECT_EQ(b.spriteSourceSize, (AtlasRect{0, 0, 1, 1}));
    EXPECT_EQ(b.frame.w, 1);
    EXPECT_EQ(b.sourceW, 6 * k);
    EXPECT_EQ(packed.atlas.animations, (std::vector<AtlasAnimation>{{"", 0, 1}}));
  }
}

TEST(PackAtlas, DedupeStoresIdenticalFramesOnce) {
  Document marks;
  // b shows what a shows, shifted inside a larger frame: identical once trimmed.
  ImageHandle shifted = makeImage(12, 12, 32, 0);
  const SharedImage a = patterned(8, 8, 0, 3);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x)
      setPixelAt(*shifted, x + 3, y + 1, pixelAt(*a, x, y));
  }
  const std::vector<PackFrame> frames = {
      {"a", {}, a, {}}, {"b", {}, std::move(shifted), {}}, {"c", {}, patterned(8, 8, 0, 4), {}}};
  AtlasPackOptions options;
  options.layout = AtlasLayout::MaxRects;
  options.trim = options.dedupe = true;
  const PackedAtlas packed = packAtlas(frames, options, marks);
  ASSERT_EQ(packed.error, "");
  EXPECT_EQ(frameNamed(packed.atlas, "a").frame, frameNamed(packed.atlas, "b").frame);
  EXPECT_EQ(frameNamed(packed.atlas, "b").spriteSourceSize, (AtlasRect{3, 1, 8, 8}));
  EXPECT_NE(frameNamed(packed.atlas, "a").frame, frameNamed(packed.atlas, "c").frame);
}

TEST(PackAtlas, ExtrusionRepeatsTheEdgePixelsAroundEveryFrame) {
  Document marks;
  const std::vector<PackFrame> frames = {{"a", {}, patterned(5, 4, 0, 7), {}},
                                         {"b", {}, patterned(3, 6, 0, 8), {}}};
  for (const AtlasLayout layout : {AtlasLayout::MaxRects, AtlasLayout::Grid}) {
    AtlasPackOptions options;
    options.layout = layout;
    options.columns = 2;
    options.extrude = 2;
    options.padding = 1;
    const PackedAtlas packed = packAtlas(frames, options, marks);
    ASSERT_EQ(packed.error, "");
    const Image& page = *packed.pages[0];
    for (std::size_t i = 0; i < frames.size(); ++i) {
      const AtlasRect r = frameNamed(packed.atlas, frames[i].name).frame;
      const Image& source = *frames[i].image;
      for (int y = -2; y < r.h + 2; ++y) {
        for (int x = -2; x < r.w + 2; ++x) {
          const int sx = std::clamp(x, 0, r.w - 1), sy = std::clamp(y, 0, r.h - 1);
          ASSERT_EQ(pixelAt(page, r.x + x, r.y + y), pixelAt(source, sx, sy))
              << frames[i].name << " " << x << "," << y;
        }
      }
    }
  }
}

// Pixels of every kind a frame may hold: opaque, translucent, and transparent with colour left in
// them (a transparent pixel is black on a page whatever its colour).
ImageHandle mixedAlpha(int w, int h, int depth, unsigned seed) {
  ImageHandle image = makeImage(w, h, depth, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const unsigned i = unsigned(x * 7 + y * 13) + seed;
      const unsigned alpha = i % 5 == 0 ? 0 : i % 5 == 1 ? 255 : i * 37 % 254 + 1;
      setPixelAt(*image, x, y, packRGBA(i * 11 % 256, i * 29 % 256, seed % 256, alpha));
    }
  }
  if (depth == 32) {
    // A transparent margin for trimming, with colour in it.
    for (int x = 0; x < w; ++x)
      setPixelAt(*image, x, 0, packRGBA(200, 100, 50, 0));
  }
  return image;
}

// The page as the frames blended one by one onto a transparent page, then each frame's edge
// pixels repeated extrude pixels outward: what a page must hold, frame by frame. Each frame's
// stored part is scaled from grid to unitPixels pixels a unit, as packAtlasInUnits scales it
// (packAtlas scales by options.scale from a grid of 1).
ImageHandle blendedPage(const PackedAtlas& packed, std::size_t pageIndex,
                        const std::vector<PackFrame>& frames, int grid, int unitPixels,
                        int extrude) {
  const AtlasPage& page = packed.atlas.pages[pageIndex];
  ImageHandle blended = newZeroedImage(page.width, page.height, 32);
  std::vector<AtlasRect> drawn;
  DrawingContext context;
  context.beginDrawing(blended.get());
  context.setDrawMode(DrawMode::Blend);
  for (const AtlasFrame& frame : page.frames) {
    // A frame stored once for several is drawn once.
    if (std::find(drawn.begin(), drawn.end(), frame.frame) != drawn.end()) continue;
    drawn.push_back(frame.frame);
    const AtlasRect& shown = frame.spriteSourceSize;
    const auto source = [&](int pixels) { return pixels * grid / unitPixels; };
    ImageHandle picture = cropImage(frames[std::size_t(frame.index)].image.get(), source(shown.x),
                                    source(shown.y), source(shown.w), source(shown.h));
    scaleImage(picture.get(), shown.w, shown.h,
               unitPixels % grid == 0 ? ScaleFilter::Nearest : ScaleFilter::Smooth);
    context.blitImage(picture.get(), frame.frame.x, frame.frame.y, 255);
  }
  context.endDrawing();
  const Image inside = *blended;
  for (const AtlasRect& r : drawn) {
    for (int y = r.y - extrude; y < r.y + r.h + extrude; ++y) {
      for (int x = r.x - extrude; x < r.x + r.w + extrude; ++x) {
        setPixelAt(
            *blended, x, y,
            pixelAt(inside, std::clamp(x, r.x, r.x + r.w - 1), std::clamp(y, r.y, r.y + r.h - 1)));
      }
    }
  }
  return blended;
}

TEST(PackAtlas, PagesHoldExactlyTheFramesBlendedOntoATransparentPage) {
  Document marks;
  std::vector<PackFrame> frames;
  for (int i = 0; i < 12; ++i) {
    const int depth = i % 4 == 3 ? 24 : 32;
    frames.push_back({"f" + std::to_string(i),
                      {},
                      mixedAlpha(3 + i * 5 % 9, 2 + i * 7 % 11, depth, unsigned(i * 40)),
                      {}});
  }
  frames.push_back({"blank", {}, makeImage(5, 5, 32, packRGBA(9, 8, 7, 0)), {}});
  frames.push_back({"again", {}, frames[1].image, {}});
  // Units of grid pixels (0: packAtlas, scaled by unitPixels) made unitPixels pixels.
  const struct {
    const char* what;
    AtlasLayout layout;
    bool trim;
    int extrude;
    int grid;
    int unitPixels;
    int maxSize;
  } cases[] = {
      {"grid", AtlasLayout::Grid, false, 0, 0, 1, 2048},
      {"grid, extruded and scaled", AtlasLayout::Grid, false, 2, 0, 3, 2048},
      {"maxrects trimmed", AtlasLayout::MaxRects, true, 0, 0, 1, 2048},
      {"maxrects trimmed, extruded", AtlasLayout::MaxRects, true, 3, 0, 1, 2048},
      {"maxrects trimmed, scaled, extruded, on several pages", AtlasLayout::MaxRects, true, 1, 0, 2,
       48},
      {"maxrects trimmed, extruded, resampled smoothly", AtlasLayout::MaxRects, true, 1, 2, 3,
       2048},
      {"grid in units of 2, halved", AtlasLayout::Grid, false, 1, 2, 1, 2048},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AtlasPackOptions options;
    options.layout = c.layout;
    options.columns = 4;
    options.trim = options.dedupe = c.trim;
    options.padding = 1;
    options.extrude = c.extrude;
    options.maxSize = c.maxSize;
    options.multipage = true;
    PackedAtlas packed;
    if (c.grid == 0) {
      options.scale = c.unitPixels;
      packed = packAtlas(frames, options, marks);
    } else {
      std::vector<PackedAtlas> atlases;
      ASSERT_EQ(packAtlasInUnits(frames, options, marks, c.grid, {c.unitPixels}, nullptr, atlases),
                "");
      packed = std::move(atlases.front());
    }
    ASSERT_EQ(packed.error, "");
    const int grid = std::max(c.grid, 1);
    const int extrude = c.extrude * (c.grid == 0 ? 1 : c.unitPixels);
    if (c.maxSize < 2048) {
      EXPECT_GT(packed.pages.size(), 1u);
    }
    for (std::size_t p = 0; p < packed.pages.size(); ++p) {
      EXPECT_EQ(packed.pages[p]->pixels,
                blendedPage(packed, p, frames, grid, c.unitPixels, extrude)->pixels)
          << "page " << p;
    }
  }
}

TEST(PackAtlas, AGridGivesEveryFrameACellOfTheLargestFrame) {
  Document marks;
  const std::vector<PackFrame> frames = {{"a", {}, patterned(4, 4, 0, 1), {}},
                                         {"b", {}, patterned(9, 3, 0, 2), {}},
                                         {"c", {}, patterned(2, 7, 0, 3), {}}};
  AtlasPackOptions options;
  options.columns = 2;
  options.padding = 1;
  options.scale = 2;
  const PackedAtlas packed = packAtlas(frames, options, marks);
  ASSERT_EQ(packed.error, "");
  // Cells of 18 x 14 (the largest sides, doubled), one pixel apart: 2 columns, 2 lines.
  EXPECT_EQ(packed.atlas.pages[0].width, 37);
  EXPECT_EQ(packed.atlas.pages[0].height, 29);
  EXPECT_EQ(frameNamed(packed.atlas, "b").frame, (AtlasRect{19, 0, 18, 6}));
  EXPECT_EQ(frameNamed(packed.atlas, "c").frame, (AtlasRect{0, 15, 4, 14}));
  EXPECT_FALSE(frameNamed(packed.atlas, "c").trimmed);
  // Scaled by 2: every pixel a 2 x 2 block.
  EXPECT_EQ(pixelAt(*packed.pages[0], 19 + 3, 1), pixelAt(*frames[1].image, 1, 0));
}

TEST(PackAtlas, RefusesWhatCannotBePacked) {
  Document marks;
  AtlasPackOptions options;
  options.layout = AtlasLayout::MaxRects;
  options.maxSize = 16;
  EXPECT_NE(packAtlas({{"big", {}, patterned(20, 4, 0, 1), {}}}, options, marks).error.find("big"),
            std::string::npos);
  std::vector<PackFrame> many;
  for (int i = 0; i < 9; ++i)
    many.push_back({std::to_string(i), {}, patterned(8, 8, 0, unsigned(i)), {}});
  options.padding = 0;
  const PackedAtlas refused = packAtlas(many, options, marks);
  EXPECT_NE(refused.error.find("only 4 of the 9"), std::string::npos) << refused.error;
  EXPECT_TRUE(refused.pages.empty());
  options.multipage = true;
  const PackedAtlas pages = packAtlas(many, options, marks);
  EXPECT_EQ(pages.error, "");
  EXPECT_EQ(pages.pages.size(), 3u);

  // Both hold 2304 pixels: the nine frames of 8 x 8 scaled by 2 (9 x 256), and unscaled but each
  // with a border of 4 extruded pixels, nine pages of 16 x 16, all composed before they are
  // written. One pixel less is refused by name, the pixels themselves are taken.
  const struct {
    int scale;
    int extrude;
    const char* what;
  } cases[] = {{2, 0, "the frames scaled by 2"}, {1, 4, "the 9 pages"}};
  const std::uint64_t before = decodedPixelLimit();
  options.maxSize = 16;
  for (const auto& c : cases) {
    options.scale = c.scale;
    options.extrude = c.extrude;
    setDecodedPixelLimit(2303);
    EXPECT_EQ(packAtlas(many, options, marks).error,
              std::string(c.what) +
                  " would hold 2304 pixels, more than the limit of 2303 pixels (--max-pixels)");
    setDecodedPixelLimit(2304);
    EXPECT_EQ(packAtlas(many, options, marks).error, "") << c.what;
  }
  setDecodedPixelLimit(before);
}

}  // namespace
}  // namespace tessaly::testing
