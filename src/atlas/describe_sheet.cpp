#include "atlas/describe_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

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

void previewMarks(const Document& doc, const FrameValues& own, int w, int h, AtlasFrame& frame) {
  // The preview draws the frame at (sheetX, sheetY) and the centre point and collision box in
  // the same canvas pixels.
  const FramePoint pivot = own.pivot.value_or(FramePoint{doc.centreX, doc.centreY});
  const FrameBox box =
      own.hitbox.value_or(FrameBox{doc.bboxX0, doc.bboxY0, doc.bboxX1, doc.bboxY1});
  frame.pivotX = w > 0 ? double(pivot.x - doc.sheetX) / w : 0;
  frame.pivotY = h > 0 ? double(pivot.y - doc.sheetY) / h : 0;
  frame.hitbox = normalised(box.x0 - doc.sheetX, box.y0 - doc.sheetY, box.x1, box.y1);
}

namespace {

// The animations of the frames described, by their place among them (indexOf: -1 for a frame
// left out): the document's tags, or the preview range.
void describeAnimations(const Document& doc, const std::vector<int>& indexOf,
                        const std::string& untaggedName, Atlas& atlas) {
  // The first and last frame described among first .. last, if any.
  const auto described = [&](int first, int last) -> std::optional<std::pair<int, int>> {
    std::optional<std::pair<int, int>> range;
    last = std::min(last, static_cast<int>(indexOf.size()) - 1);
    for (int i = std::max(first, 0); i <= last; ++i) {
      const int index = indexOf[static_cast<std::size_t>(i)];
      if (index < 0) continue;
      if (!range) range = std::pair{index, index};
      range->second = index;
    }
    return range;
  };
  atlas.tagged = !doc.tags.empty();
  if (atlas.tagged) {
    for (AnimationTag tag : doc.tags.all()) {
      if (const auto range = described(tag.first, tag.last)) {
        std::tie(tag.first, tag.last) = *range;
        atlas.animations.push_back(std::move(tag));
      }
    }
  } else if (const auto range = described(doc.previewStart, lastPreviewFrame(doc))) {
    atlas.animations.push_back({untaggedName, range->first, range->second});
  }
}

}  // namespace

Atlas describeSheet(const Document& doc, const std::string& animationName) {
  return describeSheet(doc, animationName, doc.exportMode);
}

Atlas describeSheet(const Document& doc, const std::string& animationName, ExportMode written) {
  Atlas atlas;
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

  std::vector<int> indexOf(static_cast<std::size_t>(std::max(doc.frameCount, 0)), -1);
  int described = 0;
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
    const FrameValues& own = doc.frames[std::size_t(i)].values;
    previewMarks(doc, own, w, h, frame);
    frame.hitbox = scaled(frame.hitbox, mx, my);
    frame.durationMs = frameDurationMs(doc, own);
    frame.index = described;
    indexOf[std::size_t(i)] = described++;
    page.frames.push_back(std::move(frame));
  }
  describeAnimations(doc, indexOf, animationName, atlas);
  return atlas;
}

}  // namespace tessaly
