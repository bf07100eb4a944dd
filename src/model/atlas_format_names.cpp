#include "model/atlas_format_names.h"

#include <cstddef>
#include <iterator>

namespace tessaly {

namespace {

// What each format is called on the command line and in the window, and its data file's
// extension, in kAtlasFormats order.
struct FormatTexts {
  std::string_view name;
  std::string_view label;
  std::string_view extension;
  bool added =
      false;  // the extension follows the page's name instead of taking its extension's place
};
constexpr FormatTexts kFormatTexts[] = {
    {"json-hash", "JSON hash (Phaser, PixiJS)", ".json"},
    {"json-array", "JSON array (Phaser)", ".json"},
    {"godot", "Godot 4 SpriteFrames", ".tres"},
    {"godot3", "Godot 3 SpriteFrames", ".tres"},
    {"libgdx", "libGDX atlas", ".atlas"},
    {"css", "CSS", ".css"},
    {"aseprite", "Aseprite JSON (Phaser anims.createFromAseprite)", ".json"},
    {"unity", "Unity sprite sheet (.meta)", ".meta", true},
    {"starling", "Starling / Sparrow XML", ".xml"},
    {"cocos2d", "cocos2d-x plist", ".plist"},
};
// Looked up by the format's value, which is its place in kAtlasFormats.
static_assert(std::size(kFormatTexts) == std::size(kAtlasFormats));
static_assert([] {
  for (std::size_t i = 0; i < std::size(kAtlasFormats); ++i) {
    if (static_cast<std::size_t>(kAtlasFormats[i]) != i) return false;
  }
  return true;
}());

const FormatTexts& textsOf(AtlasFormat format) {
  return kFormatTexts[static_cast<std::size_t>(format)];
}

}  // namespace

std::string_view atlasFormatName(AtlasFormat format) {
  return textsOf(format).name;
}

std::optional<AtlasFormat> atlasFormatNamed(std::string_view name) {
  for (const AtlasFormat format : kAtlasFormats) {
    if (atlasFormatName(format) == name) return format;
  }
  return std::nullopt;
}

std::string_view atlasFormatLabel(AtlasFormat format) {
  return textsOf(format).label;
}

std::string_view dataExtension(AtlasFormat format) {
  return textsOf(format).extension;
}

bool dataExtensionAdded(AtlasFormat format) {
  return textsOf(format).added;
}

bool recordsTrim(AtlasFormat format) {
  return format != AtlasFormat::Css;
}

}  // namespace tessaly
