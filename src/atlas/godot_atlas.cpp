// Atlas data as a Godot SpriteFrames text resource: one AtlasTexture per frame cut from its
// page, and one looping animation named after the sheet. Godot 4 reads format 3, Godot 3
// format 2; both resolve a relative image path against the resource's folder.
#include <algorithm>
#include <cstdio>
#include <map>

#include "atlas/atlas_format.h"
#include "atlas/data_text.h"
#include "atlas/name_check.h"

namespace tessaly {

namespace {

// A float as Godot writes one: always with a decimal point.
std::string godotFloat(double value) {
  std::string out = numberText(value);
  if (out.find_first_of(".e") == std::string::npos) out += ".0";
  return out;
}

std::string rect2(int x, int y, int w, int h, bool spaced) {
  const std::string open = spaced ? "Rect2( " : "Rect2(";
  const std::string close = spaced ? " )" : ")";
  return open + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(w) + ", " +
         std::to_string(h) + close;
}

}  // namespace

std::string godotNamesRefusal(const Atlas& atlas) {
  NameCheck check;
  for (const AtlasPage& page : atlas.pages) {
    // Godot turns every backslash of a path into a folder separator, and takes a path holding
    // ":/" for an absolute one.
    if (page.image.find('\\') != std::string::npos || page.image.find(":/") != std::string::npos) {
      check.unwritable(page.image);
    }
  }
  return check.refusal("a Godot resource", "a path there holds no backslash and no \":/\"");
}

std::string godotAtlasText(const Atlas& atlas, int godotVersion) {
  const bool v4 = godotVersion >= 4;
  std::size_t frameCount = 0;
  for (const AtlasPage& page : atlas.pages)
    frameCount += page.frames.size();
  std::string out = "[gd_resource type=\"SpriteFrames\" load_steps=" +
                    std::to_string(atlas.pages.size() + frameCount + 1) +
                    " format=" + (v4 ? "3" : "2") + "]\n\n";
  for (std::size_t p = 0; p < atlas.pages.size(); ++p) {
    const std::string id = std::to_string(p + 1);
    out += v4 ? "[ext_resource type=\"Texture2D\" path=" + quotedText(atlas.pages[p].image) +
                    " id=\"" + id + "\"]\n"
              : "[ext_resource path=" + quotedText(atlas.pages[p].image) +
                    " type=\"Texture\" id=" + id + "]\n";
  }

  std::map<const AtlasFrame*, std::size_t> subresourceOf;
  std::size_t next = 1;
  for (std::size_t p = 0; p < atlas.pages.size(); ++p) {
    for (const AtlasFrame& f : atlas.pages[p].frames) {
      const std::string id = std::to_string(next);
      subresourceOf.emplace(&f, next++);
      out += v4 ? "\n[sub_resource type=\"AtlasTexture\" id=\"AtlasTexture_" + id +
                      "\"]\natlas = ExtResource(\"" + std::to_string(p + 1) + "\")\n"
                : "\n[sub_resource type=\"AtlasTexture\" id=" + id + "]\natlas = ExtResource( " +
                      std::to_string(p + 1) + " )\n";
      out += "region = " + rect2(f.frame.x, f.frame.y, f.frame.w, f.frame.h, !v4) + "\n";
      // The margin places the stored part in the whole frame: its offset, and what the whole
      // frame adds to its size.
      if (f.trimmed) {
        out += "margin = " +
               rect2(f.spriteSourceSize.x, f.spriteSourceSize.y, f.sourceW - f.frame.w,
                     f.sourceH - f.frame.h, !v4) +
               "\n";
      }
    }
  }

  const std::vector<const AtlasFrame*> byIndex = framesByIndex(atlas);
  const AtlasAnimation animation =
      atlas.animations.empty() ? AtlasAnimation{} : atlas.animations.front();
  const std::vector<const AtlasFrame*> played =
      atlas.animations.empty() ? std::vector<const AtlasFrame*>{} : playOrder(byIndex, animation);
  const int durationMs = played.empty() ? 100 : played.front()->durationMs;
  const std::string speed = godotFloat(1000.0 / std::max(1, durationMs));
  out += "\n[resource]\n";
  if (v4) {
    out += "animations = [{\n\"frames\": [";
    for (std::size_t i = 0; i < played.size(); ++i) {
      out += std::string(i == 0 ? "" : ", ") +
             "{\n\"duration\": 1.0,\n\"texture\": " + "SubResource(\"AtlasTexture_" +
             std::to_string(subresourceOf.at(played[i])) + "\")\n}";
    }
    out += "],\n\"loop\": true,\n\"name\": &" + quotedText(animation.name) +
           ",\n\"speed\": " + speed + "\n}]\n";
  } else {
    out += "animations = [ {\n\"frames\": [ ";
    for (std::size_t i = 0; i < played.size(); ++i) {
      out += std::string(i == 0 ? "" : ", ") + "SubResource( " +
             std::to_string(subresourceOf.at(played[i])) + " )";
    }
    out += " ],\n\"loop\": true,\n\"name\": " + quotedText(animation.name) +
           ",\n\"speed\": " + speed + "\n} ]\n";
  }
  return out;
}

}  // namespace tessaly
