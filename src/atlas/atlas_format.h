// The data file formats an atlas is written in, and the files each writes for a set of pages.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "atlas/atlas.h"

namespace tessaly {

enum class AtlasFormat {
  JsonHash,   // Phaser, PixiJS (frames by name; Phaser's multiatlas layout for several pages)
  JsonArray,  // Phaser (frames as a list)
  Godot,      // Godot 4 SpriteFrames resource
  Godot3,     // Godot 3 SpriteFrames resource
  Libgdx,     // libGDX TextureAtlas
  Css,        // one class per frame, and one playing each animation
  Aseprite,   // Aseprite's own JSON (Phaser's anims.createFromAseprite)
};

inline constexpr AtlasFormat kAtlasFormats[] = {
    AtlasFormat::JsonHash, AtlasFormat::JsonArray, AtlasFormat::Godot,   AtlasFormat::Godot3,
    AtlasFormat::Libgdx,   AtlasFormat::Css,       AtlasFormat::Aseprite};

// "json-hash", "json-array", "godot", "godot3", "libgdx", "css", "aseprite".
std::string_view atlasFormatName(AtlasFormat format);
std::optional<AtlasFormat> atlasFormatNamed(std::string_view name);
// What a person chooses the format by: "JSON hash (Phaser, PixiJS)", "Godot 4 SpriteFrames", ...
std::string_view atlasFormatLabel(AtlasFormat format);
// ".json", ".tres", ".atlas" or ".css".
std::string_view dataExtension(AtlasFormat format);
// False for a format that cannot say where a trimmed frame sits in its whole frame.
bool recordsTrim(AtlasFormat format);

struct AtlasDataFile {
  std::string path;
  std::string text;
};

struct AtlasData {
  std::vector<AtlasDataFile> files;
  // Empty, or why the format cannot hold the names the atlas uses, naming them (then there are
  // no files).
  std::string refusal;
};

// The data files of atlas in format, the first at dataPath. A format with a multi-page form
// writes one file; json-array and css write one file per page of a multi-page atlas, numbered
// as pages are (numberedPath), and aseprite refuses one. pagePaths are where the page images are
// written; the data refers to them relative to its own folder. Names are written as UTF-8 (a name
// that is not UTF-8 is read as ISO-8859-1) with the format's escapes; a name the format cannot
// represent, or two names it would write alike, refuse the whole atlas.
AtlasData atlasDataFiles(const Atlas& atlas, AtlasFormat format, const std::string& dataPath,
                         const std::vector<std::string>& pagePaths);

// "dir/name.ext" with "-N" before its extension: "dir/name-N.ext".
std::string numberedPath(const std::string& path, int number);

// Why a format cannot hold the names of an atlas whose pages name their images, naming them;
// empty when it can. Godot resources name only their page images and their animations, an
// Aseprite file its page image and its animations; an Aseprite file also holds one page only.
std::string jsonNamesRefusal(const Atlas& atlas);
std::string godotNamesRefusal(const Atlas& atlas);
std::string libgdxNamesRefusal(const Atlas& atlas);
std::string cssNamesRefusal(const Atlas& atlas);
std::string asepriteRefusal(const Atlas& atlas);

// The text of each format for an atlas whose pages name their images.
std::string jsonAtlasText(const Atlas& atlas, bool asArray);
std::string godotAtlasText(const Atlas& atlas, int godotVersion);
std::string libgdxAtlasText(const Atlas& atlas);
std::string cssAtlasText(const Atlas& atlas);
std::string asepriteAtlasText(const Atlas& atlas);

}  // namespace tessaly
