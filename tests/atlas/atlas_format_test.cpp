#include "atlas/atlas_format.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "support/strict_json.h"

namespace tessaly {
namespace {

using tessaly::testing::StrictJsonReader;

// Two pages: a trimmed frame and a whole one on the first, one frame on the second; the
// animation runs over the last two.
Atlas twoPageAtlas() {
  Atlas atlas;
  atlas.multipage = true;
  AtlasPage first{"w-0.png", 32, 16, {}};
  first.frames.push_back(
      {"frame_0000.png", ".png", {0, 0, 6, 5}, true, {2, 1, 6, 5}, 10, 8, 0, 0, {}, 31, 0});
  first.frames.push_back(
      {"frame_0001.png", ".png", {8, 0, 10, 8}, false, {0, 0, 10, 8}, 10, 8, 0, 0, {}, 31, 1});
  AtlasPage second{"w-1.png", 16, 16, {}};
  second.frames.push_back(
      {"frame_0002.png", ".png", {0, 0, 10, 8}, false, {0, 0, 10, 8}, 10, 8, 0, 0, {}, 31, 2});
  atlas.pages = {first, second};
  atlas.animations = {{"walk \"fast\"", 1, 2}};
  return atlas;
}

TEST(AtlasFormat, NamesExtensionsAndNumberedPaths) {
  for (const AtlasFormat format : kAtlasFormats) {
    EXPECT_EQ(atlasFormatNamed(atlasFormatName(format)), format);
  }
  EXPECT_FALSE(atlasFormatNamed("json").has_value());
  EXPECT_EQ(dataExtension(AtlasFormat::Godot3), ".tres");
  EXPECT_EQ(numberedPath("out/hero.json", 2), "out/hero-2.json");
  EXPECT_EQ(numberedPath("hero", 0), "hero-0");
  EXPECT_EQ(numberedPath("a.b/hero", 1), "a.b/hero-1");
}

// The Godot 4 text resource grammar: a header whose load_steps counts every resource plus the
// main one, ext_resource and sub_resource sections with unique string ids, every reference
// naming one of them, and the animation's name a StringName.
TEST(AtlasFormat, Godot4ResourceFollowsTheTextResourceGrammar) {
  const std::string text = godotAtlasText(twoPageAtlas(), 4);
  ASSERT_TRUE(text.starts_with("[gd_resource type=\"SpriteFrames\" load_steps=6 format=3]\n\n"))
      << text;
  std::set<std::string> ext, sub;
  const std::regex extLine(R"re(\[ext_resource type="Texture2D" path="[^"]+" id="([^"]+)"\])re");
  for (std::sregex_iterator it(text.begin(), text.end(), extLine), end; it != end; ++it) {
    EXPECT_TRUE(ext.insert((*it)[1]).second);
  }
  const std::regex subLine(R"re(\[sub_resource type="AtlasTexture" id="([^"]+)"\])re");
  for (std::sregex_iterator it(text.begin(), text.end(), subLine), end; it != end; ++it) {
    EXPECT_TRUE(sub.insert((*it)[1]).second);
  }
  EXPECT_EQ(ext.size(), 2u);
  EXPECT_EQ(sub.size(), 3u);
  const std::regex extRef(R"re(ExtResource\("([^"]+)"\))re"),
      subRef(R"re(SubResource\("([^"]+)"\))re");
  for (std::sregex_iterator it(text.begin(), text.end(), extRef), end; it != end; ++it) {
    EXPECT_EQ(ext.count((*it)[1]), 1u);
  }
  int animationFrames = 0;
  for (std::sregex_iterator it(text.begin(), text.end(), subRef), end; it != end; ++it) {
    EXPECT_EQ(sub.count((*it)[1]), 1u);
    ++animationFrames;
  }
  EXPECT_EQ(animationFrames, 2);
  EXPECT_NE(text.find("atlas = ExtResource(\"2\")\nregion = Rect2(0, 0, 10, 8)\n"),
            std::string::npos);
  EXPECT_NE(text.find("margin = Rect2(2, 1, 4, 3)\n"), std::string::npos);
  EXPECT_NE(text.find("\"name\": &\"walk \\\"fast\\\"\""), std::string::npos);
  EXPECT_NE(text.find("\"speed\": 32.25806451612903\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with("}]\n"));
}

TEST(AtlasFormat, Godot3ResourceUsesNumberedIdsAndASpeedInFramesPerSecond) {
  Atlas atlas = twoPageAtlas();
  for (AtlasPage& page : atlas.pages) {
    for (AtlasFrame& frame : page.frames)
      frame.durationMs = 100;
  }
  const std::string text = godotAtlasText(atlas, 3);
  EXPECT_TRUE(text.starts_with("[gd_resource type=\"SpriteFrames\" load_steps=6 format=2]\n\n"));
  EXPECT_NE(text.find("[ext_resource path=\"w-1.png\" type=\"Texture\" id=2]\n"),
            std::string::npos);
  EXPECT_NE(text.find("[sub_resource type=\"AtlasTexture\" id=3]\natlas = ExtResource( 2 )\n"
                      "region = Rect2( 0, 0, 10, 8 )\n"),
            std::string::npos);
  EXPECT_NE(text.find("\"frames\": [ SubResource( 2 ), SubResource( 3 ) ],\n\"loop\": true,\n"
                      "\"name\": \"walk \\\"fast\\\"\",\n\"speed\": 10.0\n} ]\n"),
            std::string::npos)
      << text;
}

// libGDX's reader takes a blank line, the page file name and four page fields in order, then
// regions of a name line and six indented fields in order; the offset counts from the bottom.
TEST(AtlasFormat, LibgdxAtlasFollowsTheTextureAtlasGrammar) {
  Atlas atlas = twoPageAtlas();
  atlas.pages[1].frames[0].name = "idle";  // a name without a number has index -1
  EXPECT_EQ(libgdxAtlasText(atlas),
            "\nw-0.png\nsize: 32, 16\nformat: RGBA8888\nfilter: Nearest, Nearest\nrepeat: none\n"
            "frame\n  rotate: false\n  xy: 0, 0\n  size: 6, 5\n  orig: 10, 8\n  offset: 2, 2\n"
            "  index: 0\n"
            "frame\n  rotate: false\n  xy: 8, 0\n  size: 10, 8\n  orig: 10, 8\n  offset: 0, 0\n"
            "  index: 1\n"
            "\nw-1.png\nsize: 16, 16\nformat: RGBA8888\nfilter: Nearest, Nearest\nrepeat: none\n"
            "idle\n  rotate: false\n  xy: 0, 0\n  size: 10, 8\n  orig: 10, 8\n  offset: 0, 0\n"
            "  index: -1\n");
}

TEST(AtlasFormat, CssClassNamesAreValidIdentifiers) {
  Atlas atlas = twoPageAtlas();
  atlas.multipage = false;
  atlas.pages.resize(1);
  atlas.pages[0].frames[0].name = "9 lives";
  atlas.pages[0].image = "a \"b\".png";
  const std::string text = cssAtlasText(atlas);
  EXPECT_EQ(text,
            ".\\39 \\20 lives { width: 6px; height: 5px; background: url(\"a%20%22b%22.png\") "
            "no-repeat 0 0; }\n"
            ".frame_0001 { width: 10px; height: 8px; background: url(\"a%20%22b%22.png\") "
            "no-repeat -8px 0; }\n");

  // The URL names the file by its own bytes, UTF-8 or not.
  for (const auto& [image, url] :
       {std::pair{"caf\xE9.png", "caf%E9.png"}, std::pair{"caf\xC3\xA9.png", "caf%C3%A9.png"}}) {
    atlas.pages[0].image = image;
    EXPECT_NE(cssAtlasText(atlas).find(std::string("url(\"") + url + "\")"), std::string::npos)
        << url;
  }
}

TEST(AtlasFormat, JsonListsAnimationFramesUnderTheirIndexUnlessANameTakesIt) {
  Atlas atlas = twoPageAtlas();
  atlas.multipage = false;
  atlas.pages[0].frames.push_back(atlas.pages[1].frames[0]);
  atlas.pages.resize(1);
  auto json = StrictJsonReader::read(jsonAtlasText(atlas, false));
  ASSERT_TRUE(json.has_value());
  EXPECT_EQ((*json)["frames"]["1"]["frame"]["x"].number(), 0);  // frame_0002.png
  EXPECT_EQ((*json)["frames"]["1"]["duration"].number(), 31);
  EXPECT_EQ((*json)["meta"]["frameTags"].array().size(), 1u);
  EXPECT_EQ((*json)["meta"]["frameTags"].array()[0]["to"].number(), 1);

  // A frame named "1" that is not the animation's second frame: no tag rather than a wrong one.
  atlas.pages[0].frames[0].name = "1";
  json = StrictJsonReader::read(jsonAtlasText(atlas, true));
  ASSERT_TRUE(json.has_value());
  EXPECT_EQ((*json)["frames"].array().size(), 3u);
  EXPECT_TRUE((*json)["meta"]["frameTags"].array().empty());
}

TEST(AtlasFormat, AMultipageJsonHashIsPhasersMultiatlas) {
  const auto json = StrictJsonReader::read(jsonAtlasText(twoPageAtlas(), false));
  ASSERT_TRUE(json.has_value());
  const auto& textures = (*json)["textures"].array();
  ASSERT_EQ(textures.size(), 2u);
  EXPECT_EQ(textures[1]["image"].text(), "w-1.png");
  EXPECT_EQ(textures[1]["frames"].array()[0]["filename"].text(), "frame_0002.png");
  EXPECT_EQ((*json)["animations"]["walk \"fast\""].array().size(), 2u);
}

TEST(AtlasFormat, PerPageFormatsWriteOneFileForEachPage) {
  const Atlas atlas = twoPageAtlas();
  const auto files =
      atlasDataFiles(atlas, AtlasFormat::JsonArray, "d/w.json", {"d/img/w-0.png", "d/img/w-1.png"})
          .files;
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[1].path, "d/w-1.json");
  const auto json = StrictJsonReader::read(files[1].text);
  ASSERT_TRUE(json.has_value());
  EXPECT_EQ((*json)["meta"]["image"].text(), "img/w-1.png");
  EXPECT_EQ((*json)["frames"].array()[0]["filename"].text(), "frame_0002.png");
  EXPECT_EQ((*json)["animations"]["walk \"fast\""].array().size(), 1u);

  EXPECT_EQ(
      atlasDataFiles(atlas, AtlasFormat::Libgdx, "w.atlas", {"w-0.png", "w-1.png"}).files.size(),
      1u);
}

}  // namespace
}  // namespace tessaly
