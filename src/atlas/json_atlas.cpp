// Atlas data as JSON in the layout Phaser and PixiJS load: frames by name (hash) or as a list
// (array), with the PixiJS animation list and the frame tags and durations Phaser's Aseprite
// animation reader takes; several pages as Phaser's multiatlas "textures" list.
#include <map>

#include "atlas/atlas_format.h"
#include "atlas/data_text.h"
#include "atlas/name_check.h"
#include "files/text_encoding.h"

namespace tessaly {

namespace {

std::string rectJson(const AtlasRect& r) {
  return std::string("{\"x\":") + std::to_string(r.x) + ",\"y\":" + std::to_string(r.y) +
         ",\"w\":" + std::to_string(r.w) + ",\"h\":" + std::to_string(r.h) + "}";
}

std::string sizeJson(int w, int h) {
  return std::string("{\"w\":") + std::to_string(w) + ",\"h\":" + std::to_string(h) + "}";
}

// The fields of one frame entry, without braces' name or filename.
std::string frameFields(const AtlasFrame& f) {
  return std::string("\"frame\":") + rectJson(f.frame) + ",\"rotated\":false" +
         ",\"trimmed\":" + (f.trimmed ? "true" : "false") +
         ",\"spriteSourceSize\":" + rectJson(f.spriteSourceSize) +
         ",\"sourceSize\":" + sizeJson(f.sourceW, f.sourceH) +
         ",\"pivot\":{\"x\":" + numberText(f.pivotX) + ",\"y\":" + numberText(f.pivotY) +
         "},\"hitbox\":" + rectJson(f.hitbox) + ",\"duration\":" + std::to_string(f.durationMs);
}

// Phaser's Aseprite reader finds the frames of a tag by their index, "0", "1", ..., and plays
// the texture frames of those names. So each animation frame is also listed under its index
// in the animation (an alias of the same rectangle), unless a frame already has that name; when
// such a frame is not the one at that index, the frame tag is left out rather than play wrong
// frames.
struct IndexAliases {
  std::vector<const AtlasFrame*> frames;  // by animation index; null where no alias is needed
  bool tagged = false;
};

std::vector<std::string> playedNames(const Atlas& atlas) {
  std::vector<std::string> names;
  if (atlas.animations.empty()) return names;
  for (const AtlasFrame* frame : playOrder(framesByIndex(atlas), atlas.animations.front()))
    names.push_back(frame->name);
  return names;
}

std::string animationName(const Atlas& atlas) {
  return atlas.animations.empty() ? std::string() : atlas.animations.front().name;
}

IndexAliases indexAliases(const Atlas& atlas) {
  IndexAliases aliases;
  const std::vector<std::string> animation = playedNames(atlas);
  std::map<std::string, const AtlasFrame*> byName;
  for (const AtlasPage& page : atlas.pages) {
    for (const AtlasFrame& frame : page.frames)
      byName.emplace(frame.name, &frame);
  }
  for (std::size_t i = 0; i < animation.size(); ++i) {
    const std::string index = std::to_string(i);
    if (byName.count(index) > 0) {
      if (animation[i] != index) return {};
      aliases.frames.push_back(nullptr);
    } else {
      aliases.frames.push_back(byName.at(animation[i]));
    }
  }
  aliases.tagged = !animation.empty();
  return aliases;
}

std::string animationsJson(const Atlas& atlas) {
  const std::vector<std::string> animation = playedNames(atlas);
  std::string out = std::string("\"animations\": {") + quotedText(animationName(atlas)) + ": [";
  for (std::size_t i = 0; i < animation.size(); ++i) {
    if (i > 0) out += ',';
    out += quotedText(animation[i]);
  }
  return out + "]}";
}

std::string metaStart(const Atlas& atlas) {
  return std::string("\"meta\": {\"app\":") + quotedText(atlas.app) + ",\"version\":\"0.8.1\"";
}

std::string singlePage(const Atlas& atlas, bool asArray) {
  const AtlasPage& page = atlas.pages.front();
  const IndexAliases aliases = indexAliases(atlas);
  std::vector<std::pair<std::string, const AtlasFrame*>> entries;
  for (const AtlasFrame& frame : page.frames)
    entries.emplace_back(frame.name, &frame);
  for (std::size_t i = 0; i < aliases.frames.size(); ++i) {
    if (aliases.frames[i] != nullptr) entries.emplace_back(std::to_string(i), aliases.frames[i]);
  }

  std::string out = asArray ? "{\n\"frames\": [" : "{\n\"frames\": {";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    out += i == 0 ? "\n  " : ",\n  ";
    const std::string fields = frameFields(*entries[i].second);
    out += asArray ? "{\"filename\":" + quotedText(entries[i].first) + "," + fields + "}"
                   : quotedText(entries[i].first) + ": {" + fields + "}";
  }
  out += asArray ? "\n],\n" : "\n},\n";
  out += animationsJson(atlas) + ",\n" + metaStart(atlas) + ",\"image\":" + quotedText(page.image) +
         ",\"format\":\"RGBA8888\",\"size\":" + sizeJson(page.width, page.height) +
         ",\"scale\":\"1\",\"frameTags\":[";
  if (aliases.tagged) {
    out += "{\"name\":" + quotedText(animationName(atlas)) +
           ",\"from\":0,\"to\":" + std::to_string(aliases.frames.size() - 1) +
           ",\"direction\":\"forward\"}";
  }
  return out + "]}\n}\n";
}

// Phaser's multiatlas: every page with its image and its frames as a list.
std::string multiPage(const Atlas& atlas) {
  std::string out = "{\n\"textures\": [";
  for (std::size_t p = 0; p < atlas.pages.size(); ++p) {
    const AtlasPage& page = atlas.pages[p];
    out += p == 0 ? "\n  " : ",\n  ";
    out += "{\"image\":" + quotedText(page.image) +
           ",\"format\":\"RGBA8888\",\"size\":" + sizeJson(page.width, page.height) +
           ",\"scale\":1,\"frames\":[";
    for (std::size_t i = 0; i < page.frames.size(); ++i) {
      out += i == 0 ? "\n    " : ",\n    ";
      out += "{\"filename\":" + quotedText(page.frames[i].name) + "," +
             frameFields(page.frames[i]) + "}";
    }
    out += "\n  ]}";
  }
  return out + "\n],\n" + animationsJson(atlas) + ",\n" + metaStart(atlas) +
         ",\"scale\":\"1\"}\n}\n";
}

}  // namespace

std::string jsonNamesRefusal(const Atlas& atlas) {
  NameCheck check;
  for (const AtlasPage& page : atlas.pages) {
    for (const AtlasFrame& frame : page.frames)
      check.written(frame.name, visibleName(asUtf8(frame.name)));
  }
  return check.refusal("JSON", {});
}

std::string jsonAtlasText(const Atlas& atlas, bool asArray) {
  if (atlas.pages.empty()) return {};
  return atlas.multipage ? multiPage(atlas) : singlePage(atlas, asArray);
}

}  // namespace tessaly
