// The data formats an atlas is written in, and what each is called: the command line's and the
// document's names, the window's labels and the data file's extension. They lie below the atlas
// writers because a document stores the format it builds its atlas in.
#pragma once

#include <optional>
#include <string_view>

namespace tessaly {

enum class AtlasFormat {
  JsonHash,   // Phaser, PixiJS (frames by name; Phaser's multiatlas layout for several pages)
  JsonArray,  // Phaser (frames as a list)
  Godot,      // Godot 4 SpriteFrames resource
  Godot3,     // Godot 3 SpriteFrames resource
  Libgdx,     // libGDX TextureAtlas
  Css,        // one class per frame, and one playing each animation
  Aseprite,   // Aseprite's own JSON (Phaser's anims.createFromAseprite)
  Unity,      // a texture's .meta file slicing it into sprites (Unity's Multiple sprite mode)
  Starling,   // Sparrow / Starling TextureAtlas XML
  Cocos2d,    // cocos2d-x sprite frames, property list format 3
};

inline constexpr AtlasFormat kAtlasFormats[] = {
    AtlasFormat::JsonHash, AtlasFormat::JsonArray, AtlasFormat::Godot,    AtlasFormat::Godot3,
    AtlasFormat::Libgdx,   AtlasFormat::Css,       AtlasFormat::Aseprite, AtlasFormat::Unity,
    AtlasFormat::Starling, AtlasFormat::Cocos2d};

// "json-hash", "json-array", "godot", "godot3", "libgdx", "css", "aseprite", "unity",
// "starling", "cocos2d".
std::string_view atlasFormatName(AtlasFormat format);
std::optional<AtlasFormat> atlasFormatNamed(std::string_view name);
// What a person chooses the format by: "JSON hash (Phaser, PixiJS)", "Godot 4 SpriteFrames", ...
std::string_view atlasFormatLabel(AtlasFormat format);
// ".json", ".tres", ".atlas", ".css", ".meta", ".xml" or ".plist".
std::string_view dataExtension(AtlasFormat format);
// True when the data file beside a page is named by adding the extension to the page's whole
// name ("hero.png.meta", as Unity finds a texture's settings) rather than in place of its own.
bool dataExtensionAdded(AtlasFormat format);
// False for a format that cannot say where a trimmed frame sits in its whole frame.
bool recordsTrim(AtlasFormat format);

}  // namespace tessaly
