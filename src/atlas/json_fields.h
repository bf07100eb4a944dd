// The JSON pieces the JSON hash, JSON array and Aseprite layouts share.
#pragma once

#include <string>

#include "atlas/atlas.h"

namespace tessaly {

// {"x":1,"y":2,"w":3,"h":4}
std::string rectJson(const AtlasRect& r);
// {"w":3,"h":4}
std::string sizeJson(int w, int h);
// Where a frame lies: its "frame", "rotated", "trimmed", "spriteSourceSize" and "sourceSize"
// fields, without braces.
std::string placementJson(const AtlasFrame& f);
// The meta object's fields up to its page image: "app" and "version", without braces.
std::string metaStartJson();
// The meta fields of a page of an atlas of that scale: "image", "format", "size" and "scale" (a
// string, as Phaser and PixiJS read it), each after a comma.
std::string pageMetaJson(const AtlasPage& page, const std::string& scale);

}  // namespace tessaly
