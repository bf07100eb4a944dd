#include "atlas/scale_variants.h"

#include <gtest/gtest.h>

#include "model/document.h"
#include "support/test_support.h"

namespace tessaly::testing {
namespace {

// A frame of w x h whose pixels inside the given margins (left, top, right, bottom) are all
// different and opaque, transparent outside.
SharedImage patterned(int w, int h, int left, int top, int right, int bottom, unsigned seed) {
  ImageHandle image = makeImage(w, h, 32, 0);
  for (int y = top; y < h - bottom; ++y) {
    for (int x = left; x < w - right; ++x) {
      setPixelAt(*image, x, y, packRGBA(unsigned(x * 17 + seed), unsigned(y * 29), seed, 255));
    }
  }
  return image;
}

// Odd sizes, and margins that trimming aligned to 2 pixels must grow outward.
std::vector<PackFrame> oddFrames() {
  return {{"a", {}, patterned(7, 5, 1, 1, 0, 0, 10), {}},
          {"b", {}, patterned(9, 11, 0, 3, 2, 1, 70), {}},
          {"c", {}, patterned(13, 6, 3, 0, 1, 2, 130), {}},
          {"d", {}, patterned(7, 5, 1, 1, 0, 0, 10), {}},  // the same picture as a
          {"e", {}, makeImage(5, 3, 32, 0), {}}};          // nothing shows
}

std::vector<ScaleVariant> variantsOf(const std::string& text) {
  std::vector<ScaleVariant> variants;
  EXPECT_EQ(parseScaleVariants(text, variants), "") << text;
  return variants;
}

AtlasRect times(const AtlasRect& r, int k) {
  return {r.x * k, r.y * k, r.w * k, r.h * k};
}

TEST(ScaleVariants, ParsesScaleSuffixPairsAndRefusesUnusableLists) {
  const std::vector<ScaleVariant> parsed = variantsOf("1:@2x,0.5:,0.125:-small,2.75:@big");
  EXPECT_EQ(parsed,
            (std::vector<ScaleVariant>{{1000, "@2x"}, {500, ""}, {125, "-small"}, {2750, "@big"}}));
  std::vector<std::string> texts;
  for (const ScaleVariant& variant : parsed)
    texts.push_back(scaleText(variant));
  EXPECT_EQ(texts, (std::vector<std::string>{"1", "0.5", "0.125", "2.75"}));

  const struct {
    const char* text;
    const char* why;  // a part of the reason given
  } refused[] = {
      {"", "is not SCALE:SUFFIX"},
      {"1:a,", "is not SCALE:SUFFIX"},
      {"2", "is not SCALE:SUFFIX"},
      {"x:a", "is not a decimal"},
      {"-1:a", "is not a decimal"},
      {"1.:a", "is not a decimal"},
      {"0.0625:a", "is not a decimal"},
      {"0:a", "is not above 0"},
      {"0.000:a", "is not above 0"},
      {"16.001:a", "at most 16"},
      {"1:@2x,0.5:@2x", "given twice"},
      {"1:,2:", "given twice"},
      {"1:a/b", "holds a /"},
      {"1:a,2:b,3:c,4:d,5:e,6:f,7:g,8:h,9:i", "more than 8"},
      {"1:,0.999:b", "aligned to 1000 pixels"},
  };
  for (const auto& c : refused) {
    std::vector<ScaleVariant> variants;
    EXPECT_NE(parseScaleVariants(c.text, variants).find(c.why), std::string::npos) << c.text;
  }
}

TEST(ScaleVariants, TheGridIsTheFewestFramePixelsEveryScaleMakesWhole) {
  const struct {
    const char* variants;
    int grid;
  } cases[] = {{"1:a,0.5:b", 2}, {"2:a,1:b,0.5:c", 2},    {"1:a,0.75:b", 4}, {"1.5:a,1:b", 2},
               {"3:a,2:b", 1},   {"1:a,0.25:b,0.5:c", 4}, {"0.2:a,1:b", 5},  {"0.125:a", 8}};
  for (const auto& c : cases)
    EXPECT_EQ(variantGrid(variantsOf(c.variants)), c.grid) << c.variants;
}

// Every variant is the largest one times the ratio of their scales: the same packing, in whole
// pixels, whatever the options.
TEST(ScaleVariants, EveryRectangleAndPageOfASmallerVariantIsTheLargerOnesScaledDown) {
  const struct {
    const char* name;
    AtlasLayout layout;
    bool trim, dedupe, multipage;
    int padding, extrude, maxSize;
  } cases[] = {
      {"trim", AtlasLayout::MaxRects, true, false, false, 2, 0, 4096},
      {"dedupe, extrude, odd padding", AtlasLayout::MaxRects, true, true, false, 3, 1, 4096},
      {"multipack", AtlasLayout::MaxRects, true, false, true, 2, 0, 16},
      {"grid", AtlasLayout::Grid, false, false, false, 1, 2, 4096},
  };
  Document marks;
  const std::vector<PackFrame> frames = oddFrames();
  const std::vector<ScaleVariant> variants = variantsOf("1:@2x,0.5:");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AtlasPackOptions options;
    options.layout = c.layout;
    options.columns = 2;
    options.trim = c.trim;
    options.dedupe = c.dedupe;
    options.multipage = c.multipage;
    options.padding = c.padding;
    options.extrude = c.extrude;
    options.maxSize = c.maxSize;
    std::vector<PackedAtlas> packed;
    ASSERT_EQ(packScaleVariants(frames, options, marks, variants, nullptr, packed), "");
    ASSERT_EQ(packed.size(), 2u);
    const Atlas& large = packed[0].atlas;
    const Atlas& small = packed[1].atlas;
    EXPECT_EQ(large.scale, "1");
    EXPECT_EQ(small.scale, "0.5");
    if (c.multipage) {
      EXPECT_GE(large.pages.size(), 2u);
    }
    ASSERT_EQ(large.pages.size(), small.pages.size());
    for (std::size_t p = 0; p < large.pages.size(); ++p) {
      EXPECT_EQ(large.pages[p].width, 2 * small.pages[p].width);
      EXPECT_EQ(large.pages[p].height, 2 * small.pages[p].height);
      EXPECT_EQ(packed[0].pages[p]->width, large.pages[p].width);
      EXPECT_EQ(packed[1].pages[p]->height, small.pages[p].height);
      ASSERT_EQ(large.pages[p].frames.size(), small.pages[p].frames.size());
      for (std::size_t f = 0; f < large.pages[p].frames.size(); ++f) {
        const AtlasFrame& l = large.pages[p].frames[f];
        const AtlasFrame& s = small.pages[p].frames[f];
        SCOPED_TRACE(l.name);
        EXPECT_EQ(l.frame, times(s.frame, 2));
        EXPECT_EQ(l.spriteSourceSize, times(s.spriteSourceSize, 2));
        EXPECT_EQ(l.sourceW, 2 * s.sourceW);
        EXPECT_EQ(l.sourceH, 2 * s.sourceH);
        EXPECT_EQ(l.trimmed, s.trimmed);
      }
    }
  }
  // The canvas of a 7 x 5 frame grows to 8 x 6, what shows of it outward to whole units.
  std::vector<PackedAtlas> packed;
  AtlasPackOptions trimmed;
  trimmed.layout = AtlasLayout::MaxRects;
  trimmed.trim = true;
  ASSERT_EQ(packScaleVariants(frames, trimmed, marks, variants, nullptr, packed), "");
  const AtlasFrame& b = packed[0].atlas.pages[0].frames[1];
  EXPECT_EQ(b.name, "b");
  EXPECT_EQ(b.sourceW, 10);
  EXPECT_EQ(b.sourceH, 12);
  EXPECT_EQ(b.spriteSourceSize, (AtlasRect{0, 2, 8, 8}));
}

// At a whole scale every pixel of a frame is an exact block, its extrusion the block's edge;
// padding a canvas to whole units (of 2 frame pixels, for 0.5) adds only transparent pixels.
TEST(ScaleVariants, AWholeScaleMakesExactBlocksOfTheFramesPixels) {
  Document marks;
  const std::vector<PackFrame> frames = oddFrames();
  AtlasPackOptions options;
  options.layout = AtlasLayout::MaxRects;
  options.trim = true;
  options.extrude = 1;
  std::vector<PackedAtlas> packed;
  ASSERT_EQ(
      packScaleVariants(frames, options, marks, variantsOf("2:@2x,1:,0.5:@half"), nullptr, packed),
      "");
  const Image& page = *packed[0].pages[0];
  for (const AtlasFrame& f : packed[0].atlas.pages[0].frames) {
    SCOPED_TRACE(f.name);
    const Image& source = *frames[std::size_t(f.index)].image;
    for (int y = 0; y < f.frame.h; ++y) {
      for (int x = 0; x < f.frame.w; ++x) {
        const int sx = (f.spriteSourceSize.x + x) / 2;
        const int sy = (f.spriteSourceSize.y + y) / 2;
        const Colour expected = sx < source.width && sy < source.height ? pixelAt(source, sx, sy)
                                                                        : packRGBA(0, 0, 0, 0);
        ASSERT_EQ(pixelAt(page, f.frame.x + x, f.frame.y + y), expected) << x << "," << y;
      }
      // Extruded by one unit, 4 pixels at scale 2: the edge block repeated.
      EXPECT_EQ(pixelAt(page, f.frame.x - 4, f.frame.y + y),
                pixelAt(page, f.frame.x, f.frame.y + y));
      EXPECT_EQ(pixelAt(page, f.frame.x + f.frame.w + 3, f.frame.y + y),
                pixelAt(page, f.frame.x + f.frame.w - 1, f.frame.y + y));
    }
  }
}

// The pivot keeps its pixel on a canvas grown to whole units; the hitbox scales and grows
// outward to whole pixels.
TEST(ScaleVariants, PivotsStayOnTheirPixelAndHitboxesCoverTheirScaledBox) {
  Document marks;
  marks.sheetX = marks.sheetY = 0;
  FrameValues values;
  values.pivot = FramePoint{3, 2};
  values.hitbox = FrameBox{1, 1, 5, 3};  // x, y, w, h
  const std::vector<PackFrame> frames = {{"a", {}, patterned(7, 5, 0, 0, 0, 0, 1), values}};
  AtlasPackOptions options;
  options.layout = AtlasLayout::MaxRects;
  std::vector<PackedAtlas> packed;
  ASSERT_EQ(packScaleVariants(frames, options, marks, variantsOf("1:@2x,0.5:"), nullptr, packed),
            "");
  for (const PackedAtlas& variant : packed) {
    const AtlasFrame& a = variant.atlas.pages[0].frames[0];
    EXPECT_DOUBLE_EQ(a.pivotX * 8, 3);  // of the 8 x 6 canvas
    EXPECT_DOUBLE_EQ(a.pivotY * 6, 2);
  }
  EXPECT_EQ(packed[0].atlas.pages[0].frames[0].hitbox, (AtlasRect{1, 1, 5, 3}));
  EXPECT_EQ(packed[1].atlas.pages[0].frames[0].hitbox, (AtlasRect{0, 0, 3, 2}));
}

}  // namespace
}  // namespace tessaly::testing
