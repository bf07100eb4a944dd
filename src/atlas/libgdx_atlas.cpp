// Atlas data in libGDX's TextureAtlas text format: each page's header, then one region per
// frame. A frame named like "walk_0003.png" becomes region "walk" with index 3, so the frames of
// an animation come back in order from findRegions("walk").
#include <cctype>

#include "atlas/atlas_format.h"
#include "atlas/data_text.h"
#include "atlas/name_check.h"
#include "files/text_encoding.h"

namespace tessaly {

namespace {

struct RegionName {
  std::string name;
  long index = -1;
};

// The frame's region: its name without extension as UTF-8, split at a last "_" followed by one
// to nine digits when something comes before it.
RegionName regionName(const AtlasFrame& frame) {
  const std::string name = asUtf8(baseName(frame));
  std::size_t digits = name.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1])))
    --digits;
  const std::size_t count = name.size() - digits;
  if (count == 0 || count > 9 || digits < 2 || name[digits - 1] != '_') return {name, -1};
  return {name.substr(0, digits - 1), std::stol(name.substr(digits))};
}

// libGDX reads a page or region name as a whole line, trimmed of blanks and control characters,
// and takes a line holding ":" for a field: a name it reads back holds no ":" or line break, and
// starts and ends with a visible character.
bool fitsNameLine(const std::string& name) {
  return !name.empty() && name.find_first_of(":\r\n") == std::string::npos &&
         static_cast<unsigned char>(name.front()) > ' ' &&
         static_cast<unsigned char>(name.back()) > ' ';
}

std::string pair(int a, int b) {
  return std::to_string(a) + ", " + std::to_string(b);
}

}  // namespace

std::string libgdxNamesRefusal(const Atlas& atlas) {
  NameCheck check;
  for (const AtlasPage& page : atlas.pages) {
    if (!fitsNameLine(asUtf8(page.image))) check.unwritable(page.image);
    for (const AtlasFrame& frame : page.frames) {
      const RegionName region = regionName(frame);
      if (!fitsNameLine(region.name)) {
        check.unwritable(frame.name);
      } else {
        check.written(frame.name, "region " + visibleName(region.name) + " index " +
                                      std::to_string(region.index));
      }
    }
  }
  return check.refusal("a libGDX atlas",
                       "its names hold no \":\" or line break and no blank at either end");
}

std::string libgdxAtlasText(const Atlas& atlas) {
  std::string out;
  for (const AtlasPage& page : atlas.pages) {
    out += "\n" + asUtf8(page.image) + "\nsize: " + pair(page.width, page.height) +
           "\nformat: RGBA8888\nfilter: Nearest, Nearest\nrepeat: none\n";
    for (const AtlasFrame& f : page.frames) {
      const RegionName region = regionName(f);
      // libGDX measures the offset from the bottom-left corner of the whole frame.
      const int offsetY = f.sourceH - f.spriteSourceSize.y - f.frame.h;
      out += region.name + "\n  rotate: false\n  xy: " + pair(f.frame.x, f.frame.y) +
             "\n  size: " + pair(f.frame.w, f.frame.h) + "\n  orig: " + pair(f.sourceW, f.sourceH) +
             "\n  offset: " + pair(f.spriteSourceSize.x, offsetY) +
             "\n  index: " + std::to_string(region.index) + "\n";
    }
  }
  return out;
}

}  // namespace tessaly
