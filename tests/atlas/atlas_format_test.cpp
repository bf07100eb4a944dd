#include "atlas/atlas_format.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <regex>
#include <set>

#include "support/css_rules_reader.h"
#include "support/godot_resource_reader.h"
#include "support/libgdx_atlas_reader.h"
#include "support/strict_json.h"

namespace tessaly {
namespace {

using namespace tessaly::testing;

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

// Seven frames of 8 x 8 in a row, each with its own time, pivot (x = index / 8, y = 1) and
// hitbox, frame 1 trimmed, played by three tags: "walk" forward over frames 0-1, "turn around"
// in reverse over 2-3, and "hop \"high\"" ping-pong over 4-6, twice.
Atlas threeTagAtlas() {
  Atlas atlas;
  atlas.tagged = true;
  AtlasPage page{"hero.png", 56, 8, {}};
  const int durations[] = {100, 50, 120, 80, 40, 60, 90};
  for (int i = 0; i < 7; ++i) {
    page.frames.push_back({frameFileName(i),
                           ".png",
                           {8 * i, 0, 8, 8},
                           false,
                           {0, 0, 8, 8},
                           8,
                           8,
                           i / 8.0,
                           1.0,
                           {1, i % 3, 6, 5},
                           durations[i],
                           i});
  }
  page.frames[1].frame = {8, 0, 6, 5};
  page.frames[1].trimmed = true;
  page.frames[1].spriteSourceSize = {1, 2, 6, 5};
  atlas.pages.push_back(page);
  atlas.animations = {{"walk", 0, 1},
                      {"turn around", 2, 3, PlayDirection::Reverse},
                      {"hop \"high\"", 4, 6, PlayDirection::PingPong, 2}};
  return atlas;
}

TEST(AtlasFormat, NamesExtensionsAndNumberedPaths) {
  for (const AtlasFormat format : kAtlasFormats) {
    EXPECT_EQ(atlasFormatNamed(atlasFormatName(format)), format);
  }
  EXPECT_FALSE(atlasFormatNamed("json").has_value());
  EXPECT_EQ(atlasFormatNamed("aseprite"), AtlasFormat::Aseprite);
  EXPECT_EQ(dataExtension(AtlasFormat::Aseprite), ".json");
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
            ".\\39 -lives { width: 6px; height: 5px; background: url(\"a%20%22b%22.png\") "
            "no-repeat 0 0; }\n"
            ".frame_0001 { width: 10px; height: 8px; background: url(\"a%20%22b%22.png\") "
            "no-repeat -8px 0; }\n"
            // The animation (of frame 1 only, the page holding no other) is a class as well.
            "@keyframes play-walk-\\22 fast\\22  {\n"
            "  0% { width: 10px; height: 8px; background-position: -8px 0; }\n"
            "  100% { width: 10px; height: 8px; background-position: -8px 0; }\n"
            "}\n"
            ".walk-\\22 fast\\22  { width: 10px; height: 8px; background: "
            "url(\"a%20%22b%22.png\") no-repeat -8px 0; animation: play-walk-\\22 fast\\22  "
            "31ms step-end infinite; }\n");

  // The URL names the file by its own bytes, UTF-8 or not.
  for (const auto& [image, url] :
       {std::pair{"caf\xE9.png", "caf%E9.png"}, std::pair{"caf\xC3\xA9.png", "caf%C3%A9.png"}}) {
    atlas.pages[0].image = image;
    EXPECT_NE(cssAtlasText(atlas).find(std::string("url(\"") + url + "\")"), std::string::npos)
        << url;
  }
}

// Every frame once under its own name, with the pivot as Phaser's "pivot" and PixiJS's
// "anchor", and each animation as the frames it shows over one cycle.
TEST(AtlasFormat, JsonListsEveryFrameOnceAndEachAnimationInTheOrderItShows) {
  const Atlas atlas = threeTagAtlas();
  for (const bool asArray : {false, true}) {
    SCOPED_TRACE(asArray ? "array" : "hash");
    const std::string text = jsonAtlasText(atlas, asArray);
    const auto json = StrictJsonReader::read(text);
    ASSERT_TRUE(json.has_value()) << text;
    std::vector<std::pair<std::string, JsonValue>> frames;
    if (asArray) {
      for (const JsonValue& f : (*json)["frames"].array())
        frames.emplace_back(f["filename"].text(), f);
    } else {
      frames.assign((*json)["frames"].object().begin(), (*json)["frames"].object().end());
    }
    ASSERT_EQ(frames.size(), 7u);
    for (std::size_t i = 0; i < frames.size(); ++i) {
      const auto& [name, f] = frames[i];
      const AtlasFrame& want = atlas.pages[0].frames[i];
      EXPECT_EQ(name, want.name);
      EXPECT_EQ(f["duration"].number(), want.durationMs);
      EXPECT_EQ(f["pivot"]["x"].number(), want.pivotX);
      EXPECT_EQ(f["pivot"]["y"].number(), 1);
      EXPECT_EQ(f["anchor"]["x"].number(), want.pivotX);
      EXPECT_EQ(f["anchor"]["y"].number(), 1);
      EXPECT_EQ(f["hitbox"]["y"].number(), want.hitbox.y);
    }
    EXPECT_EQ(frames[1].second["frame"]["w"].number(), 6);

    std::map<std::string, std::vector<std::string>> animations;
    for (const auto& [name, list] : (*json)["animations"].object()) {
      for (const JsonValue& frame : list.array())
        animations[name].push_back(frame.text().substr(6, 4));
    }
    EXPECT_EQ(animations, (std::map<std::string, std::vector<std::string>>{
                              {"walk", {"0000", "0001"}},
                              {"turn around", {"0003", "0002"}},
                              {"hop \"high\"", {"0004", "0005", "0006", "0005"}}}));
    // Phaser's Aseprite reader would make empty animations of frame tags without index keys.
    EXPECT_EQ((*json)["meta"].object().count("frameTags"), 0u);
  }
}

// Aseprite's layout: frames keyed by their place in the frame order, the animations as frame
// tags (a repeat count as a string, a ping-pong's counted one way at a time), and the hitboxes
// as a slice whose key on each frame holds the pivot in pixels from the box's corner.
TEST(AtlasFormat, AsepriteJsonKeysFramesByIndexWithTagsAndAHitboxSlice) {
  const std::string text = asepriteAtlasText(threeTagAtlas());
  const auto json = StrictJsonReader::read(text);
  ASSERT_TRUE(json.has_value()) << text;
  const JsonObject& frames = (*json)["frames"].object();
  ASSERT_EQ(frames.size(), 7u);
  const int durations[] = {100, 50, 120, 80, 40, 60, 90};
  for (int i = 0; i < 7; ++i) {
    const JsonValue& f = frames.at(std::to_string(i));
    EXPECT_EQ(f["frame"]["x"].number(), 8 * i);
    EXPECT_EQ(f["duration"].number(), durations[i]);
    EXPECT_EQ(f.object().count("pivot"), 0u);
  }
  EXPECT_TRUE(frames.at("1")["trimmed"].boolean());
  EXPECT_EQ(frames.at("1")["spriteSourceSize"]["y"].number(), 2);
  EXPECT_EQ(frames.at("1")["sourceSize"]["h"].number(), 8);

  const JsonValue& meta = (*json)["meta"];
  EXPECT_EQ(meta["image"].text(), "hero.png");
  EXPECT_EQ(meta["size"]["w"].number(), 56);
  EXPECT_EQ(meta["scale"].text(), "1");
  EXPECT_NE(
      text.find("\"frameTags\": [\n"
                "  {\"name\":\"walk\",\"from\":0,\"to\":1,\"direction\":\"forward\"},\n"
                "  {\"name\":\"turn around\",\"from\":2,\"to\":3,\"direction\":\"reverse\"},\n"
                "  {\"name\":\"hop \\\"high\\\"\",\"from\":4,\"to\":6,"
                "\"direction\":\"pingpong\",\"repeat\":\"4\"}\n],\n"),
      std::string::npos)
      << text;

  const JsonArray& slices = meta["slices"].array();
  ASSERT_EQ(slices.size(), 1u);
  EXPECT_EQ(slices[0]["name"].text(), "hitbox");
  const JsonArray& keys = slices[0]["keys"].array();
  ASSERT_EQ(keys.size(), 7u);
  for (int i = 0; i < 7; ++i) {
    const JsonValue& key = keys[std::size_t(i)];
    EXPECT_EQ(key["frame"].number(), i);
    EXPECT_EQ(key["bounds"]["y"].number(), i % 3);
    EXPECT_EQ(key["bounds"]["w"].number(), 6);
    EXPECT_EQ(key["pivot"]["x"].number(), i - 1);  // pixel i of the frame, the box starts at 1
    EXPECT_EQ(key["pivot"]["y"].number(), 8 - i % 3);
  }
}

TEST(AtlasFormat, AsepriteRepeatCountsAreWrittenOnlyForTagsThatStop) {
  Atlas atlas = threeTagAtlas();
  const struct {
    PlayDirection direction;
    int repeat;
    const char* written;  // the tag's end after its direction
  } cases[] = {
      {PlayDirection::Forward, 0, "\"forward\"}"},
      {PlayDirection::Forward, 3, "\"forward\",\"repeat\":\"3\"}"},
      {PlayDirection::Reverse, 1, "\"reverse\",\"repeat\":\"1\"}"},
      {PlayDirection::PingPong, 0, "\"pingpong\"}"},
      {PlayDirection::PingPong, 1, "\"pingpong\",\"repeat\":\"2\"}"},
      {PlayDirection::PingPong, 40000, "\"pingpong\",\"repeat\":\"65535\"}"},  // 16 bits
  };
  for (const auto& c : cases) {
    atlas.animations[0].direction = c.direction;
    atlas.animations[0].repeat = c.repeat;
    EXPECT_NE(asepriteAtlasText(atlas).find(std::string("\"to\":1,\"direction\":") + c.written),
              std::string::npos)
        << c.written;
  }
}

TEST(AtlasFormat, AnAsepriteFileRefusesSeveralPages) {
  for (const bool oneOfMany : {false, true}) {
    Atlas atlas = twoPageAtlas();
    if (oneOfMany) atlas.pages.resize(1);  // a multipack that made one page
    const AtlasData data = atlasDataFiles(atlas, AtlasFormat::Aseprite, "w.json",
                                          std::vector<std::string>(atlas.pages.size(), "w.png"));
    EXPECT_TRUE(data.files.empty());
    EXPECT_EQ(data.refusal,
              "cannot write w.json: an Aseprite file holds one page: write a multi-page atlas as "
              "json-hash (Phaser's multiatlas) or json-array");
  }
}

// Godot 4: an animation that loops for ever shows one cycle and loops; one that plays twice shows
// its cycle twice and stops. The speed is 1000 / the shortest frame's time and each duration
// that frame's time / the shortest, so every frame shows for its own time.
TEST(AtlasFormat, Godot4TimesEveryFrameOfEveryAnimation) {
  const std::string text = godotAtlasText(threeTagAtlas(), 4);
  const auto sections = GodotResourceReader::read(text, 4);
  ASSERT_TRUE(sections.has_value()) << text;
  const GodotValue& animations = sections->back().properties.at("animations");
  struct Want {
    std::string name;
    std::string loop;
    double speed;
    std::vector<int> frames;  // the frame index shown
    std::vector<int> ms;
  };
  const Want wants[] = {
      {"walk", "true", 20, {0, 1}, {100, 50}},
      {"turn around", "true", 12.5, {3, 2}, {80, 120}},
      {"hop \"high\"", "false", 25, {4, 5, 6, 5, 4, 5, 6, 5}, {40, 60, 90, 60, 40, 60, 90, 60}},
  };
  ASSERT_EQ(animations.items.size(), std::size(wants));
  for (std::size_t a = 0; a < std::size(wants); ++a) {
    const Want& want = wants[a];
    SCOPED_TRACE(want.name);
    std::map<std::string, const GodotValue*> fields;
    for (std::size_t i = 0; i + 1 < animations.items[a].items.size(); i += 2)
      fields[animations.items[a].items[i].text] = &animations.items[a].items[i + 1];
    EXPECT_EQ(fields.at("name")->kind, GodotValue::Kind::StringName);
    EXPECT_EQ(fields.at("name")->text, want.name);
    EXPECT_EQ(fields.at("loop")->text, want.loop);
    const double speed = std::stod(fields.at("speed")->text);
    EXPECT_EQ(speed, want.speed);
    const std::vector<GodotValue>& frames = fields.at("frames")->items;
    ASSERT_EQ(frames.size(), want.frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
      // {"duration": D, "texture": SubResource("AtlasTexture_N")}, N counting from 1.
      EXPECT_EQ(frames[i].items[0].text, "duration");
      EXPECT_EQ(frames[i].items[3].items.at(0).text,
                "AtlasTexture_" + std::to_string(want.frames[i] + 1));
      EXPECT_DOUBLE_EQ(std::stod(frames[i].items[1].text) / speed * 1000, want.ms[i]);
    }
  }
}

// Godot 3 has one speed per animation: frames of one cycle x 1000 / the cycle's time.
TEST(AtlasFormat, Godot3PlaysEachCycleInItsTime) {
  const std::string text = godotAtlasText(threeTagAtlas(), 3);
  ASSERT_TRUE(GodotResourceReader::read(text, 3).has_value()) << text;
  EXPECT_NE(text.find("[resource]\nanimations = [ {\n"
                      "\"frames\": [ SubResource( 1 ), SubResource( 2 ) ],\n"
                      "\"loop\": true,\n\"name\": \"walk\",\n\"speed\": 13.333333333333334\n"
                      "}, {\n"
                      "\"frames\": [ SubResource( 4 ), SubResource( 3 ) ],\n"
                      "\"loop\": true,\n\"name\": \"turn around\",\n\"speed\": 10.0\n"
                      "}, {\n"
                      "\"frames\": [ SubResource( 5 ), SubResource( 6 ), SubResource( 7 ), "
                      "SubResource( 6 ), SubResource( 5 ), SubResource( 6 ), SubResource( 7 ), "
                      "SubResource( 6 ) ],\n"
                      "\"loop\": false,\n\"name\": \"hop \\\"high\\\"\",\n\"speed\": 16.0\n"
                      "} ]\n"),
            std::string::npos)
      << text;
}

TEST(AtlasFormat, GodotRefusesAnimationsTooLongWrittenOut) {
  Atlas atlas = threeTagAtlas();
  atlas.animations[2].repeat = 65535;  // 4 frames a cycle: 262,140 written out
  EXPECT_EQ(godotNamesRefusal(atlas), "");
  atlas.animations[0].repeat = 65535;
  atlas.animations[1].repeat = 65535;
  atlas.animations.push_back({"all", 0, 6, PlayDirection::PingPong, 65535});
  EXPECT_NE(godotNamesRefusal(atlas).find("would show 1310700 frames"), std::string::npos)
      << godotNamesRefusal(atlas);
}

// libGDX: each tag's frames are regions of the tag's name numbered in the order it shows them, so
// findRegions gives the cycle; a frame in no tag keeps the region its name gives.
TEST(AtlasFormat, LibgdxNamesTheRegionsOfATagAfterIt) {
  Atlas atlas = threeTagAtlas();
  atlas.animations.erase(atlas.animations.begin());  // frames 0 and 1 in no tag
  std::vector<std::string> regions;
  for (const LibgdxPage& page : LibgdxAtlasReader::read(libgdxAtlasText(atlas))) {
    for (const LibgdxRegion& region : page.regions) {
      regions.push_back(region.name + " " + std::to_string(region.index) + " at " +
                        region.fields.at("xy").at(0));
    }
  }
  EXPECT_EQ(regions, (std::vector<std::string>{"frame 0 at 0", "frame 1 at 8",
                                               "turn around 0 at 24", "turn around 1 at 16",
                                               "hop \"high\" 0 at 32", "hop \"high\" 1 at 40",
                                               "hop \"high\" 2 at 48", "hop \"high\" 3 at 40"}));
}

// CSS: each animation's keyframes show its frames as their classes do, each from its start to
// the next one's start (a step at the end of each), for the cycle's time, for ever or the
// repeat count and then the last frame.
TEST(AtlasFormat, CssPlaysEachAnimationThroughKeyframes) {
  const std::string text = cssAtlasText(threeTagAtlas());
  EXPECT_NE(
      text.find(
          ".frame_0001 { width: 6px; height: 5px; background: url(\"hero.png\") no-repeat -8px 0; "
          "}\n"
          ".frame_0002 { width: 8px; height: 8px; background: url(\"hero.png\") no-repeat -16px 0; "
          "}\n"),
      std::string::npos)
      << text;
  EXPECT_TRUE(text.ends_with(
      "@keyframes play-walk {\n"
      "  0% { width: 8px; height: 8px; background-position: 0 0; }\n"
      "  66.66666666666667% { width: 6px; height: 5px; background-position: -8px 0; }\n"
      "  100% { width: 6px; height: 5px; background-position: -8px 0; }\n"
      "}\n"
      ".walk { width: 8px; height: 8px; background: url(\"hero.png\") no-repeat 0 0; "
      "animation: play-walk 150ms step-end infinite; }\n"
      "@keyframes play-turn-around {\n"
      "  0% { width: 8px; height: 8px; background-position: -24px 0; }\n"
      "  40% { width: 8px; height: 8px; background-position: -16px 0; }\n"
      "  100% { width: 8px; height: 8px; background-position: -16px 0; }\n"
      "}\n"
      ".turn-around { width: 8px; height: 8px; background: url(\"hero.png\") no-repeat -24px "
      "0; animation: play-turn-around 200ms step-end infinite; }\n"
      "@keyframes play-hop-\\22 high\\22  {\n"
      "  0% { width: 8px; height: 8px; background-position: -32px 0; }\n"
      "  16% { width: 8px; height: 8px; background-position: -40px 0; }\n"
      "  40% { width: 8px; height: 8px; background-position: -48px 0; }\n"
      "  76% { width: 8px; height: 8px; background-position: -40px 0; }\n"
      "  100% { width: 8px; height: 8px; background-position: -40px 0; }\n"
      "}\n"
      ".hop-\\22 high\\22  { width: 8px; height: 8px; background: url(\"hero.png\") "
      "no-repeat -32px 0; animation: play-hop-\\22 high\\22  250ms step-end 2 forwards; }\n"))
      << text;

  // As a browser reads it: every keyframe shows the declarations of its frame's class.
  const auto sheet = CssRulesReader::read(text);
  ASSERT_TRUE(sheet.has_value());
  std::map<std::string, std::string> shows;  // size and position of each frame class
  for (const CssRule& rule : sheet->rules) {
    const std::regex box(
        R"re( (width: \S+; height: \S+;) background: url\(\) no-repeat (\S+ \S+); )re");
    std::smatch m;
    if (std::regex_match(rule.declarations, m, box)) {
      shows[rule.className] = " " + m[1].str() + " background-position: " + m[2].str() + "; ";
    }
  }
  ASSERT_EQ(sheet->keyframes.size(), 3u);
  EXPECT_EQ(sheet->keyframes[2].name, "play-hop-\"high\"");
  const char* hop[] = {"frame_0004", "frame_0005", "frame_0006", "frame_0005", "frame_0005"};
  const double at[] = {0, 16, 40, 76, 100};
  ASSERT_EQ(sheet->keyframes[2].keyframes.size(), std::size(hop));
  for (std::size_t i = 0; i < std::size(hop); ++i) {
    EXPECT_EQ(sheet->keyframes[2].keyframes[i].percent, at[i]);
    EXPECT_EQ(sheet->keyframes[2].keyframes[i].declarations, shows.at(hop[i])) << hop[i];
  }
}

// A page written in a file of its own lists in each animation only the frames on that page,
// and no animation without one.
TEST(AtlasFormat, PerPageFilesPlayTheFramesOfTheirPage) {
  Atlas atlas = threeTagAtlas();
  atlas.multipage = true;
  AtlasPage second{"", 56, 8, {}};
  second.frames.assign(atlas.pages[0].frames.begin() + 3, atlas.pages[0].frames.end());
  atlas.pages[0].frames.resize(3);
  atlas.pages.push_back(second);
  const auto files =
      atlasDataFiles(atlas, AtlasFormat::JsonArray, "h.json", {"h-0.png", "h-1.png"}).files;
  ASSERT_EQ(files.size(), 2u);
  const auto first = StrictJsonReader::read(files[0].text);
  const auto last = StrictJsonReader::read(files[1].text);
  ASSERT_TRUE(first && last);
  EXPECT_EQ((*first)["animations"].object().size(), 2u);
  EXPECT_EQ((*first)["animations"]["turn around"].array().at(0).text(), "frame_0002.png");
  EXPECT_EQ((*last)["animations"].object().size(), 2u);
  EXPECT_EQ((*last)["animations"]["turn around"].array().at(0).text(), "frame_0003.png");
  EXPECT_EQ((*last)["animations"]["hop \"high\""].array().size(), 4u);

  const auto css = atlasDataFiles(atlas, AtlasFormat::Css, "h.css", {"h-0.png", "h-1.png"}).files;
  ASSERT_EQ(css.size(), 2u);
  EXPECT_EQ(CssRulesReader::read(css[0].text)->keyframes.size(), 2u);
  EXPECT_EQ(css[1].text.find(".walk"), std::string::npos);

  // The multiatlas is one file: every animation whole.
  const auto multi = StrictJsonReader::read(jsonAtlasText(atlas, false));
  ASSERT_TRUE(multi.has_value());
  EXPECT_EQ((*multi)["animations"]["turn around"].array().size(), 2u);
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
