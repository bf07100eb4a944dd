// Atlas data as a cocos2d-x sprite frame list: an XML property list of format 3, every frame
// keyed by its name, as SpriteFrameCache::addSpriteFramesWithFile reads it. cocos2d measures a
// trimmed frame's offset from the centre of its whole frame to the centre of the stored part,
// x to the right and y up; a side of odd length puts that centre on a half pixel, written "0.5".
#include "atlas/atlas_format.h"
#include "atlas/data_text.h"
#include "atlas/xml_text.h"

namespace tessaly {

namespace {

std::string pair(const std::string& a, const std::string& b) {
  return "{" + a + "," + b + "}";
}

std::string size(int w, int h) {
  return pair(std::to_string(w), std::to_string(h));
}

// Half of twice: "1", "-0.5".
std::string half(int twice) {
  return numberText(twice / 2.0);
}

std::string key(const std::string& name) {
  return "<key>" + name + "</key>";
}

std::string text(const std::string& value) {
  return "<string>" + value + "</string>";
}

std::string frameDict(const AtlasFrame& f) {
  const AtlasRect& trim = f.spriteSourceSize;
  const std::string offset =
      pair(half(2 * trim.x + f.frame.w - f.sourceW), half(f.sourceH - 2 * trim.y - f.frame.h));
  const std::string indent = "\n            ";
  return "        " + key(xmlText(f.name)) + "\n        <dict>" + indent + key("aliases") + indent +
         "<array/>" + indent + key("spriteOffset") + indent + text(offset) + indent +
         key("spriteSize") + indent + text(size(f.frame.w, f.frame.h)) + indent +
         key("spriteSourceSize") + indent + text(size(f.sourceW, f.sourceH)) + indent +
         key("textureRect") + indent +
         text(pair(size(f.frame.x, f.frame.y), size(f.frame.w, f.frame.h))) + indent +
         key("textureRotated") + indent + "<false/>\n        </dict>\n";
}

}  // namespace

std::string cocos2dNamesRefusal(const Atlas& atlas) {
  return xmlNamesRefusal(atlas, false, "a cocos2d property list");
}

std::string cocos2dAtlasText(const Atlas& atlas) {
  const AtlasPage& page = atlas.pages.front();
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n<dict>\n    " +
      key("frames") + "\n    <dict>\n";
  for (const AtlasFrame& f : page.frames)
    out += frameDict(f);
  const std::string image = text(xmlText(page.image));
  return out + "    </dict>\n    " + key("metadata") + "\n    <dict>\n        " + key("format") +
         "\n        <integer>3</integer>\n        " + key("realTextureFileName") + "\n        " +
         image + "\n        " + key("size") + "\n        " + text(size(page.width, page.height)) +
         "\n        " + key("textureFileName") + "\n        " + image +
         "\n    </dict>\n</dict>\n</plist>\n";
}

}  // namespace tessaly
