#include "cli/atlas_json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

#include "model/document.h"

namespace tessaly::cli {

namespace {

// Maps sheet coordinates to the written image along one axis: a shift for a crop, a scale for a
// resize (edges rounded to the nearest pixel), nothing otherwise.
struct AxisMap {
  int shift = 0;
  int scaledTo = 1;
  int scaledFrom = 1;
  int operator()(int v) const {
    const int shifted = v - shift;
    if (scaledTo == scaledFrom) return shifted;
    return static_cast<int>(std::floor(double(shifted) * scaledTo / scaledFrom + 0.5));
  }
};

// A box given by a corner and a signed size, as the collision box is drawn, with positive size.
AtlasRect normalised(int x, int y, int w, int h) {
  if (w < 0) {
    x += w;
    w = -w;
  }
  if (h < 0) {
    y += h;
    h = -h;
  }
  return {x, y, w, h};
}

AtlasRect scaled(const AtlasRect& r, const AxisMap& mx, const AxisMap& my) {
  const AxisMap sx{0, mx.scaledTo, mx.scaledFrom};
  const AxisMap sy{0, my.scaledTo, my.scaledFrom};
  const int x0 = sx(r.x);
  const int y0 = sy(r.y);
  return {x0, y0, sx(r.x + r.w) - x0, sy(r.y + r.h) - y0};
}

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      out += escape;
    } else {
      out += c;
    }
  }
  return out + '"';
}

std::string number(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string rectJson(const AtlasRect& r) {
  return std::string("{\"x\":") + std::to_string(r.x) + ",\"y\":" + std::to_string(r.y) +
         ",\"w\":" + std::to_string(r.w) + ",\"h\":" + std::to_string(r.h) + "}";
}

std::string sizeJson(int w, int h) {
  return std::string("{\"w\":") + std::to_string(w) + ",\"h\":" + std::to_string(h) + "}";
}

// The last frame of the preview range. The range is 16-bit: in a document of more frames whose
// range was set to end at its last frame, the end holds that index cut to 16 bits.
int lastPreviewFrame(const Document& doc) {
  const int last = doc.frameCount - 1;
  if (last > std::numeric_limits<std::int16_t>::max() &&
      doc.previewEnd == static_cast<std::int16_t>(last)) {
    return last;
  }
  return doc.previewEnd;
}

}  // namespace

std::string frameFileName(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "frame_%04d.png", index);
  return name;
}

Atlas describeAtlas(const Document& doc, const std::string& image,
                    const std::string& animationName) {
  Atlas atlas;
  atlas.image = image;
  atlas.animationName = animationName;
  AxisMap mx;
  AxisMap my;
  atlas.width = doc.sheetWidth;
  atlas.height = doc.sheetHeight;
  if (doc.exportMode == ExportMode::Crop) {
    mx.shift = doc.exportX;
    my.shift = doc.exportY;
  }
  if (doc.exportMode == ExportMode::Crop || doc.exportMode == ExportMode::Resize) {
    atlas.width = doc.exportW;
    atlas.height = doc.exportH;
  }
  const int factor = pixelArtFactor(doc.exportMode);
  if (factor > 0) {
    atlas.width = doc.sheetWidth * factor;
    atlas.height = doc.sheetHeight * factor;
  }
  if ((doc.exportMode == ExportMode::Resize || factor > 0) && doc.sheetWidth > 0 &&
      doc.sheetHeight > 0) {
    mx.scaledTo = atlas.width;
    mx.scaledFrom = doc.sheetWidth;
    my.scaledTo = atlas.height;
    my.scaledFrom = doc.sheetHeight;
  }

  std::map<int, std::string> present;
  for (int i = 0; i < doc.frameCount; ++i) {
    const Image* frameImage = doc.frameImage(i);
    if (frameImage == nullptr || !frameImage->hasPicture()) continue;
    const int w = frameImage->width;
    const int h = frameImage->height;
    const int left = doc.sheetX + doc.frames[std::size_t(i)].x;
    const int top = doc.sheetY + doc.frames[std::size_t(i)].y;
    // The whole frame, then the part of it inside the written image.
    const int x0 = mx(left), x1 = mx(left + w);
    const int y0 = my(top), y1 = my(top + h);
    const int cx0 = std::max(x0, 0), cx1 = std::min(x1, atlas.width);
    const int cy0 = std::max(y0, 0), cy1 = std::min(y1, atlas.height);
    if (cx0 >= cx1 || cy0 >= cy1) continue;

    AtlasFrame frame;
    frame.name = frameFileName(i);
    frame.frame = {cx0, cy0, cx1 - cx0, cy1 - cy0};
    frame.trimmed = cx0 != x0 || cx1 != x1 || cy0 != y0 || cy1 != y1;
    frame.spriteSourceSize = {cx0 - x0, cy0 - y0, cx1 - cx0, cy1 - cy0};
    frame.sourceW = x1 - x0;
    frame.sourceH = y1 - y0;
    // The preview draws the frame at (sheetX, sheetY) and the centre point and collision box
    // in the same canvas pixels.
    frame.pivotX = double(doc.centreX - doc.sheetX) / w;
    frame.pivotY = double(doc.centreY - doc.sheetY) / h;
    frame.hitbox =
        scaled(normalised(doc.bboxX0 - doc.sheetX, doc.bboxY0 - doc.sheetY, doc.bboxX1, doc.bboxY1),
               mx, my);
    present[i] = frame.name;
    atlas.frames.push_back(std::move(frame));
  }
  for (int i = std::max<int>(doc.previewStart, 0), last = lastPreviewFrame(doc); i <= last; ++i) {
    const auto found = present.find(i);
    if (found != present.end()) atlas.animation.push_back(found->second);
  }
  return atlas;
}

std::string atlasJson(const Atlas& atlas) {
  std::string out = "{\n\"frames\": {";
  for (std::size_t i = 0; i < atlas.frames.size(); ++i) {
    const AtlasFrame& f = atlas.frames[i];
    out += i == 0 ? "\n" : ",\n";
    out += std::string("  ") + quoted(f.name) + ": {\"frame\":" + rectJson(f.frame) +
           ",\"rotated\":false" + ",\"trimmed\":" + (f.trimmed ? "true" : "false") +
           ",\"spriteSourceSize\":" + rectJson(f.spriteSourceSize) +
           ",\"sourceSize\":" + sizeJson(f.sourceW, f.sourceH) +
           ",\"pivot\":{\"x\":" + number(f.pivotX) + ",\"y\":" + number(f.pivotY) +
           "},\"hitbox\":" + rectJson(f.hitbox) + "}";
  }
  out += std::string("\n},\n\"animations\": {") + quoted(atlas.animationName) + ": [";
  for (std::size_t i = 0; i < atlas.animation.size(); ++i) {
    if (i > 0) out += ',';
    out += quoted(atlas.animation[i]);
  }
  out += std::string("]},\n\"meta\": {\"app\":\"tessaly-cli\",\"version\":\"0.8.1\",\"image\":") +
         quoted(atlas.image) +
         ",\"format\":\"RGBA8888\",\"size\":" + sizeJson(atlas.width, atlas.height) +
         ",\"scale\":\"1\"}\n}\n";
  return out;
}

}  // namespace tessaly::cli
