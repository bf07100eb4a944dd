// Atlas data as Sparrow's and Starling's TextureAtlas XML: the page image, then one SubTexture per
// frame named without its extension (Starling's getTextures("walk_") gives the frames of "walk_"
// in the order of their names). A trimmed frame also says where its whole frame lies, as the
// negative offset of the stored part in it (frameX, frameY) and the whole frame's size.
#include "atlas/atlas_format.h"
#include "atlas/data_text.h"
#include "atlas/xml_text.h"

namespace tessaly {

namespace {

std::string attribute(const char* name, int value) {
  return std::string(" ") + name + "=\"" + std::to_string(value) + "\"";
}

}  // namespace

std::string starlingNamesRefusal(const Atlas& atlas) {
  return xmlNamesRefusal(atlas, true, "Starling XML");
}

std::string starlingAtlasText(const Atlas& atlas) {
  const AtlasPage& page = atlas.pages.front();
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TextureAtlas imagePath=\"" +
                    xmlText(page.image) + "\">\n";
  for (const AtlasFrame& f : page.frames) {
    out += "  <SubTexture name=\"" + xmlText(baseName(f)) + "\"" + attribute("x", f.frame.x) +
           attribute("y", f.frame.y) + attribute("width", f.frame.w) +
           attribute("height", f.frame.h);
    if (f.trimmed) {
      out += attribute("frameX", -f.spriteSourceSize.x) +
             attribute("frameY", -f.spriteSourceSize.y) + attribute("frameWidth", f.sourceW) +
             attribute("frameHeight", f.sourceH);
    }
    out += "/>\n";
  }
  return out + "</TextureAtlas>\n";
}

}  // namespace tessaly
