// The Unity, Starling and cocos2d formats, byte for byte: where each puts a trimmed frame, its
// pivot and its whole frame, and how a multi-page atlas becomes one file per page.
#include <gtest/gtest.h>

#include "atlas/atlas_format.h"
#include "model/atlas_settings.h"
#include "support/strict_xml.h"
#include "support/unity_meta_reader.h"

namespace tessaly {
namespace {

using namespace tessaly::testing;

// One 16 x 12 page at scale 2: run_0, 8 x 8, trimmed to the 5 x 4 at (2, 3) of it, stored at
// (1, 1), its pivot the middle of the whole frame; run_1 whole at (8, 1), its pivot a quarter in
// from the left, halfway down.
Atlas trimmedAtlas() {
  Atlas atlas;
  atlas.scale = "2";
  AtlasPage page{"", 16, 12, {}};
  page.frames.push_back(
      {"run_0.png", ".png", {1, 1, 5, 4}, true, {2, 3, 5, 4}, 8, 8, 0.5, 0.5, {}, 100, 0});
  page.frames.push_back(
      {"run_1.png", ".png", {8, 1, 8, 8}, false, {0, 0, 8, 8}, 8, 8, 0.25, 0.5, {}, 100, 1});
  atlas.pages.push_back(page);
  return atlas;
}

// Two pages: a trimmed frame and a whole one on the first, one frame on the second.
Atlas twoPageAtlas() {
  Atlas atlas;
  atlas.multipage = true;
  AtlasPage first{"", 32, 16, {}};
  first.frames.push_back(
      {"frame_0000.png", ".png", {0, 0, 6, 5}, true, {2, 1, 6, 5}, 10, 8, 0, 0, {}, 31, 0});
  first.frames.push_back(
      {"frame_0001.png", ".png", {8, 0, 10, 8}, false, {0, 0, 10, 8}, 10, 8, 0, 0, {}, 31, 1});
  AtlasPage second{"", 16, 16, {}};
  second.frames.push_back(
      {"frame_0002.png", ".png", {0, 0, 10, 8}, false, {0, 0, 10, 8}, 10, 8, 0, 0, {}, 31, 2});
  atlas.pages = {first, second};
  return atlas;
}

std::string unityHeader(const std::string& guid, const std::string& pixelsPerUnit) {
  return "fileFormatVersion: 2\nguid: " + guid +
         "\nTextureImporter:\n  mipmaps:\n    enableMipMap: 0\n  textureSettings:\n"
         "    serializedVersion: 2\n    filterMode: 0\n    wrapU: 1\n    wrapV: 1\n"
         "  nPOTScale: 0\n  spriteMode: 2\n  spriteMeshType: 0\n  spritePixelsToUnits: " +
         pixelsPerUnit +
         "\n  alphaIsTransparency: 1\n  textureType: 8\n  textureShape: 1\n"
         "  platformSettings:\n  - serializedVersion: 3\n    buildTarget: DefaultTexturePlatform\n"
         "    textureCompression: 0\n  spriteSheet:\n    serializedVersion: 2\n    sprites:\n";
}

std::string unitySprite(const std::string& name, const std::string& rect, const std::string& pivot,
                        const std::string& internalId) {
  return "    - serializedVersion: 2\n      name: " + name +
         "\n      rect:\n        serializedVersion: 2\n" + rect +
         "      alignment: 9\n      pivot: {" + pivot +
         "}\n      border: {x: 0, y: 0, z: 0, w: 0}\n      internalID: " + internalId + "\n";
}

std::string cocos2dFrame(const std::string& name, const std::string& offset,
                         const std::string& size, const std::string& sourceSize,
                         const std::string& rect) {
  return "        <key>" + name +
         "</key>\n        <dict>\n            <key>aliases</key>\n            <array/>\n"
         "            <key>spriteOffset</key>\n            <string>" +
         offset + "</string>\n            <key>spriteSize</key>\n            <string>" + size +
         "</string>\n            <key>spriteSourceSize</key>\n            <string>" + sourceSize +
         "</string>\n            <key>textureRect</key>\n            <string>" + rect +
         "</string>\n            <key>textureRotated</key>\n            <false/>\n"
         "        </dict>\n";
}

std::string cocos2dList(const std::string& frames, const std::string& image,
                        const std::string& size) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n" +
         frames +
         "    </dict>\n    <key>metadata</key>\n    <dict>\n        <key>format</key>\n"
         "        <integer>3</integer>\n        <key>realTextureFileName</key>\n"
         "        <string>" +
         image + "</string>\n        <key>size</key>\n        <string>" + size +
         "</string>\n        <key>textureFileName</key>\n        <string>" + image +
         "</string>\n    </dict>\n</dict>\n</plist>\n";
}

// Unity counts rectangles from the page's bottom and pivots up from the rectangle's bottom, in
// units of the stored rectangle: run_0's pivot (4, 4) of its whole frame is (2, 1) into the part
// stored from (2, 3), so (0.4, 1 - 0.25). Starling gives the stored part's negative offset in
// the whole frame; cocos2d the offset of its centre from the whole frame's, y up, in half pixels.
TEST(EngineSheetFormats, ATrimmedFrameInEachFormat) {
  const struct {
    AtlasFormat format;
    std::string dataPath;
    std::string text;
  } cases[] = {
      {AtlasFormat::Unity, "out/t.png.meta",
       unityHeader("3a07ce4eaa2b933970f24f4ab7a7c145", "200") +
           unitySprite("run_0", "        x: 1\n        y: 7\n        width: 5\n        height: 4\n",
                       "x: 0.4, y: 0.75", "8719387149124104493") +
           unitySprite("run_1", "        x: 8\n        y: 3\n        width: 8\n        height: 8\n",
                       "x: 0.25, y: 0.5", "8719386049612476282")},
      {AtlasFormat::Starling, "out/t.xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TextureAtlas imagePath=\"t.png\">\n"
       "  <SubTexture name=\"run_0\" x=\"1\" y=\"1\" width=\"5\" height=\"4\" frameX=\"-2\" "
       "frameY=\"-3\" frameWidth=\"8\" frameHeight=\"8\"/>\n"
       "  <SubTexture name=\"run_1\" x=\"8\" y=\"1\" width=\"8\" height=\"8\"/>\n"
       "</TextureAtlas>\n"},
      {AtlasFormat::Cocos2d, "out/t.plist",
       cocos2dList(cocos2dFrame("run_0.png", "{0.5,-1}", "{5,4}", "{8,8}", "{{1,1},{5,4}}") +
                       cocos2dFrame("run_1.png", "{0,0}", "{8,8}", "{8,8}", "{{8,1},{8,8}}"),
                   "t.png", "{16,12}")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(atlasFormatName(c.format));
    const AtlasData data = atlasDataFiles(trimmedAtlas(), c.format, c.dataPath, {"out/t.png"});
    ASSERT_EQ(data.refusal, "");
    ASSERT_EQ(data.files.size(), 1u);
    EXPECT_EQ(data.files[0].path, c.dataPath);
    EXPECT_EQ(data.files[0].text, c.text);
  }
}

// Each page gets a file of its own, numbered as the pages are; a Unity file is named after its
// page, as Unity finds it.
TEST(EngineSheetFormats, SeveralPagesAreOneFileAPage) {
  const std::vector<std::string> pages = {"out/w-0.png", "out/w-1.png"};
  const struct {
    AtlasFormat format;
    std::string dataPath;
    std::vector<std::string> paths;
    std::string secondText;
  } cases[] = {
      {AtlasFormat::Unity,
       "out/w.png.meta",
       {"out/w-0.png.meta", "out/w-1.png.meta"},
       unityHeader("ea3974d8173f286a144d4c6f96f24d23", "100") +
           unitySprite("frame_0002",
                       "        x: 0\n        y: 8\n        width: 10\n        height: 8\n",
                       "x: 0, y: 1", "-7707036482059397391")},
      {AtlasFormat::Starling,
       "out/w.xml",
       {"out/w-0.xml", "out/w-1.xml"},
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TextureAtlas imagePath=\"w-1.png\">\n"
       "  <SubTexture name=\"frame_0002\" x=\"0\" y=\"0\" width=\"10\" height=\"8\"/>\n"
       "</TextureAtlas>\n"},
      {AtlasFormat::Cocos2d,
       "out/w.plist",
       {"out/w-0.plist", "out/w-1.plist"},
       cocos2dList(cocos2dFrame("frame_0002.png", "{0,0}", "{10,8}", "{10,8}", "{{0,0},{10,8}}"),
                   "w-1.png", "{16,16}")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(atlasFormatName(c.format));
    const AtlasData data = atlasDataFiles(twoPageAtlas(), c.format, c.dataPath, pages);
    ASSERT_EQ(data.files.size(), 2u) << data.refusal;
    EXPECT_EQ(data.files[0].path, c.paths[0]);
    EXPECT_EQ(data.files[1].path, c.paths[1]);
    EXPECT_EQ(data.files[1].text, c.secondText);
    // The first page holds the first two frames only.
    EXPECT_NE(data.files[0].text.find("frame_0001"), std::string::npos);
    EXPECT_EQ(data.files[0].text.find("frame_0002"), std::string::npos);
  }
}

// A half-pixel offset either way, and none: cocos2d's offset is the stored part's centre minus
// the whole frame's, x right and y up.
TEST(EngineSheetFormats, Cocos2dOffsetsAreHalfPixelsWhereTheCentresDiffer) {
  const struct {
    AtlasRect trim;
    const char* offset;
  } cases[] = {
      {{0, 0, 10, 8}, "{0,0}"},   {{0, 0, 9, 8}, "{-0.5,0}"},  {{1, 0, 9, 8}, "{0.5,0}"},
      {{0, 0, 10, 7}, "{0,0.5}"}, {{0, 1, 10, 7}, "{0,-0.5}"}, {{7, 6, 3, 2}, "{3.5,-3}"},
  };
  for (const auto& c : cases) {
    Atlas atlas;
    AtlasPage page{"p.png", 16, 16, {}};
    page.frames.push_back(
        {"f", "", {0, 0, c.trim.w, c.trim.h}, true, c.trim, 10, 8, 0.5, 0.5, {}, 100, 0});
    atlas.pages.push_back(page);
    EXPECT_NE(cocos2dAtlasText(atlas).find(std::string("<string>") + c.offset + "</string>"),
              std::string::npos)
        << c.offset;
  }
}

// The guid comes from the names of the page's folder and file: the same wherever the project
// lies, another for a page of the same name in another folder, or of another name.
TEST(EngineSheetFormats, AUnityGuidFollowsThePageFolderAndFileNames) {
  const auto guidOf = [](const std::string& pagePath) {
    const auto meta = UnityMetaReader::read(unityMetaText(trimmedAtlas(), pagePath));
    return meta ? meta->guid : std::string("(unread)");
  };
  EXPECT_EQ(guidOf("/home/a/game/art/hero.png"), guidOf("/srv/b/art/hero.png"));
  EXPECT_NE(guidOf("/game/art/hero.png"), guidOf("/game/ui/hero.png"));
  EXPECT_NE(guidOf("/game/art/hero.png"), guidOf("/game/art/hero@2x.png"));
  EXPECT_NE(guidOf("/game/art/hero-0.png"), guidOf("/game/art/hero-1.png"));
  EXPECT_EQ(guidOf("/game/art/hero.png").size(), 32u);
}

// The data file beside a page, and its numbered and suffixed forms: a .meta file follows the
// name of the page it describes.
TEST(EngineSheetFormats, DataFilesAreNamedBesideTheirPages) {
  EXPECT_EQ(dataFileBeside("out/hero.png", AtlasFormat::Unity), "out/hero.png.meta");
  EXPECT_EQ(dataFileBeside("out/hero.webp", AtlasFormat::Unity), "out/hero.webp.meta");
  EXPECT_EQ(dataFileBeside("out/hero.png", AtlasFormat::Starling), "out/hero.xml");
  EXPECT_EQ(dataFileBeside("out/hero.png", AtlasFormat::Cocos2d), "out/hero.plist");
  EXPECT_EQ(numberedPath("out/hero.png.meta", 2), "out/hero-2.png.meta");
  EXPECT_EQ(suffixedPath("out/hero.png.meta", "@2x"), "out/hero@2x.png.meta");
  EXPECT_EQ(numberedPath("out/hero.meta", 1), "out/hero-1.meta");
  EXPECT_EQ(numberedPath("out/.png.meta", 1), "out/.png-1.meta");
}

// Names Unity reads back as strings only when quoted, and the quoted forms of what YAML cannot
// show as it is.
TEST(EngineSheetFormats, UnitySpriteNamesArePlainOnlyWhereYamlReadsThemAsText) {
  const struct {
    std::string name;
    std::string written;
  } cases[] = {
      {"walk left_01", "walk left_01"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"yes", "\"yes\""},
      {"Off", "\"Off\""},
      {"007", "\"007\""},
      {"-", "\"-\""},
      {"a: b", "\"a: b\""},
      {"say \"hi\"\\", "\"say \\\"hi\\\"\\\\\""},
      {"tab\tnew\nline", "\"tab\\x09new\\x0Aline\""},
      {"del\x7f", "\"del\\x7F\""},
      {"nel\xC2\x85", "\"nel\\x85\""},
      {"sep\xE2\x80\xA8", "\"sep\\u2028\""},
      {"trail ", "\"trail \""},
      {"caf\xE9", "caf\xC3\xA9"},
  };
  for (const auto& c : cases) {
    Atlas atlas;
    AtlasPage page{"p.png", 4, 4, {}};
    page.frames.push_back({c.name, "", {0, 0, 2, 2}, false, {0, 0, 2, 2}, 2, 2, 0, 0, {}, 1, 0});
    atlas.pages.push_back(page);
    const std::string text = unityMetaText(atlas, "p.png");
    EXPECT_NE(text.find("\n      name: " + c.written + "\n"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace tessaly
