#include "atlas/atlas_outputs.h"

#include <gtest/gtest.h>

namespace tessaly::testing {
namespace {

Atlas atlasOfPages(std::vector<std::pair<int, int>> sizes) {
  Atlas atlas;
  for (const auto& [w, h] : sizes) {
    AtlasPage page;
    page.width = w;
    page.height = h;
    atlas.pages.push_back(page);
  }
  atlas.multipage = atlas.pages.size() > 1;
  return atlas;
}

// Both front ends learn from the outputs, before anything is written, that a page is too large
// for a WebP; a PNG page or a sheet of that size is written.
TEST(AtlasOutputs, APageTooLargeForAWebpIsRefusedBeforeAnythingIsWritten) {
  PageEncoding webp;
  webp.atlasPage = true;
  webp.image = PageImage::Webp;
  PageEncoding png = webp;
  png.image = PageImage::Png;
  PageEncoding sheet = webp;
  sheet.atlasPage = false;
  struct Case {
    std::vector<std::pair<int, int>> pages;
    PageEncoding encoding;
    std::string refusal;
  };
  const Case cases[] = {
      {{{16383, 16383}}, webp, ""},
      {{{16384, 2}},
       webp,
       "a page of 16384x2 pixels cannot be a WebP, which holds at most 16383 a side"},
      {{{8, 8}, {3, 16400}},
       webp,
       "a page of 3x16400 pixels cannot be a WebP, which holds at most 16383 a side"},
      {{{16384, 2}}, png, ""},
      {{{16384, 2}}, sheet, ""},
  };
  for (const Case& c : cases) {
    const Atlas atlas = atlasOfPages(c.pages);
    const AtlasOutputs outputs = atlasOutputs(atlas, atlas.pages.size(), "out/page.webp",
                                              "out/page.json", AtlasFormat::JsonHash, c.encoding);
    SCOPED_TRACE(c.refusal);
    EXPECT_EQ(outputs.refusal, c.refusal);
    EXPECT_EQ(outputs.data.empty(), !c.refusal.empty());
  }
}

}  // namespace
}  // namespace tessaly::testing
