// Atlas data in the layout of Aseprite's own JSON export (hash form), which Phaser's
// load.aseprite and anims.createFromAseprite read: the frames keyed by their place in the frame
// order ("0", "1", ...) with their durations, the animations as frame tags over those places,
// and the hitboxes as one slice with a key on every frame, its pivot relative to the box.
#include <algorithm>
#include <cmath>

#include "atlas/atlas_format.h"
#include "atlas/data_text.h"
#include "atlas/json_fields.h"
#include "atlas/name_check.h"
#include "model/animation.h"

namespace tessaly {

namespace {

const char* directionName(PlayDirection direction) {
  switch (direction) {
    case PlayDirection::Forward:
      break;
    case PlayDirection::Reverse:
      return "reverse";
    case PlayDirection::PingPong:
      return "pingpong";
  }
  return "forward";
}

// Aseprite counts a ping-pong's repeats one way at a time, there or back, and stores the count in
// 16 bits; an animation here repeats whole cycles, there and back.
int asepriteRepeat(const AtlasAnimation& animation) {
  if (animation.direction != PlayDirection::PingPong) return animation.repeat;
  return std::min(2 * animation.repeat, kMaxTagRepeat);
}

std::string frameTagJson(const AtlasAnimation& animation) {
  std::string out = "{\"name\":" + quotedText(animation.name) +
                    ",\"from\":" + std::to_string(animation.first) +
                    ",\"to\":" + std::to_string(animation.last) + ",\"direction\":\"" +
                    directionName(animation.direction) + "\"";
  // Aseprite writes the count as a string, and only for a tag that does not loop for ever.
  if (animation.repeat > 0)
    out += ",\"repeat\":\"" + std::to_string(asepriteRepeat(animation)) + "\"";
  return out + "}";
}

// Aseprite's pivot is a pixel of the slice, counted from the slice's corner.
std::string pivotJson(const AtlasFrame& f) {
  const auto pixel = [](double relative, int size, int corner) {
    return std::to_string(static_cast<long>(std::floor(relative * size + 0.5)) - corner);
  };
  return "{\"x\":" + pixel(f.pivotX, f.sourceW, f.hitbox.x) +
         ",\"y\":" + pixel(f.pivotY, f.sourceH, f.hitbox.y) + "}";
}

}  // namespace

std::string asepriteRefusal(const Atlas& atlas) {
  if (atlas.multipage || atlas.pages.size() > 1) {
    return "an Aseprite file holds one page: write a multi-page atlas as json-hash (Phaser's "
           "multiatlas) or json-array";
  }
  NameCheck check;
  animationNamesWritten(check, atlas);
  return check.refusal("an Aseprite file", {});
}

std::string asepriteAtlasText(const Atlas& atlas) {
  if (atlas.pages.empty()) return {};
  const AtlasPage& page = atlas.pages.front();
  std::string out = "{\n\"frames\": {";
  for (std::size_t i = 0; i < page.frames.size(); ++i) {
    const AtlasFrame& f = page.frames[i];
    out += (i == 0 ? "\n  \"" : ",\n  \"") + std::to_string(f.index) + "\": {" + placementJson(f) +
           ",\"duration\":" + std::to_string(f.durationMs) + "}";
  }
  out += "\n},\n\"meta\": {" + metaStartJson() + pageMetaJson(page, atlas.scale) +
         ",\n\"frameTags\": [";
  for (std::size_t i = 0; i < atlas.animations.size(); ++i)
    out += (i == 0 ? "\n  " : ",\n  ") + frameTagJson(atlas.animations[i]);
  out += atlas.animations.empty() ? "],\n" : "\n],\n";
  out += "\"slices\": [";
  if (!page.frames.empty()) {
    out += "\n  {\"name\":\"hitbox\",\"color\":\"#0000ffff\",\"keys\":[";
    for (std::size_t i = 0; i < page.frames.size(); ++i) {
      const AtlasFrame& f = page.frames[i];
      out += (i == 0 ? "\n    " : ",\n    ") + std::string("{\"frame\":") +
             std::to_string(f.index) + ",\"bounds\":" + rectJson(f.hitbox) +
             ",\"pivot\":" + pivotJson(f) + "}";
    }
    out += "\n  ]}\n";
  }
  return out + "]}\n}\n";
}

}  // namespace tessaly
