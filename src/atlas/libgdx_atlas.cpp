// Atlas data in libGDX's TextureAtlas text format: each page's header, then one region per
// frame. A frame named like "walk_0003.png" becomes region "walk" with index 3, so the frames of
// an animation come back in order from findRegions("walk"). The frames of the document's tags
// are regions named after their tag instead, numbered in the order the tag shows them (a frame a
// ping-pong shows twice is two regions), so findRegions("run") gives the run cycle.
#include <cctype>
#include <map>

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

struct Region {
  std::string source;  // what it is named after, as given: its frame's name or its tag's
  RegionName name;
  const AtlasFrame* frame = nullptr;
  bool first = true;  // the first region named after its source
};

// The regions of each page in the order they are written: each frame under its own region name,
// or with tags, a tag's frames (on that page) as regions of the tag in the place of the first of
// them.
std::vector<std::vector<Region>> regionsByPage(const Atlas& atlas) {
  // The regions each tag gives to a page, and the tags each frame shows in.
  std::vector<std::map<std::size_t, std::vector<Region>>> tagRegions(atlas.pages.size());
  std::map<const AtlasFrame*, std::size_t> pageOf;
  std::map<const AtlasFrame*, std::vector<std::size_t>> tagsOf;
  for (std::size_t p = 0; p < atlas.pages.size(); ++p) {
    for (const AtlasFrame& frame : atlas.pages[p].frames)
      pageOf.emplace(&frame, p);
  }
  if (atlas.tagged) {
    const std::vector<const AtlasFrame*> byIndex = framesByIndex(atlas);
    for (std::size_t t = 0; t < atlas.animations.size(); ++t) {
      const AtlasAnimation& tag = atlas.animations[t];
      const std::vector<const AtlasFrame*> played = playOrder(byIndex, tag);
      for (std::size_t k = 0; k < played.size(); ++k) {
        tagRegions[pageOf.at(played[k])][t].push_back(
            {tag.name, {asUtf8(tag.name), long(k)}, played[k], k == 0});
        tagsOf[played[k]].push_back(t);
      }
    }
  }
  std::vector<std::vector<Region>> regions(atlas.pages.size());
  for (std::size_t p = 0; p < atlas.pages.size(); ++p) {
    for (const AtlasFrame& frame : atlas.pages[p].frames) {
      const auto tags = tagsOf.find(&frame);
      if (tags == tagsOf.end()) {
        regions[p].push_back({frame.name, regionName(frame), &frame});
        continue;
      }
      for (const std::size_t t : tags->second) {
        // Moved out at the tag's first frame, so written once.
        std::vector<Region>& ofTag = tagRegions[p][t];
        regions[p].insert(regions[p].end(), ofTag.begin(), ofTag.end());
        ofTag.clear();
      }
    }
  }
  return regions;
}

std::string pair(int a, int b) {
  return std::to_string(a) + ", " + std::to_string(b);
}

}  // namespace

std::string libgdxNamesRefusal(const Atlas& atlas) {
  NameCheck check;
  for (const AtlasPage& page : atlas.pages) {
    if (!fitsNameLine(asUtf8(page.image))) check.unwritable(page.image);
  }
  const std::vector<std::vector<Region>> regions = regionsByPage(atlas);
  for (std::size_t p = 0; p < atlas.pages.size(); ++p) {
    for (const Region& region : regions[p]) {
      if (!fitsNameLine(region.name.name)) {
        if (region.first) check.unwritable(region.source);
      } else {
        check.written(region.source, "region " + visibleName(region.name.name) + " index " +
                                         std::to_string(region.name.index));
      }
    }
  }
  return check.refusal("a libGDX atlas",
                       "its names hold no \":\" or line break and no blank at either end");
}

std::string libgdxAtlasText(const Atlas& atlas) {
  const std::vector<std::vector<Region>> regions = regionsByPage(atlas);
  std::string out;
  for (std::size_t p = 0; p < atlas.pages.size(); ++p) {
    const AtlasPage& page = atlas.pages[p];
    out += "\n" + asUtf8(page.image) + "\nsize: " + pair(page.width, page.height) +
           "\nformat: RGBA8888\nfilter: Nearest, Nearest\nrepeat: none\n" +
           (atlas.premultipliedAlpha ? "pma: true\n" : "");
    for (const Region& region : regions[p]) {
      const AtlasFrame& f = *region.frame;
      // libGDX measures the offset from the bottom-left corner of the whole frame.
      const int offsetY = f.sourceH - f.spriteSourceSize.y - f.frame.h;
      out += region.name.name + "\n  rotate: false\n  xy: " + pair(f.frame.x, f.frame.y) +
             "\n  size: " + pair(f.frame.w, f.frame.h) + "\n  orig: " + pair(f.sourceW, f.sourceH) +
             "\n  offset: " + pair(f.spriteSourceSize.x, offsetY) +
             "\n  index: " + std::to_string(region.name.index) + "\n";
    }
  }
  return out;
}

}  // namespace tessaly
