// What the atlas dialog tells of settings: found without making a page, and the same as what the
// atlas then written holds.
#include "atlas/document_atlas.h"

#include <gtest/gtest.h>

#include "atlas/atlas_summary.h"
#include "support/sheet_fixture.h"

namespace tessaly::testing {
namespace {

// Three frames of 8 x 8 on one line, the last two identical, each with a transparent margin of
// 2 pixels.
Document threeFrames() {
  Document doc;
  doc.sheetWidth = 24;
  doc.sheetHeight = 8;
  doc.framesPerLine = 3;
  for (int i = 0; i < 3; ++i) {
    ImageHandle frame = makeImage(8, 8, 32, 0);
    for (int y = 2; y < 6; ++y) {
      for (int x = 2; x < 6; ++x)
        setPixelAt(*frame, x, y, packRGBA(i == 0 ? 200 : 50, 60, 70, 255));
    }
    addFrame(doc, std::move(frame), 8 * i, 0);
  }
  return doc;
}

AtlasSettings withVariants(AtlasSettings settings, const std::string& variants) {
  EXPECT_EQ(parseScaleVariants(variants, settings.variants), "");
  return settings;
}

TEST(DocumentAtlas, ThePreviewTellsWhatTheWrittenAtlasHolds) {
  const Document doc = threeFrames();
  const AtlasSettings trimmedOnce{
      true, AtlasFormat::JsonHash, "", "", AtlasSettingsLayout::MaxRects, true, true, 0};
  const struct {
    std::string name;
    AtlasSettings settings;
    std::string told;
  } cases[] = {
      {"sheet",
       {true, AtlasFormat::JsonHash, "", "", AtlasSettingsLayout::Sheet},
       "3 frames on 1 page of 24x8, 100% occupied"},
      {"sheet scaled",
       {true, AtlasFormat::JsonHash, "", "", AtlasSettingsLayout::Sheet, false, false, 0, 0, false,
        4096, false, 4},
       "3 frames on 1 page of 96x32, 100% occupied"},
      {"grid",
       {true, AtlasFormat::JsonHash, "", "", AtlasSettingsLayout::Grid, true, true, 1},
       "3 frames on 1 page of 26x8, 92% occupied, 100% with spacing"},
      {"maxrects trimmed once", trimmedOnce, "3 frames on 1 page of 4x8, 100% occupied"},
      {"maxrects trimmed once, the largest variant told", withVariants(trimmedOnce, "1:,2:@2x"),
       "3 frames on 1 page of 8x16, 100% occupied"},
      {"sheet with variants",
       withVariants({true, AtlasFormat::JsonHash, "", "", AtlasSettingsLayout::Sheet}, "1:@2x"),
       "scale variants go with the grid and MaxRects layouts: the sheet is written as laid out"},
      {"maxrects, page too small",
       {true, AtlasFormat::JsonHash, "", "", AtlasSettingsLayout::MaxRects, false, false, 2, 0,
        false, 4},
       "frame frame_0000.png takes 8x8 pixels, more than a page of 4x4 (--max-size)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(atlasPreviewText(doc, c.settings), c.told);
    if (c.settings.layout == AtlasSettingsLayout::Sheet) continue;
    // What the preview found from sizes is what packing makes.
    std::vector<PackedAtlas> packed;
    const std::string error = packDocumentFrames(doc, c.settings, false, packed);
    EXPECT_EQ(error.empty()
                  ? coverageText(coverageOf(packed[largestVariant(c.settings.variants)].atlas))
                  : error,
              c.told);
  }
}

// The dialog tells before OK that a page would be too large for a WebP.
TEST(DocumentAtlas, ThePreviewTellsAPageTooLargeForAWebp) {
  Document doc;
  doc.sheetWidth = 16400;
  doc.sheetHeight = 1;
  doc.framesPerLine = 2;
  for (int i = 0; i < 2; ++i)
    addFrame(doc, makeImage(8200, 1, 32, packRGBA(16, 32, 48, 255)), 8200 * i, 0);
  const std::string tooLarge =
      "a page of 16400x1 pixels cannot be a WebP, which holds at most 16383 a side";
  for (const auto layout : {AtlasSettingsLayout::Sheet, AtlasSettingsLayout::Grid}) {
    AtlasSettings settings{true, AtlasFormat::JsonHash, "", "", layout};
    SCOPED_TRACE(int(layout));
    EXPECT_EQ(atlasPreviewText(doc, settings), "2 frames on 1 page of 16400x1, 100% occupied");
    settings.image = PageImage::Webp;
    EXPECT_EQ(atlasPreviewText(doc, settings), tooLarge);
  }
}

}  // namespace
}  // namespace tessaly::testing
