// Every atlas format, read back the way an engine would, must point at exactly the pixels of the
// frames it names: each recorded rectangle of each page is compared with its source file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "atlas/atlas.h"
#include "atlas/atlas_format.h"
#include "cli_test_files.h"
#include "files/image_io.h"
#include "support/css_rules_reader.h"
#include "support/libgdx_atlas_reader.h"
#include "support/strict_json.h"
#include "support/strict_xml.h"
#include "support/unity_meta_reader.h"

namespace tessaly::testing {
namespace {

// What a data file says about one frame.
struct Recorded {
  std::string page;  // the page image, relative to the data file
  int x = 0, y = 0, w = 0, h = 0;
  int offsetX = 0, offsetY = 0;   // where the stored part sits in the whole frame
  int sourceW = 0, sourceH = 0;   // the whole frame; 0 when the format does not say
  double pivotX = 0, pivotY = 0;  // the pivot relative to the whole frame (JSON only)
};
using Records = std::map<std::string, Recorded>;  // by frame name ("frame_0003")

std::string stem(const std::string& name) {
  return name.size() > 4 && name.ends_with(".png") ? name.substr(0, name.size() - 4) : name;
}

int asInt(const JsonValue& value) {
  return static_cast<int>(value.number());
}

void readJsonFrame(const std::string& name, const JsonValue& f, const std::string& page,
                   Records& records) {
  records[stem(name)] = {page,
                         asInt(f["frame"]["x"]),
                         asInt(f["frame"]["y"]),
                         asInt(f["frame"]["w"]),
                         asInt(f["frame"]["h"]),
                         asInt(f["spriteSourceSize"]["x"]),
                         asInt(f["spriteSourceSize"]["y"]),
                         asInt(f["sourceSize"]["w"]),
                         asInt(f["sourceSize"]["h"]),
                         f.object().count("pivot") ? f["pivot"]["x"].number() : 0,
                         f.object().count("pivot") ? f["pivot"]["y"].number() : 0};
}

// JSON hash or array, one page or Phaser's multiatlas of several; or Aseprite's layout, whose
// frames are keyed by their place in the frame order (asepriteKeys).
Records readJson(const std::string& text, bool asepriteKeys = false) {
  Records records;
  const auto json = StrictJsonReader::read(text);
  EXPECT_TRUE(json.has_value()) << text;
  if (!json) return records;
  if (json->object().count("textures") > 0) {
    for (const JsonValue& page : (*json)["textures"].array()) {
      for (const JsonValue& f : page["frames"].array()) {
        readJsonFrame(f["filename"].text(), f, page["image"].text(), records);
      }
    }
    return records;
  }
  const std::string page = (*json)["meta"]["image"].text();
  const JsonValue& frames = (*json)["frames"];
  if (frames.isArray()) {
    for (const JsonValue& f : frames.array())
      readJsonFrame(f["filename"].text(), f, page, records);
  } else {
    for (const auto& [name, f] : frames.object())
      readJsonFrame(asepriteKeys ? frameFileName(std::stoi(name)) : name, f, page, records);
  }
  return records;
}

// Godot resources: pages by ExtResource id, frames as AtlasTextures in frame order.
Records readGodot(const std::string& text, bool v4) {
  Records records;
  std::map<std::string, std::string> pages;
  const std::regex ext(v4 ? R"re(\[ext_resource type="Texture2D" path="([^"]+)" id="(\d+)"\])re"
                          : R"re(\[ext_resource path="([^"]+)" type="Texture" id=(\d+)\])re");
  for (std::sregex_iterator it(text.begin(), text.end(), ext), end; it != end; ++it) {
    pages[(*it)[2]] = (*it)[1];
  }
  // Godot 4 writes Rect2(1, 2, 3, 4) and string ids, Godot 3 Rect2( 1, 2, 3, 4 ) and numbers.
  const std::string open = v4 ? "\\(" : "\\( ", close = v4 ? "\\)" : " \\)";
  const std::string rect = "Rect2" + open + "(\\d+), (\\d+), (\\d+), (\\d+)" + close;
  const std::regex sub(
      std::string(
          v4 ? R"re(\[sub_resource type="AtlasTexture" id="AtlasTexture_(\d+)"\]\n)re"
               R"re(atlas = ExtResource\("(\d+)"\)\n)re"
             : R"re(\[sub_resource type="AtlasTexture" id=(\d+)\]\natlas = ExtResource\( (\d+) \)\n)re") +
      "region = " + rect + "\\n(margin = " + rect + "\\n)?");
  std::map<std::string, Recorded> textures;  // by sub_resource id
  int index = 0;
  for (std::sregex_iterator it(text.begin(), text.end(), sub), end; it != end; ++it, ++index) {
    const std::smatch& m = *it;
    EXPECT_EQ(m[1], std::to_string(index + 1));
    Recorded r{pages[m[2]], std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[6])};
    if (m[7].matched) {
      r.offsetX = std::stoi(m[8]);
      r.offsetY = std::stoi(m[9]);
      r.sourceW = r.w + std::stoi(m[10]);
      r.sourceH = r.h + std::stoi(m[11]);
    }
    textures[m[1]] = r;
  }
  // A packed sheet animates every frame in order: the animation names the frames.
  const std::regex frame(v4 ? R"re(SubResource\("AtlasTexture_(\d+)"\))re"
                            : R"re(SubResource\( (\d+) \))re");
  int position = 0;
  for (std::sregex_iterator it(text.begin(), text.end(), frame), end; it != end; ++it) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%04d", position++);
    records[name] = textures.at((*it)[1]);
  }
  return records;
}

// libGDX: pages and regions as libGDX's reader takes them.
Records readLibgdx(const std::string& text) {
  Records records;
  for (const LibgdxPage& page : LibgdxAtlasReader::read(text)) {
    EXPECT_EQ(page.fields.count("size"), 1u) << page.file;
    for (const LibgdxRegion& region : page.regions) {
      const auto number = [&](const char* field, std::size_t value) {
        return std::stoi(region.fields.at(field).at(value));
      };
      const int h = number("size", 1), oh = number("orig", 1);
      char name[64];
      std::snprintf(name, sizeof name, "%s_%04d", region.name.c_str(), region.index);
      // libGDX counts the offset from the bottom of the whole frame.
      records[name] = {page.file,
                       number("xy", 0),
                       number("xy", 1),
                       number("size", 0),
                       h,
                       number("offset", 0),
                       oh - number("offset", 1) - h,
                       number("orig", 0),
                       oh};
    }
  }
  return records;
}

// The frame classes; the class playing the animation is left out.
Records readCss(const std::string& text) {
  Records records;
  const auto sheet = CssRulesReader::read(text);
  EXPECT_TRUE(sheet.has_value()) << text;
  if (!sheet) return records;
  const std::regex box(R"re( width: (\d+)(?:px)?; height: (\d+)(?:px)?; )re"
                       R"re(background: url\(\) no-repeat (-?\d+)(?:px)? (-?\d+)(?:px)?; )re");
  for (const CssRule& rule : sheet->rules) {
    if (rule.declarations.find(" animation: ") != std::string::npos) continue;
    std::smatch m;
    EXPECT_TRUE(std::regex_match(rule.declarations, m, box)) << rule.declarations;
    if (m.empty()) continue;
    records[rule.className] = {rule.url, -std::stoi(m[3]), -std::stoi(m[4]), std::stoi(m[1]),
                               std::stoi(m[2])};
  }
  return records;
}

// Starling: SubTextures named without extension; frameX and frameY are the negative offset of
// the stored part in the whole frame.
Records readStarling(const std::string& text) {
  Records records;
  const auto atlas = StrictXmlReader::read(text);
  EXPECT_TRUE(atlas && atlas->name == "TextureAtlas") << text;
  if (!atlas) return records;
  for (const XmlElement& sub : atlas->children) {
    const auto& a = sub.attributes;
    const auto number = [&](const char* name) { return a.count(name) ? std::stoi(a.at(name)) : 0; };
    records[a.at("name")] = {atlas->attributes.at("imagePath"),
                             number("x"),
                             number("y"),
                             number("width"),
                             number("height"),
                             -number("frameX"),
                             -number("frameY"),
                             number("frameWidth"),
                             number("frameHeight")};
  }
  return records;
}

// cocos2d, as SpriteFrameCache reads a format 3 list: the stored part's centre lies spriteOffset
// (y up) from the whole frame's centre.
Records readCocos2d(const std::string& text) {
  Records records;
  const auto plist = StrictXmlReader::read(text);
  EXPECT_TRUE(plist && plist->children.size() == 1) << text;
  if (!plist || plist->children.size() != 1) return records;
  const std::vector<XmlElement>& top = plist->children[0].children;
  EXPECT_EQ(top.size(), 4u);
  if (top.size() != 4) return records;
  std::string page;
  for (std::size_t i = 0; i + 1 < top[3].children.size(); i += 2) {
    if (top[3].children[i].text == "textureFileName") page = top[3].children[i + 1].text;
  }
  const std::vector<XmlElement>& frames = top[1].children;
  for (std::size_t i = 0; i + 1 < frames.size(); i += 2) {
    std::map<std::string, std::string> fields;
    const std::vector<XmlElement>& dict = frames[i + 1].children;
    for (std::size_t k = 0; k + 1 < dict.size(); k += 2)
      fields[dict[k].text] = dict[k + 1].name == "string" ? dict[k + 1].text : dict[k + 1].name;
    EXPECT_EQ(fields["textureRotated"], "false");
    std::smatch rect, size, offset, source;
    const std::string number = "(-?[0-9.]+)";
    EXPECT_TRUE(std::regex_match(fields["textureRect"], rect,
                                 std::regex("\\{\\{(\\d+),(\\d+)\\},\\{(\\d+),(\\d+)\\}\\}")));
    EXPECT_TRUE(
        std::regex_match(fields["spriteSourceSize"], source, std::regex("\\{(\\d+),(\\d+)\\}")));
    EXPECT_TRUE(std::regex_match(fields["spriteSize"], size, std::regex("\\{(\\d+),(\\d+)\\}")));
    EXPECT_TRUE(std::regex_match(fields["spriteOffset"], offset,
                                 std::regex("\\{" + number + "," + number + "\\}")));
    if (rect.empty() || source.empty() || size.empty() || offset.empty()) continue;
    const int w = std::stoi(rect[3]), h = std::stoi(rect[4]);
    const int sw = std::stoi(source[1]), sh = std::stoi(source[2]);
    EXPECT_EQ(size[0], "{" + std::to_string(w) + "," + std::to_string(h) + "}");
    const double left = (sw - w) / 2.0 + std::stod(offset[1]);
    const double top = (sh - h) / 2.0 - std::stod(offset[2]);
    EXPECT_EQ(left, std::floor(left));
    EXPECT_EQ(top, std::floor(top));
    records[stem(frames[i].text)] = {
        page, std::stoi(rect[1]), std::stoi(rect[2]), w, h, int(left), int(top), sw, sh};
  }
  return records;
}

// Unity: the sprites of the page the .meta file is named after, counted from the page's bottom,
// with pivots relative to the stored part, y up. Unity keeps no whole frame: where the stored
// part lies in it follows from where the pivot lies in each, the whole frame's pivot and size
// taken from the JSON hash of the same pack (json).
Records readUnity(const std::string& text, const std::string& page, int pageHeight,
                  const Records& json) {
  Records records;
  const auto meta = UnityMetaReader::read(text);
  EXPECT_TRUE(meta.has_value()) << text;
  if (!meta) return records;
  for (const UnitySprite& sprite : meta->sprites) {
    EXPECT_EQ(sprite.alignment, 9);
    const Recorded& whole = json.at(sprite.name);
    const int w = int(sprite.width), h = int(sprite.height);
    const double left = whole.pivotX * whole.sourceW - sprite.pivotX * w;
    const double top = whole.pivotY * whole.sourceH - (1 - sprite.pivotY) * h;
    records[sprite.name] = {page,
                            int(sprite.x),
                            pageHeight - int(sprite.y) - h,
                            w,
                            h,
                            int(std::lround(left)),
                            int(std::lround(top)),
                            whole.sourceW,
                            whole.sourceH};
    EXPECT_NEAR(left, std::lround(left), 1e-9) << sprite.name;
    EXPECT_NEAR(top, std::lround(top), 1e-9) << sprite.name;
  }
  return records;
}

// Frames of varied sizes with transparent borders of varied widths around a pattern that
// differs in every pixel and every frame; frame 4 repeats frame 1, frame 5 is all transparent.
struct Frames {
  TempDir dir;
  std::vector<ImageHandle> images;
  Frames() {
    const int sizes[][6] = {// w, h, left, top, right, bottom border
                            {20, 14, 2, 3, 1, 0}, {9, 30, 0, 0, 4, 5}, {33, 7, 6, 1, 0, 2},
                            {16, 16, 0, 0, 0, 0}, {9, 30, 0, 0, 4, 5}, {12, 12, 12, 12, 0, 0},
                            {5, 41, 1, 1, 1, 1},  {27, 19, 3, 0, 5, 2}};
    for (int i = 0; i < 8; ++i) {
      const int* s = sizes[i];
      ImageHandle image = makeImage(s[0], s[1], 32, 0);
      const int source = i == 4 ? 1 : i;
      for (int y = s[3]; y < s[1] - s[5]; ++y) {
        for (int x = s[2]; x < s[0] - s[4]; ++x) {
          setPixelAt(*image, x, y,
                     packRGBA(unsigned(x * 7 + source * 29) & 255, unsigned(y * 11) & 255,
                              unsigned(source * 40), unsigned(128 + (x + y) % 128)));
        }
      }
      char name[16];
      std::snprintf(name, sizeof name, "a%02d.png", i);
      EXPECT_TRUE(savePng(image.get(), dir.file(name)));
      images.push_back(std::move(image));
    }
  }
};

// Every frame is recorded, and its rectangle holds the frame's pixels; whatever the trim left
// out of the whole frame is transparent.
void expectRecordsMatch(const Records& records, const Frames& frames, const TempDir& out,
                        bool trimmed) {
  ASSERT_EQ(records.size(), frames.images.size());
  for (std::size_t i = 0; i < frames.images.size(); ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%04zu", i);
    SCOPED_TRACE(name);
    ASSERT_EQ(records.count(name), 1u);
    const Recorded& r = records.at(name);
    const Image& source = *frames.images[i];
    if (r.sourceW != 0) {
      EXPECT_EQ(r.sourceW, source.width);
      EXPECT_EQ(r.sourceH, source.height);
    }
    if (!trimmed) {
      EXPECT_EQ(r.w, source.width);
      EXPECT_EQ(r.h, source.height);
    }
    const ImageHandle page = loadImage(out.file(r.page));
    ASSERT_NE(page, nullptr) << r.page;
    for (int y = 0; y < source.height; ++y) {
      for (int x = 0; x < source.width; ++x) {
        const Colour want = pixelAt(source, x, y);
        const int px = x - r.offsetX, py = y - r.offsetY;
        if (px < 0 || py < 0 || px >= r.w || py >= r.h) {
          ASSERT_EQ(alphaOf(want), 0u) << "a shown pixel left out at " << x << "," << y;
          continue;
        }
        const Colour got = pixelAt(*page, r.x + px, r.y + py);
        // A fully transparent pixel keeps no colour on the sheet.
        ASSERT_EQ(alphaOf(want) == 0 ? 0u : want, got) << x << "," << y;
      }
    }
  }
}

Records readData(const std::string& format, const std::string& text) {
  if (format == "godot") return readGodot(text, true);
  if (format == "godot3") return readGodot(text, false);
  if (format == "libgdx") return readLibgdx(text);
  if (format == "css") return readCss(text);
  if (format == "starling") return readStarling(text);
  if (format == "cocos2d") return readCocos2d(text);
  return readJson(text, format == "aseprite");
}

// The pack of args (every argument after the frames' folder) as JSON hash data, for the frames'
// whole sizes and pivots that Unity's data leaves out.
Records jsonTwin(const Frames& frames, const std::vector<std::string>& args) {
  TempDir twin;
  std::vector<std::string> json = {
      "pack",   frames.dir.path().string(), "-o", twin.file("s.png"), "--format", "json-hash",
      "--data", twin.file("s.json")};
  json.insert(json.end(), args.begin(), args.end());
  const CliRun run = runCommandLine(json);
  EXPECT_EQ(run.status, 0) << run.err;
  return readJson(readText(twin.file("s.json")));
}

int pageHeight(const TempDir& out, const std::string& page) {
  const ImageHandle image = loadImage(out.file(page));
  return image ? image->height : 0;
}

TEST(AtlasFormats, EveryFormatPointsAtTheFramesPixels) {
  const Frames frames;
  const std::vector<std::vector<std::string>> layouts = {
      {"--layout", "maxrects", "--trim"},
      {"--layout", "maxrects", "--trim", "--dedupe", "--extrude", "2", "--padding", "1"},
      {"--layout", "maxrects", "--trim", "--pot", "--padding", "3"},
      {"--layout", "maxrects"},
      {"--per-line", "3", "--padding", "2", "--extrude", "1"},
      {},
  };
  for (const auto& layout : layouts) {
    for (const std::string format : {"json-hash", "json-array", "godot", "godot3", "libgdx", "css",
                                     "aseprite", "unity", "starling", "cocos2d"}) {
      const bool trimmed = std::find(layout.begin(), layout.end(), "--trim") != layout.end();
      if (format == "css" && trimmed) continue;
      std::string trace = format;
      for (const std::string& option : layout)
        trace += " " + option;
      SCOPED_TRACE(trace);
      TempDir out;
      std::vector<std::string> args = {
          "pack",   frames.dir.path().string(), "-o", out.file("s.png"), "--format", format,
          "--data", out.file("s.data")};
      args.insert(args.end(), layout.begin(), layout.end());
      const CliRun run = runCommandLine(args);
      ASSERT_EQ(run.status, 0) << run.err;
      const std::string text = readText(out.file("s.data"));
      const Records records = format == "unity" ? readUnity(text, "s.png", pageHeight(out, "s.png"),
                                                            jsonTwin(frames, layout))
                                                : readData(format, text);
      expectRecordsMatch(records, frames, out, trimmed);
    }
  }
}

TEST(AtlasFormats, SeveralPagesAreDescribedInEachFormatsOwnWay) {
  const Frames frames;
  for (const std::string format : {"json-hash", "json-array", "godot", "godot3", "libgdx", "css",
                                   "unity", "starling", "cocos2d"}) {
    SCOPED_TRACE(format);
    TempDir out;
    // Unity's file is named after its page: s.png.meta gives s-0.png.meta, s-1.png.meta, ...
    const std::string data = format == "unity" ? "s.png.meta" : "s.data";
    std::vector<std::string> options = {"--layout", "maxrects", "--max-size", "41", "--multipack"};
    if (format != "css") options.push_back("--trim");
    std::vector<std::string> args = {"pack",     frames.dir.path().string(),
                                     "-o",       out.file("s.png"),
                                     "--format", format,
                                     "--data",   out.file(data)};
    args.insert(args.end(), options.begin(), options.end());
    const CliRun run = runCommandLine(args);
    ASSERT_EQ(run.status, 0) << run.err;
    Records records;
    if (format == "json-array" || format == "css" || format == "starling" || format == "cocos2d" ||
        format == "unity") {
      // One data file per page, numbered as the pages are.
      const Records json = format == "unity" ? jsonTwin(frames, options) : Records{};
      for (int page = 0; std::filesystem::exists(out.file(numberedPath(data, page))); ++page) {
        const std::string image = "s-" + std::to_string(page) + ".png";
        EXPECT_TRUE(std::filesystem::exists(out.file(image)));
        const std::string text = readText(out.file(numberedPath(data, page)));
        records.merge(format == "unity" ? readUnity(text, image, pageHeight(out, image), json)
                                        : readData(format, text));
      }
      EXPECT_FALSE(std::filesystem::exists(out.file(data)));
    } else {
      records = readData(format, readText(out.file("s.data")));
    }
    std::set<std::string> pages;
    for (const auto& [name, r] : records)
      pages.insert(r.page);
    EXPECT_GE(pages.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(out.file("s.png")));
    expectRecordsMatch(records, frames, out, format != "css");
  }

  // An Aseprite file holds one page: a multipack is refused and nothing written.
  TempDir out;
  const CliRun run = runCommandLine({"pack", frames.dir.path().string(), "-o", out.file("s.png"),
                                     "--format", "aseprite", "--data", out.file("s.json"),
                                     "--layout", "maxrects", "--multipack"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("an Aseprite file holds one page"), std::string::npos) << run.err;
  EXPECT_TRUE(namesUnder(out.path()).empty());
}

// Frames named after files of every name: the data reads back with the names as meant (a name
// that is not UTF-8 as ISO-8859-1, a backslash as an ordinary character, only the extension
// that is there left out), or the command refuses, naming the file, and writes nothing.
TEST(AtlasFormats, FilesOfEveryNameGiveValidDataOrARefusalByName) {
  const struct {
    std::vector<std::string> files;
    std::string sheet;
    std::string format;
    std::set<std::string> names;  // the frames the data names; empty when refused
    std::string refused;          // what the refusal names
  } cases[] = {
      {{"caf\xE9.png", "left\\b.png", "right\\b.png"},
       "s.png",
       "json-hash",
       {"caf\xC3\xA9", "left\\b", "right\\b"},
       ""},
      {{"x.png.png", "x.PNG"}, "s.png", "css", {"x.png", "x"}, ""},
      {{"walk1.png", "boss:idle.png"}, "s.png", "libgdx", {}, "\"boss:idle\""},
      {{"walk1.png"}, "level:1.png", "libgdx", {}, "\"level:1.png\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.files.back() + " " + c.format);
    TempDir in, out;
    for (const std::string& file : c.files)
      writePng(in.file(file), 4, 4, packRGBA(9, 8, 7, 255));
    const CliRun run =
        runCommandLine({"pack", in.path().string(), "-o", out.file(c.sheet), "--names", "source",
                        "--format", c.format, "--data", out.file("s.data")});
    if (!c.refused.empty()) {
      EXPECT_EQ(run.status, 1);
      EXPECT_NE(run.err.find(c.refused), std::string::npos) << run.err;
      EXPECT_TRUE(namesUnder(out.path()).empty());
      continue;
    }
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = readText(out.file("s.data"));
    std::set<std::string> names;
    if (c.format == "css") {
      for (const auto& [name, record] : readCss(text))
        names.insert(name);
    } else {
      const auto json = StrictJsonReader::read(text);
      ASSERT_TRUE(json.has_value()) << text;
      for (const auto& [name, frame] : (*json)["frames"].object())
        names.insert(name);
    }
    EXPECT_EQ(names, c.names) << text;
  }
}

}  // namespace
}  // namespace tessaly::testing
