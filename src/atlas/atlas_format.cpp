#include "atlas/atlas_format.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <set>
#include <system_error>

#include "files/path_text.h"

namespace tessaly {

namespace {

namespace fs = std::filesystem;

// The frames and animations of one page, as an atlas of its own (an animation holds only the
// frames of that page when written).
Atlas pageAtlas(const Atlas& atlas, std::size_t page) {
  Atlas one;
  one.animations = atlas.animations;
  one.tagged = atlas.tagged;
  one.scale = atlas.scale;
  one.pages.push_back(atlas.pages[page]);
  return one;
}

// The text of format for atlas, whose first page is written at pagePath.
std::string textOf(const Atlas& atlas, AtlasFormat format, const std::string& pagePath) {
  switch (format) {
    case AtlasFormat::JsonHash:
      return jsonAtlasText(atlas, false);
    case AtlasFormat::JsonArray:
      return jsonAtlasText(atlas, true);
    case AtlasFormat::Godot:
      return godotAtlasText(atlas, 4);
    case AtlasFormat::Godot3:
      return godotAtlasText(atlas, 3);
    case AtlasFormat::Libgdx:
      return libgdxAtlasText(atlas);
    case AtlasFormat::Css:
      return cssAtlasText(atlas);
    case AtlasFormat::Aseprite:
      return asepriteAtlasText(atlas);
    case AtlasFormat::Unity:
      return unityMetaText(atlas, pagePath);
    case AtlasFormat::Starling:
      return starlingAtlasText(atlas);
    case AtlasFormat::Cocos2d:
      return cocos2dAtlasText(atlas);
  }
  return {};
}

std::string namesRefusal(const Atlas& atlas, AtlasFormat format) {
  switch (format) {
    case AtlasFormat::JsonHash:
    case AtlasFormat::JsonArray:
      return jsonNamesRefusal(atlas);
    case AtlasFormat::Godot:
    case AtlasFormat::Godot3:
      return godotNamesRefusal(atlas);
    case AtlasFormat::Libgdx:
      return libgdxNamesRefusal(atlas);
    case AtlasFormat::Css:
      return cssNamesRefusal(atlas);
    case AtlasFormat::Aseprite:
      return asepriteRefusal(atlas);
    case AtlasFormat::Unity:
      return unityNamesRefusal(atlas);
    case AtlasFormat::Starling:
      return starlingNamesRefusal(atlas);
    case AtlasFormat::Cocos2d:
      return cocos2dNamesRefusal(atlas);
  }
  return {};
}

// The formats that describe one page a file: Unity imports one texture per file, and Starling's
// and cocos2d's files name one image.
bool filePerPage(AtlasFormat format) {
  return format == AtlasFormat::JsonArray || format == AtlasFormat::Css ||
         format == AtlasFormat::Unity || format == AtlasFormat::Starling ||
         format == AtlasFormat::Cocos2d;
}

}  // namespace

std::string suffixedPath(const std::string& path, const std::string& suffix) {
  const fs::path p(path);
  // A ".meta" file is named after the file it describes, which takes the suffix.
  if (p.extension() == ".meta" && p.stem().has_extension()) {
    return suffixedPath((p.parent_path() / p.stem()).string(), suffix) + ".meta";
  }
  if (!p.has_extension() || p.stem().empty()) return path + suffix;
  return (p.parent_path() / (p.stem().string() + suffix + p.extension().string())).string();
}

std::string numberedPath(const std::string& path, int number) {
  return suffixedPath(path, "-" + std::to_string(number));
}

AtlasData atlasDataFiles(const Atlas& atlas, AtlasFormat format, const std::string& dataPath,
                         const std::vector<std::string>& pagePaths) {
  // Per-page files lie beside dataPath, so every file refers to the pages alike.
  Atlas named = atlas;
  for (std::size_t page = 0; page < named.pages.size(); ++page) {
    named.pages[page].image = relativeReference(pagePaths[page], dataPath);
  }
  if (std::string refusal = namesRefusal(named, format); !refusal.empty()) {
    return {{}, "cannot write " + dataPath + ": " + refusal};
  }
  AtlasData data;
  if (atlas.multipage && filePerPage(format)) {
    for (std::size_t page = 0; page < named.pages.size(); ++page) {
      data.files.push_back({numberedPath(dataPath, static_cast<int>(page)),
                            textOf(pageAtlas(named, page), format, pagePaths[page])});
    }
  } else {
    data.files.push_back(
        {dataPath, textOf(named, format, pagePaths.empty() ? std::string() : pagePaths.front())});
  }
  return data;
}

}  // namespace tessaly
