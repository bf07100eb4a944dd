// Atlas data as a Godot SpriteFrames text resource: one AtlasTexture per frame cut from its
// page, and one animation per atlas animation showing them in order. Godot 4 reads format 3,
// Godot 3 format 2; both resolve a relative image path against the resource's folder.
//
// An animation that loops for ever shows one cycle and loops; one that plays N times shows its
// cycle N times over and stops. Godot 4 times each frame: the speed is 1000 / the animation's
// shortest frame time in ms, and each frame's duration its time / that shortest time, so each
// shows its own time. Godot 3 has one speed per animation: frames in one cycle x 1000 / the
// cycle's time in ms, so a cycle lasts its time.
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

// Godot writes a resource of at most this many animation frames, counting every repeat of a
// cycle written out.
constexpr std::size_t kMaxShownFrames = std::size_t{1} << 20;

// The frames an animation shows over all its plays: one cycle when it loops for ever, else
// repeat cycles one after another.
std::vector<const AtlasFrame*> shownFrames(const std::vector<const AtlasFrame*>& byIndex,
                                           const AtlasAnimation& animation) {
  const std::vector<const AtlasFrame*> cycle = playOrder(byIndex, animation);
  std::vector<const AtlasFrame*> shown;
  shown.reserve(cycle.size() * std::size_t(std::max(animation.repeat, 1)));
  for (int play = 0; play < std::max(animation.repeat, 1); ++play)
    shown.insert(shown.end(), cycle.begin(), cycle.end());
  return shown;
}

using SubresourceIds = std::map<const AtlasFrame*, std::size_t>;

std::string animationsGodot4(const Atlas& atlas, const SubresourceIds& subresourceOf) {
  const std::vector<const AtlasFrame*> byIndex = framesByIndex(atlas);
  std::string out = "[";
  bool first = true;
  for (const AtlasAnimation& animation : atlas.animations) {
    const std::vector<const AtlasFrame*> shown = shownFrames(byIndex, animation);
    if (shown.empty()) continue;
    int shortest = shown.front()->durationMs;
    for (const AtlasFrame* frame : shown)
      shortest = std::min(shortest, frame->durationMs);
    shortest = std::max(shortest, 1);
    out += first ? "{\n\"frames\": [" : ", {\n\"frames\": [";
    first = false;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      out += std::string(i == 0 ? "" : ", ") +
             "{\n\"duration\": " + godotFloat(double(shown[i]->durationMs) / shortest) +
             ",\n\"texture\": SubResource(\"AtlasTexture_" +
             std::to_string(subresourceOf.at(shown[i])) + "\")\n}";
    }
    out += std::string("],\n\"loop\": ") + (animation.repeat == 0 ? "true" : "false") +
           ",\n\"name\": &" + quotedText(animation.name) +
           ",\n\"speed\": " + godotFloat(1000.0 / shortest) + "\n}";
  }
  return out + "]\n";
}

std::string animationsGodot3(const Atlas& atlas, const SubresourceIds& subresourceOf) {
  const std::vector<const AtlasFrame*> byIndex = framesByIndex(atlas);
  std::string out = "[ ";
  bool first = true;
  for (const AtlasAnimation& animation : atlas.animations) {
    const std::vector<const AtlasFrame*> shown = shownFrames(byIndex, animation);
    if (shown.empty()) continue;
    double totalMs = 0;
    for (const AtlasFrame* frame : shown)
      totalMs += std::max(frame->durationMs, 1);
    out += first ? "{\n\"frames\": [ " : ", {\n\"frames\": [ ";
    first = false;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      out += std::string(i == 0 ? "" : ", ") + "SubResource( " +
             std::to_string(subresourceOf.at(shown[i])) + " )";
    }
    out += std::string(" ],\n\"loop\": ") + (animation.repeat == 0 ? "true" : "false") +
           ",\n\"name\": " + quotedText(animation.name) +
           ",\n\"speed\": " + godotFloat(1000.0 * double(shown.size()) / totalMs) + "\n}";
  }
  return out + " ]\n";
}

std::string rect2(int x, int y, int w, int h, bool spaced) {
  const std::string open = spaced ? "Rect2( " : "Rect2(";
  const std::string close = spaced ? " )" : ")";
  return open + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(w) + ", " +
         std::to_string(h) + close;
}

}  // namespace

std::string godotNamesRefusal(const Atlas& atlas) {
  const std::vector<const AtlasFrame*> byIndex = framesByIndex(atlas);
  std::size_t shown = 0;
  for (const AtlasAnimation& animation : atlas.animations) {
    shown += playOrder(byIndex, animation).size() * std::size_t(std::max(animation.repeat, 1));
  }
  if (shown > kMaxShownFrames) {
    return "a Godot resource of these animations would show " + std::to_string(shown) +
           " frames (an animation that does not loop for ever is written out over all its "
           "plays), more than " +
           std::to_string(kMaxShownFrames);
  }
  NameCheck check;
  animationNamesWritten(check, atlas);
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

  SubresourceIds subresourceOf;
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

  out += "\n[resource]\nanimations = ";
  out += v4 ? animationsGodot4(atlas, subresourceOf) : animationsGodot3(atlas, subresourceOf);
  return out;
}

}  // namespace tessaly
