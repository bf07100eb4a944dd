// Every data file is valid for every file name: each format writes hostile names (bytes that are
// not UTF-8, quotes, backslashes, control characters, what starts no CSS identifier) so that the
// format's own grammar reads them back as meant, and refuses by name what it cannot represent or
// would write alike. Each result is read by a reader that follows the format's rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "atlas/atlas_format.h"
#include "atlas/name_check.h"
#include "files/text_encoding.h"
#include "support/css_rules_reader.h"
#include "support/godot_resource_reader.h"
#include "support/libgdx_atlas_reader.h"
#include "support/strict_json.h"
#include "support/strict_xml.h"
#include "support/unity_meta_reader.h"

namespace tessaly {
namespace {

using namespace tessaly::testing;
using Names = std::multiset<std::string>;

struct NamedFrame {
  std::string name;       // as the file system gave it
  std::string extension;  // the extension the name carries
  std::string meant;      // the name without extension as UTF-8; empty when it is name already
};

struct Case {
  const char* what;
  std::vector<NamedFrame> frames;
  std::string page;       // the page image's file name
  std::string pageMeant;  // that as UTF-8; empty when it is page already
  std::set<AtlasFormat> refusing;
  std::string refused;  // the name a refusal must show
};

const Case kCases[] = {
    {"escapes",
     {{"quote\"back\\slash", "", ""},
      {"tab\there", "", ""},
      {"ctl\x01x", "", ""},
      {"del\x7f", "", ""},
      {"{};#.,", "", ""},
      {"\xE2\x82\xACuro \xE2\x9C\x93", "", ""},
      {"frame_12.png", ".png", "frame_12"}},
     "a \"b\" {c}.png",
     "",
     {AtlasFormat::Starling, AtlasFormat::Cocos2d},
     "\"ctl\\x01x\""},
    {"escapes XML holds",
     {{"quote\"back\\slash", "", ""},
      {"tab\there", "", ""},
      {"a&b<c>d'", "", ""},
      {"del\x7f", "", ""},
      {"{};#.,", "", ""},
      {"\xE2\x82\xACuro \xE2\x9C\x93", "", ""},
      {"frame_12.png", ".png", "frame_12"}},
     "a&b \"c\" <d>.png",
     "",
     {},
     ""},
    // What YAML reads as another type, or as its own syntax, unless quoted.
    {"YAML words and indicators",
     {{"yes", "", ""},
      {"Null", "", ""},
      {"~", "", ""},
      {"123", "", ""},
      {"1.5", "", ""},
      {"a: b", "", ""},
      {"#x", "", ""},
      {"x #y", "", ""},
      {"[x]", "", ""},
      {"*star", "", ""},
      {"\xC2\x85nel", "", ""},
      {"\xE2\x80\xA8sep", "", ""}},
     "s.png",
     "",
     {AtlasFormat::Libgdx},
     "\"a: b\""},
    {"Latin-1 names",
     {{"caf\xE9", "", "caf\xC3\xA9"}, {"na\xEFve.png", ".png", "na\xC3\xAFve"}},
     "d\xE9j\xE0.png",
     "d\xC3\xA9j\xC3\xA0.png",
     {},
     ""},
    {"identifier starts and extensions",
     {{"-", "", ""},
      {"9lives", "", ""},
      {"-9", "", ""},
      {"--x", "", ""},
      {"_0003", "", ""},
      {"x.png", "", ""},
      {"x", "", ""}},
     "s.png",
     "",
     {},
     ""},
    {"a colon",
     {{"boss:idle", "", ""}, {"boss", "", ""}},
     "s.png",
     "",
     {AtlasFormat::Libgdx},
     "\"boss:idle\""},
    {"blanks at either end",
     {{" lead", "", ""}, {"trail ", "", ""}},
     "s.png",
     "",
     {AtlasFormat::Libgdx},
     "\" lead\""},
    {"line breaks",
     {{"line\nbreak", "", ""}, {"cr\rx", "", ""}},
     "s.png",
     "",
     {AtlasFormat::Libgdx},
     "\"line\\x0Abreak\""},
    {"a page name with a colon",
     {{"a", "", ""}},
     "level:1.png",
     "",
     {AtlasFormat::Libgdx},
     "\"level:1.png\""},
    {"a page name with a backslash",
     {{"a", "", ""}},
     "a\\b.png",
     "",
     {AtlasFormat::Godot, AtlasFormat::Godot3},
     "\"a\\\\b.png\""},
    {"a page path that reads as absolute",
     {{"a", "", ""}},
     "x:/s.png",
     "",
     {AtlasFormat::Godot, AtlasFormat::Godot3, AtlasFormat::Libgdx},
     "\"x:/s.png\""},
    {"names alike as UTF-8",
     {{"caf\xE9", "", "caf\xC3\xA9"}, {"caf\xC3\xA9", "", ""}},
     "s.png",
     "",
     {AtlasFormat::JsonHash, AtlasFormat::JsonArray, AtlasFormat::Libgdx, AtlasFormat::Css,
      AtlasFormat::Unity, AtlasFormat::Starling, AtlasFormat::Cocos2d},
     "\"caf\\xE9\""},
    {"regions alike",
     {{"walk_1", "", ""}, {"walk_01", "", ""}},
     "s.png",
     "",
     {AtlasFormat::Libgdx},
     "\"walk_1\""},
    {"a name that is only its extension",
     {{".png", ".png", ""}, {"a", "", ""}},
     "s.png",
     "",
     {AtlasFormat::Libgdx, AtlasFormat::Css, AtlasFormat::Unity, AtlasFormat::Starling},
     "\".png\""},
    // A class attribute splits at blanks: CSS writes them as "-", so these two are one class.
    {"classes alike",
     {{"walk left", "", ""}, {"walk-left", "", ""}},
     "s.png",
     "",
     {AtlasFormat::Css},
     "\"walk left\""},
};

std::string meantName(const NamedFrame& frame) {
  if (!frame.meant.empty()) return frame.meant;
  return frame.name.substr(0, frame.name.size() - frame.extension.size());
}

// The page image's name without its extension, as given (name) and as UTF-8 (meant).
std::string pageStem(const std::string& page) {
  return page.substr(0, page.rfind('.'));
}

// The frames of a case on one page, played by one animation named after the page image as the
// command line names it.
Atlas atlasOf(const Case& c) {
  Atlas atlas;
  AtlasPage page{"", 64, 64, {}};
  int x = 0;
  for (const NamedFrame& f : c.frames) {
    page.frames.push_back(
        {f.name, f.extension, {x, 0, 2, 2}, false, {0, 0, 2, 2}, 2, 2, 0, 0, {}, 100, x / 2});
    x += 2;
  }
  atlas.animations = {{pageStem(c.page), 0, x / 2 - 1}};
  atlas.pages.push_back(page);
  return atlas;
}

// The names each format shows: JSON and cocos2d keys with their extension, CSS classes, libGDX
// regions, Unity sprites and Starling SubTextures without.
// A CSS class an element can carry has no blank: each blank of a name is written "-".
std::string asWritten(std::string name, AtlasFormat format) {
  if (format != AtlasFormat::Css) return name;
  for (char& c : name) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r') c = '-';
  }
  return name;
}

Names expectedNames(const Case& c, AtlasFormat format) {
  Names names;
  for (const NamedFrame& f : c.frames) {
    const bool whole = format == AtlasFormat::JsonHash || format == AtlasFormat::JsonArray ||
                       format == AtlasFormat::Cocos2d;
    names.insert(asWritten(meantName(f), format) + (whole ? f.extension : ""));
  }
  return names;
}

struct ReadBack {
  bool parsed = false;
  Names frames;      // empty for Godot and Aseprite, which name no frame
  std::string page;  // the page image it refers to; empty for Unity, whose file is named after it
  Names animations;  // empty for the formats without animations (namesAnimations)
};

bool namesAnimations(AtlasFormat format) {
  return format != AtlasFormat::Libgdx && format != AtlasFormat::Unity &&
         format != AtlasFormat::Starling && format != AtlasFormat::Cocos2d;
}

ReadBack readJson(const std::string& text, bool asArray) {
  ReadBack back;
  const auto json = StrictJsonReader::read(text);
  if (!json) return back;
  back.parsed = true;
  if (asArray) {
    for (const JsonValue& f : (*json)["frames"].array())
      back.frames.insert(f["filename"].text());
  } else {
    for (const auto& [name, f] : (*json)["frames"].object())
      back.frames.insert(name);
  }
  back.page = (*json)["meta"]["image"].text();
  for (const auto& [name, frames] : (*json)["animations"].object())
    back.animations.insert(name);
  return back;
}

ReadBack readAseprite(const std::string& text) {
  ReadBack back;
  const auto json = StrictJsonReader::read(text);
  if (!json) return back;
  back.parsed = true;
  back.page = (*json)["meta"]["image"].text();
  for (const JsonValue& tag : (*json)["meta"]["frameTags"].array())
    back.animations.insert(tag["name"].text());
  return back;
}

ReadBack readGodot(const std::string& text, int version) {
  ReadBack back;
  const auto sections = GodotResourceReader::read(text, version);
  if (!sections) return back;
  back.parsed = true;
  for (const GodotSection& section : *sections) {
    if (section.tag == "ext_resource") back.page = section.attributes.at("path").text;
    if (section.tag != "resource") continue;
    for (const GodotValue& animation : section.properties.at("animations").items) {
      for (std::size_t i = 0; i + 1 < animation.items.size(); i += 2) {
        if (animation.items[i].text == "name") back.animations.insert(animation.items[i + 1].text);
      }
    }
  }
  return back;
}

ReadBack readLibgdx(const std::string& text) {
  ReadBack back;
  const std::vector<LibgdxPage> pages = LibgdxAtlasReader::read(text);
  if (pages.size() != 1) return back;
  back.parsed = true;
  back.page = pages[0].file;
  for (const LibgdxRegion& region : pages[0].regions) {
    back.frames.insert(region.name + (region.index >= 0 ? "_" + std::to_string(region.index) : ""));
  }
  return back;
}

ReadBack readUnity(const std::string& text) {
  ReadBack back;
  const auto meta = UnityMetaReader::read(text);
  if (!meta) return back;
  back.parsed = true;
  for (const UnitySprite& sprite : meta->sprites)
    back.frames.insert(sprite.name);
  return back;
}

ReadBack readStarling(const std::string& text) {
  ReadBack back;
  const auto root = StrictXmlReader::read(text);
  if (!root || root->name != "TextureAtlas") return back;
  back.parsed = true;
  back.page = root->attributes.at("imagePath");
  for (const XmlElement& sub : root->children)
    back.frames.insert(sub.attributes.at("name"));
  return back;
}

// The frames dictionary's keys and the metadata's texture file name.
ReadBack readCocos2d(const std::string& text) {
  ReadBack back;
  const auto plist = StrictXmlReader::read(text);
  if (!plist || plist->name != "plist" || plist->children.size() != 1) return back;
  const std::vector<XmlElement>& top = plist->children[0].children;
  if (top.size() != 4 || top[0].text != "frames" || top[2].text != "metadata") return back;
  back.parsed = true;
  const std::vector<XmlElement>& frames = top[1].children;
  for (std::size_t i = 0; i < frames.size(); i += 2)
    back.frames.insert(frames[i].text);
  const std::vector<XmlElement>& metadata = top[3].children;
  for (std::size_t i = 0; i + 1 < metadata.size(); i += 2) {
    if (metadata[i].text == "textureFileName") back.page = metadata[i + 1].text;
  }
  return back;
}

// The file a URL path names: "%XX" is the byte XX; a backslash, "?" or "#" would not be part of
// the name (a URL parser reads them as a separator, a query and a fragment), so they must not be
// there.
std::optional<std::string> urlFileName(const std::string& url) {
  std::string name;
  for (std::size_t i = 0; i < url.size(); ++i) {
    if (url[i] == '\\' || url[i] == '?' || url[i] == '#' || url[i] == ' ') return std::nullopt;
    if (url[i] != '%') {
      name += url[i];
      continue;
    }
    if (i + 2 >= url.size() || !std::isxdigit(static_cast<unsigned char>(url[i + 1])) ||
        !std::isxdigit(static_cast<unsigned char>(url[i + 2]))) {
      return std::nullopt;
    }
    name += static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16));
    i += 2;
  }
  return name;
}

// Frame classes, and animation classes that play keyframes of their own name with a prefix.
ReadBack readCss(const std::string& text) {
  ReadBack back;
  const auto sheet = CssRulesReader::read(text);
  if (!sheet) return back;
  Names keyframes;
  for (const CssKeyframes& k : sheet->keyframes)
    keyframes.insert(k.name);
  for (const CssRule& rule : sheet->rules) {
    back.page = urlFileName(rule.url).value_or("(not a file name: " + rule.url + ")");
    if (rule.declarations.find("animation:") == std::string::npos) {
      back.frames.insert(rule.className);
    } else if (keyframes.count("play-" + rule.className) == 1) {
      back.animations.insert(rule.className);
    }
  }
  back.parsed = keyframes.size() == back.animations.size();
  return back;
}

ReadBack readBack(AtlasFormat format, const std::string& text) {
  switch (format) {
    case AtlasFormat::JsonHash:
      return readJson(text, false);
    case AtlasFormat::JsonArray:
      return readJson(text, true);
    case AtlasFormat::Godot:
      return readGodot(text, 4);
    case AtlasFormat::Godot3:
      return readGodot(text, 3);
    case AtlasFormat::Libgdx:
      return readLibgdx(text);
    case AtlasFormat::Css:
      return readCss(text);
    case AtlasFormat::Aseprite:
      return readAseprite(text);
    case AtlasFormat::Unity:
      return readUnity(text);
    case AtlasFormat::Starling:
      return readStarling(text);
    case AtlasFormat::Cocos2d:
      return readCocos2d(text);
  }
  return {};
}

// One case in one format: refused naming the case's name, or read back as meant.
void expectWrittenOrRefused(const Case& c, AtlasFormat format) {
  const AtlasData data = atlasDataFiles(atlasOf(c), format, "out/s.data", {"out/" + c.page});
  if (c.refusing.count(format) > 0) {
    EXPECT_TRUE(data.files.empty());
    EXPECT_NE(data.refusal.find(c.refused), std::string::npos) << data.refusal;
    return;
  }
  ASSERT_EQ(data.refusal, "");
  ASSERT_EQ(data.files.size(), 1u);
  const std::string& text = data.files[0].text;
  EXPECT_TRUE(isUtf8Text(text));
  const ReadBack back = readBack(format, text);
  ASSERT_TRUE(back.parsed) << text;
  const bool namesFrames = format != AtlasFormat::Godot && format != AtlasFormat::Godot3 &&
                           format != AtlasFormat::Aseprite;
  if (namesFrames) {
    EXPECT_EQ(back.frames, expectedNames(c, format)) << text;
  }
  // A CSS URL names the page file by its own bytes, which a browser asks the server for; the
  // other formats can only write text.
  const bool ownBytes = format == AtlasFormat::Css || c.pageMeant.empty();
  if (format != AtlasFormat::Unity) {
    EXPECT_EQ(back.page, ownBytes ? c.page : c.pageMeant) << text;
  }
  // The animation is named after the page image.
  if (namesAnimations(format)) {
    EXPECT_EQ(back.animations,
              Names{asWritten(pageStem(c.pageMeant.empty() ? c.page : c.pageMeant), format)})
        << text;
  }
}

TEST(AtlasNames, EveryFormatWritesWhatItsGrammarReadsBackAndRefusesTheRestByName) {
  for (const Case& c : kCases) {
    for (const AtlasFormat format : kAtlasFormats) {
      SCOPED_TRACE(std::string(c.what) + ", " + std::string(atlasFormatName(format)));
      expectWrittenOrRefused(c, format);
    }
  }
}

struct TagCase {
  const char* what;
  std::vector<std::pair<std::string, std::string>> tags;  // as given, and as UTF-8 when not
  std::set<AtlasFormat> refusing;
  std::string refused;
};

const std::set<AtlasFormat> kAnimationFormats = [] {
  std::set<AtlasFormat> formats;
  for (const AtlasFormat format : kAtlasFormats) {
    if (namesAnimations(format) || format == AtlasFormat::Libgdx) formats.insert(format);
  }
  return formats;
}();

const TagCase kTagCases[] = {
    {"free text",
     {{"walk left", ""},
      {"say \"hi\"", ""},
      {"back\\slash", ""},
      {"caf\xC3\xA9", ""},
      {"na\xEFve", "na\xC3\xAFve"},
      {"9 lives", ""},
      {"-", ""},
      {"reverse", ""},
      {"none", ""},
      {"{};#.,", ""}},
     {},
     ""},
    {"a colon", {{"boss:idle", ""}}, {AtlasFormat::Libgdx}, "\"boss:idle\""},
    {"a frame's class", {{"f_1", ""}}, {AtlasFormat::Css}, "\"f_1\""},
    {"classes alike", {{"walk left", ""}, {"walk-left", ""}}, {AtlasFormat::Css}, "\"walk left\""},
    {"names alike as UTF-8",
     {{"caf\xE9", "caf\xC3\xA9"}, {"caf\xC3\xA9", ""}},
     kAnimationFormats,
     "\"caf\\xE9\""},
};

// Frames f_0.png, f_1.png, ...: one for each tag, which plays it, and one more in no tag.
Atlas taggedAtlasOf(const TagCase& c) {
  Atlas atlas;
  atlas.tagged = true;
  AtlasPage page{"", 64, 64, {}};
  for (int i = 0; i <= static_cast<int>(c.tags.size()); ++i) {
    page.frames.push_back({"f_" + std::to_string(i) + ".png",
                           ".png",
                           {2 * i, 0, 2, 2},
                           false,
                           {0, 0, 2, 2},
                           2,
                           2,
                           0,
                           0,
                           {},
                           100,
                           i});
    if (i < static_cast<int>(c.tags.size())) atlas.animations.push_back({c.tags[i].first, i, i});
  }
  atlas.pages.push_back(page);
  return atlas;
}

// Tag names are free text: every format that names animations reads each back as meant, libGDX
// as the name of the tag's regions (the formats without animations write them nowhere), and a
// name a format cannot represent, or would write like
// another, is refused by name.
TEST(AtlasNames, TagNamesReadBackAsMeantOrAreRefusedByName) {
  for (const TagCase& c : kTagCases) {
    for (const AtlasFormat format : kAtlasFormats) {
      SCOPED_TRACE(std::string(c.what) + ", " + std::string(atlasFormatName(format)));
      const AtlasData data = atlasDataFiles(taggedAtlasOf(c), format, "out/s.data", {"out/s.png"});
      if (c.refusing.count(format) > 0) {
        EXPECT_TRUE(data.files.empty());
        EXPECT_NE(data.refusal.find(c.refused), std::string::npos) << data.refusal;
        continue;
      }
      ASSERT_EQ(data.refusal, "");
      const std::string& text = data.files.at(0).text;
      const ReadBack back = readBack(format, text);
      ASSERT_TRUE(back.parsed) << text;
      Names meant;
      for (const auto& [given, utf8] : c.tags)
        meant.insert(asWritten(utf8.empty() ? given : utf8, format));
      if (!namesAnimations(format) && format != AtlasFormat::Libgdx) continue;
      if (format == AtlasFormat::Libgdx) {
        Names regions{"f_" + std::to_string(c.tags.size())};  // the frame in no tag
        for (const std::string& tag : meant)
          regions.insert(tag + "_0");
        EXPECT_EQ(back.frames, regions) << text;
      } else {
        EXPECT_EQ(back.animations, meant) << text;
      }
    }
  }
}

TEST(AtlasNames, AMessageShowsEveryNameOnOneLineAsItIs) {
  EXPECT_EQ(visibleName("walk"), "\"walk\"");
  EXPECT_EQ(visibleName("a\"b\\c"), "\"a\\\"b\\\\c\"");
  EXPECT_EQ(visibleName("line\nbreak\x7f"), "\"line\\x0Abreak\\x7F\"");
  EXPECT_EQ(visibleName("caf\xE9"), "\"caf\\xE9\"");
  EXPECT_EQ(visibleName("caf\xC3\xA9"), "\"caf\xC3\xA9\"");
}

}  // namespace
}  // namespace tessaly
