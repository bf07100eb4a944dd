#include "atlas/json_fields.h"

#include "atlas/data_text.h"

namespace tessaly {

std::string rectJson(const AtlasRect& r) {
  return std::string("{\"x\":") + std::to_string(r.x) + ",\"y\":" + std::to_string(r.y) +
         ",\"w\":" + std::to_string(r.w) + ",\"h\":" + std::to_string(r.h) + "}";
}

std::string sizeJson(int w, int h) {
  return std::string("{\"w\":") + std::to_string(w) + ",\"h\":" + std::to_string(h) + "}";
}

std::string placementJson(const AtlasFrame& f) {
  return std::string("\"frame\":") + rectJson(f.frame) + ",\"rotated\":false" +
         ",\"trimmed\":" + (f.trimmed ? "true" : "false") +
         ",\"spriteSourceSize\":" + rectJson(f.spriteSourceSize) +
         ",\"sourceSize\":" + sizeJson(f.sourceW, f.sourceH);
}

std::string metaStartJson() {
  // Both front ends write the same data for the same document, so the writer is the program.
  return "\"app\":\"Tessaly\",\"version\":\"0.8.1\"";
}

std::string pageMetaJson(const AtlasPage& page, const std::string& scale) {
  return ",\"image\":" + quotedText(page.image) +
         ",\"format\":\"RGBA8888\",\"size\":" + sizeJson(page.width, page.height) +
         ",\"scale\":" + quotedText(scale);
}

}  // namespace tessaly
