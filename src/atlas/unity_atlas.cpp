// Atlas data as the .meta file Unity keeps beside a texture: the texture imported as sprites
// (Multiple mode), one sprite per frame with its rectangle counted from the page's bottom-left
// corner and its pivot relative to that rectangle, y up. The file's guid comes from the names of
// the page's folder and file, and each sprite's internalID from its name, so a rebuild writes the
// same bytes and keeps what refers to the texture and its sprites in a Unity project.
#include <charconv>
#include <cstdio>
#include <filesystem>

#include "atlas/atlas_format.h"
#include "atlas/data_text.h"
#include "atlas/name_check.h"
#include "atlas/yaml_text.h"
#include "files/file_stamp.h"
#include "files/text_encoding.h"

namespace tessaly {

namespace {

// Unity shows 100 pixels of a sprite as one world unit; pages of scale K hold K pixels for each.
constexpr double kPixelsPerUnit = 100;

std::string hex64(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

// 32 hexadecimal digits from the names of the page image's folder and file ("art/hero.png"):
// the same wherever the project lies, and another for a page of the same file name in another
// folder, as games often name every atlas alike.
std::string guidOf(const std::string& pagePath) {
  std::error_code error;
  const std::filesystem::path page = std::filesystem::absolute(pagePath, error);
  const std::filesystem::path& named = error ? std::filesystem::path(pagePath) : page;
  const std::string name =
      named.parent_path().filename().string() + "/" + named.filename().string();
  const std::uint64_t first = contentHash(name);
  return hex64(first) + hex64(contentHash(hex64(first) + name));
}

std::string pixelsPerUnit(const std::string& scale) {
  double value = 1;
  std::from_chars(scale.data(), scale.data() + scale.size(), value);
  return numberText(kPixelsPerUnit * value);
}

// The pivot's place in the stored rectangle of a side of length stored starting at trim in the
// whole frame of length whole; the middle of a rectangle of no length.
double pivotIn(double pivot, int whole, int trim, int stored) {
  return stored > 0 ? (pivot * whole - trim) / stored : 0.5;
}

std::string spriteEntry(const AtlasFrame& f, int pageHeight) {
  const std::string name = asUtf8(baseName(f));
  const double pivotX = pivotIn(f.pivotX, f.sourceW, f.spriteSourceSize.x, f.frame.w);
  const double pivotY = 1 - pivotIn(f.pivotY, f.sourceH, f.spriteSourceSize.y, f.frame.h);
  return "    - serializedVersion: 2\n      name: " + yamlScalar(name) +
         "\n      rect:\n        serializedVersion: 2\n        x: " + std::to_string(f.frame.x) +
         "\n        y: " + std::to_string(pageHeight - f.frame.y - f.frame.h) +
         "\n        width: " + std::to_string(f.frame.w) +
         "\n        height: " + std::to_string(f.frame.h) +
         "\n      alignment: 9\n      pivot: {x: " + numberText(pivotX) +
         ", y: " + numberText(pivotY) +
         "}\n      border: {x: 0, y: 0, z: 0, w: 0}\n      internalID: " +
         std::to_string(static_cast<std::int64_t>(contentHash(name))) + "\n";
}

}  // namespace

std::string unityNamesRefusal(const Atlas& atlas) {
  NameCheck check;
  for (const AtlasPage& page : atlas.pages) {
    for (const AtlasFrame& frame : page.frames) {
      const std::string name = asUtf8(baseName(frame));
      if (name.empty()) {
        check.unwritable(frame.name);
      } else {
        check.written(frame.name, "sprite " + visibleName(name));
      }
    }
  }
  return check.refusal("a Unity sprite sheet", "a sprite needs a name");
}

std::string unityMetaText(const Atlas& atlas, const std::string& pagePath) {
  const AtlasPage& page = atlas.pages.front();
  std::string out = "fileFormatVersion: 2\nguid: " + guidOf(pagePath) +
                    "\nTextureImporter:\n"
                    "  mipmaps:\n    enableMipMap: 0\n"
                    "  textureSettings:\n    serializedVersion: 2\n    filterMode: 0\n"
                    "    wrapU: 1\n    wrapV: 1\n"
                    "  nPOTScale: 0\n  spriteMode: 2\n  spriteMeshType: 0\n"
                    "  spritePixelsToUnits: " +
                    pixelsPerUnit(atlas.scale) +
                    "\n  alphaIsTransparency: 1\n  textureType: 8\n  textureShape: 1\n"
                    "  platformSettings:\n  - serializedVersion: 3\n"
                    "    buildTarget: DefaultTexturePlatform\n    textureCompression: 0\n"
                    "  spriteSheet:\n    serializedVersion: 2\n    sprites:\n";
  for (const AtlasFrame& f : page.frames)
    out += spriteEntry(f, page.height);
  return out;
}

}  // namespace tessaly
