// Atlas data as JSON in the layout Phaser and PixiJS load: every frame once under its name, in a
// hash or a list, with its duration, its pivot as Phaser's "pivot" and PixiJS's "anchor", and
// its hitbox; the animations as lists of frame names in the order they show, which Phaser's
// anims.create and PixiJS's Spritesheet take; several pages as Phaser's multiatlas "textures".
#include "atlas/atlas_format.h"
#include "atlas/data_text.h"
#include "atlas/json_fields.h"
#include "atlas/name_check.h"
#include "files/text_encoding.h"

namespace tessaly {

namespace {

std::string pointJson(double x, double y) {
  return "{\"x\":" + numberText(x) + ",\"y\":" + numberText(y) + "}";
}

// The fields of one frame entry, without braces, name or filename.
std::string frameFields(const AtlasFrame& f) {
  const std::string pivot = pointJson(f.pivotX, f.pivotY);
  return placementJson(f) + ",\"pivot\":" + pivot + ",\"anchor\":" + pivot +
         ",\"hitbox\":" + rectJson(f.hitbox) + ",\"duration\":" + std::to_string(f.durationMs);
}

// Each animation as the names of the frames it shows over one cycle, in order; an animation
// with no frame in this atlas (a page written in a file of its own) is left out.
std::string animationsJson(const Atlas& atlas) {
  const std::vector<const AtlasFrame*> byIndex = framesByIndex(atlas);
  std::string out = "\"animations\": {";
  bool first = true;
  for (const AtlasAnimation& animation : atlas.animations) {
    const std::vector<const AtlasFrame*> played = playOrder(byIndex, animation);
    if (played.empty()) continue;
    out += first ? "\n  " : ",\n  ";
    first = false;
    out += quotedText(animation.name) + ": [";
    for (std::size_t i = 0; i < played.size(); ++i)
      out += (i == 0 ? "" : ",") + quotedText(played[i]->name);
    out += "]";
  }
  return out + (first ? "}" : "\n}");
}

std::string singlePage(const Atlas& atlas, bool asArray) {
  const AtlasPage& page = atlas.pages.front();
  std::string out = asArray ? "{\n\"frames\": [" : "{\n\"frames\": {";
  for (std::size_t i = 0; i < page.frames.size(); ++i) {
    const AtlasFrame& frame = page.frames[i];
    out += i == 0 ? "\n  " : ",\n  ";
    out += asArray ? "{\"filename\":" + quotedText(frame.name) + "," + frameFields(frame) + "}"
                   : quotedText(frame.name) + ": {" + frameFields(frame) + "}";
  }
  out += asArray ? "\n],\n" : "\n},\n";
  return out + animationsJson(atlas) + ",\n\"meta\": {" + metaStartJson() +
         pageMetaJson(page, atlas.scale) + "}\n}\n";
}

// Phaser's multiatlas: every page with its image and its frames as a list.
std::string multiPage(const Atlas& atlas) {
  std::string out = "{\n\"textures\": [";
  for (std::size_t p = 0; p < atlas.pages.size(); ++p) {
    const AtlasPage& page = atlas.pages[p];
    out += p == 0 ? "\n  " : ",\n  ";
    out += "{\"image\":" + quotedText(page.image) +
           ",\"format\":\"RGBA8888\",\"size\":" + sizeJson(page.width, page.height) +
           ",\"scale\":" + atlas.scale + ",\"frames\":[";
    for (std::size_t i = 0; i < page.frames.size(); ++i) {
      out += i == 0 ? "\n    " : ",\n    ";
      out += "{\"filename\":" + quotedText(page.frames[i].name) + "," +
             frameFields(page.frames[i]) + "}";
    }
    out += "\n  ]}";
  }
  return out + "\n],\n" + animationsJson(atlas) + ",\n\"meta\": {" + metaStartJson() +
         ",\"scale\":" + quotedText(atlas.scale) + "}\n}\n";
}

}  // namespace

std::string jsonNamesRefusal(const Atlas& atlas) {
  NameCheck check;
  for (const AtlasPage& page : atlas.pages) {
    for (const AtlasFrame& frame : page.frames)
      check.written(frame.name, visibleName(asUtf8(frame.name)));
  }
  animationNamesWritten(check, atlas);
  return check.refusal("JSON", {});
}

std::string jsonAtlasText(const Atlas& atlas, bool asArray) {
  if (atlas.pages.empty()) return {};
  return atlas.multipage ? multiPage(atlas) : singlePage(atlas, asArray);
}

}  // namespace tessaly
