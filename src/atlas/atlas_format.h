// The files each atlas data format writes for a set of pages.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "atlas/atlas.h"
#include "model/atlas_format_names.h"

namespace tessaly {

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
// writes one file; json-array, css, unity, starling and cocos2d write one file per page of a
// multi-page atlas, numbered as pages are (numberedPath), and aseprite refuses one. pagePaths are
// where the page images are written; the data refers to them relative to its own folder. Names are
// written as UTF-8 (a name that is not UTF-8 is read as ISO-8859-1) with the format's escapes; a
// name the format cannot represent, or two names it would write alike, refuse the whole atlas.
AtlasData atlasDataFiles(const Atlas& atlas, AtlasFormat format, const std::string& dataPath,
                         const std::vector<std::string>& pagePaths);

// "dir/name.ext" with suffix before its extension: "dir/nameSUFFIX.ext"; a ".meta" file takes it
// where the file it describes does ("dir/nameSUFFIX.png.meta").
std::string suffixedPath(const std::string& path, const std::string& suffix);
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
std::string unityNamesRefusal(const Atlas& atlas);
std::string starlingNamesRefusal(const Atlas& atlas);
std::string cocos2dNamesRefusal(const Atlas& atlas);

// The text of each format for an atlas whose pages name their images.
std::string jsonAtlasText(const Atlas& atlas, bool asArray);
std::string godotAtlasText(const Atlas& atlas, int godotVersion);
std::string libgdxAtlasText(const Atlas& atlas);
std::string cssAtlasText(const Atlas& atlas);
std::string asepriteAtlasText(const Atlas& atlas);
// Unity's, Starling's and cocos2d's for an atlas of one page (Unity's written at pagePath).
std::string unityMetaText(const Atlas& atlas, const std::string& pagePath);
std::string starlingAtlasText(const Atlas& atlas);
std::string cocos2dAtlasText(const Atlas& atlas);

}  // namespace tessaly
