// Atlas data in libGDX's TextureAtlas text format: each page's header, then one region per
// frame. A frame named like "walk_0003.png" becomes region "walk" with index 3, so the frames of
// an animation come back in order from findRegions("walk").
#include <cctype>

#include "atlas/atlas_format.h"

namespace tessaly {

namespace {

struct RegionName {
  std::string name;
  long index = -1;
};

RegionName regionName(std::string name) {
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
    name.resize(name.size() - 4);
  std::size_t digits = name.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1])))
    --digits;
  const std::size_t count = name.size() - digits;
  if (count == 0 || count > 9 || digits == 0 || name[digits - 1] != '_') return {name, -1};
  return {name.substr(0, digits - 1), std::stol(name.substr(digits))};
}

std::string pair(int a, int b) {
  return std::to_string(a) + ", " + std::to_string(b);
}

}  // namespace

std::string libgdxAtlasText(const Atlas& atlas) {
  std::string out;
  for (const AtlasPage& page : atlas.pages) {
    out += "\n" + page.image + "\nsize: " + pair(page.width, page.height) +
           "\nformat: RGBA8888\nfilter: Nearest, Nearest\nrepeat: none\n";
    for (const AtlasFrame& f : page.frames) {
      const RegionName region = regionName(f.name);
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
