#include "atlas/describe_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

#include "model/document.h"

namespace tessaly {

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

}  // namespace

std::string frameFileName(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "frame_%04d%s", index, kFrameFileExtension);
  return name;
}

// The range is 16-bit: in a document of more frames whose range was set to end at its last
// frame, the end holds that index cut to 16 bits.
int lastPreviewFrame(const Document& doc) {
  const int last = doc.frameCount - 1;
  if (last > std::numeric_limits<std::int16_t>::max() &&
      doc.previewEnd == static_cast<std::int16_t>(last)) {
    return last;
  }
  return doc.previewEnd;
}

int previewFrameMs(const Document& doc) {
  return std::max(0, int{doc.previewDelay}) + 1;
}

void previewMarks(const Document& doc, int w, int h, AtlasFrame& frame) {
  // The preview draws the frame at (sheetX, sheetY) and the centre point and collision box in
  // the same canvas pixels.
  frame.pivotX = w > 0 ? double(doc.centreX - doc.sheetX) / w : 0;
  frame.pivotY = h > 0 ? double(doc.centreY - doc.sheetY) / h : 0;
  frame.hitbox =
      normalised(doc.bboxX0 - doc.sheetX, doc.bboxY0 - doc.sheetY, doc.bboxX1, doc.bboxY1);
}

Atlas describeSheet(const Document& doc, const std::string& animationName) {
  return describeSheet(doc, animationName, doc.exportMode);
}

Atlas describeSheet(const Document& doc, const std::string& animationName, ExportMode written) {
  Atlas atlas;
  atlas.animationName = animationName;
  atlas.frameDurationMs = previewFrameMs(doc);
  AtlasPage& page = atlas.pages.emplace_back();
  AxisMap mx;
  AxisMap my;
  page.width = doc.sheetWidth;
  page.height = doc.sheetHeight;
  if (written == ExportMode::Crop) {
    mx.shift = doc.exportX;
    my.shift = doc.exportY;
  }
  if (written == ExportMode::Crop || written == ExportMode::Resize) {
    page.width = doc.exportW;
    page.height = doc.exportH;
  }
  const int factor = pixelArtFactor(written);
  if (factor > 0) {
    page.width = doc.sheetWidth * factor;
    page.height = doc.sheetHeight * factor;
  }
  if ((written == ExportMode::Resize || factor > 0) && doc.sheetWidth > 0 && doc.sheetHeight > 0) {
    mx.scaledTo = page.width;
    mx.scaledFrom = doc.sheetWidth;
    my.scaledTo = page.height;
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
    const int cx0 = std::max(x0, 0), cx1 = std::min(x1, page.width);
    const int cy0 = std::max(y0, 0), cy1 = std::min(y1, page.height);
    if (cx0 >= cx1 || cy0 >= cy1) continue;

    AtlasFrame frame;
    frame.name = frameFileName(i);
    frame.extension = kFrameFileExtension;
    frame.frame = {cx0, cy0, cx1 - cx0, cy1 - cy0};
    frame.trimmed = cx0 != x0 || cx1 != x1 || cy0 != y0 || cy1 != y1;
    frame.spriteSourceSize = {cx0 - x0, cy0 - y0, cx1 - cx0, cy1 - cy0};
    frame.sourceW = x1 - x0;
    frame.sourceH = y1 - y0;
    previewMarks(doc, w, h, frame);
    frame.hitbox = scaled(frame.hitbox, mx, my);
    present[i] = frame.name;
    page.frames.push_back(std::move(frame));
  }
  for (int i = std::max<int>(doc.previewStart, 0), last = lastPreviewFrame(doc); i <= last; ++i) {
    const auto found = present.find(i);
    if (found != present.end()) atlas.animation.push_back(found->second);
  }
  return atlas;
}

}  // namespace tessaly
