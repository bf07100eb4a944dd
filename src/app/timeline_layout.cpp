/*
 * Turns frame indices and a horizontal scroll offset into strip rectangles, and points back into
 * frames, tags and insertion places. Every rectangle starts from columnX: the frame's left edge in
 * content pixels, less the scroll. The rows come from the timeline constants. hitTimeline works
 * the other way, adding the scroll to a point and dividing by the cell width. tagsInRange, and the
 * tag lookup in hitTimeline, need the tags in frame order, with both first and last rising.
 */
#include "app/timeline_layout.h"

#include <algorithm>

namespace tessaly {

using namespace timeline;

namespace {

// The left edge of frame's column in strip pixels; 64-bit inside, as 65536 columns pass 2^21.
int columnX(std::int32_t frame, int scroll) {
  // With 56-pixel cells, frame 3 at scroll 100 starts at 3*56-100 = 68.
  return int(std::int64_t(frame) * kCellWidth - scroll);
}

// The frame whose column holds content pixel x (x >= 0).
std::int32_t columnAt(int contentX) {
  return contentX / kCellWidth;
}

}  // namespace

int timelineContentWidth(std::int32_t frameCount) {
  return std::max(frameCount, 0) * kCellWidth;
}

int timelineMaxScroll(std::int32_t frameCount, int width) {
  // A view wider than the content can't scroll: 3 frames (168 px) in a 400-px view give 0.
  return std::max(timelineContentWidth(frameCount) - width, 0);
}

Rect frameColumnRect(std::int32_t frame, int scroll) {
  return {columnX(frame, scroll), kNumberTop, kCellWidth, kContentHeight - kNumberTop};
}

Rect frameNumberRect(std::int32_t frame, int scroll) {
  return {columnX(frame, scroll), kNumberTop, kCellWidth, kNumberHeight};
}

Rect frameThumbRect(std::int32_t frame, int scroll) {
  return {columnX(frame, scroll) + (kCellWidth - kThumbSide) / 2, kThumbTop, kThumbSide,
          kThumbSide};
}

Rect frameDurationRect(std::int32_t frame, int scroll) {
  return {columnX(frame, scroll), kDurationTop, kCellWidth, kDurationHeight};
}

Rect tagBarRect(const AnimationTag& tag, int scroll) {
  const int left = columnX(tag.first, scroll);
  // The bar runs from the first frame's left edge to the left edge after its last frame, inset 1
  // pixel each side. Frames 2..4 at scroll 0 give x 113, width 166.
  return {left + 1, kTagTop + 1, columnX(tag.last + 1, scroll) - left - 2, kTagHeight - 2};
}

int insertionMarkerX(std::int32_t place, int scroll) {
  return columnX(place, scroll);
}

Rect thumbnailPlace(const Rect& area, int width, int height) {
  if (width <= 0 || height <= 0) return {area.x, area.y, 0, 0};
  // The longer side fills the square; the other keeps the proportion.
  const std::int64_t longer = std::max(width, height);
  // A 96x48 frame in a 48 square gives 48x24, placed 12 pixels down; the max of 1 keeps a 1000x1
  // frame one pixel tall.
  const int shownW = std::max(int(std::int64_t(width) * area.width / longer), 1);
  const int shownH = std::max(int(std::int64_t(height) * area.height / longer), 1);
  return {area.x + (area.width - shownW) / 2, area.y + (area.height - shownH) / 2, shownW, shownH};
}

FrameRange visibleFrames(std::int32_t frameCount, int scroll, int width) {
  if (frameCount <= 0 || width <= 0) return {};
  const int left = std::max(scroll, 0);
  const std::int32_t first = std::min(columnAt(left), frameCount);
  // left + width - 1 is the last pixel shown: scroll 50 and width 100 show pixels 50..149, frames
  // 0..2, giving {0, 3}.
  const std::int32_t end = std::min(columnAt(left + width - 1) + 1, frameCount);
  return {first, std::max(first, end)};
}

std::span<const AnimationTag> tagsInRange(const std::vector<AnimationTag>& tags, FrameRange range) {
  const auto begin = std::partition_point(
      tags.begin(), tags.end(), [&](const AnimationTag& tag) { return tag.last < range.first; });
  const auto end = std::partition_point(
      begin, tags.end(), [&](const AnimationTag& tag) { return tag.first < range.end; });
  return {begin, end};
}

int scrollShowing(std::int32_t frame, std::int32_t frameCount, int scroll, int width) {
  const int left = columnX(frame, 0);
  int shown = scroll;
  // Scrolls right just enough to show the column's right edge, then left to show its left edge.
  // Frame 10 at scroll 0 in a 300-px view gives 616-300 = 316.
  if (left + kCellWidth > shown + width) shown = left + kCellWidth - width;
  if (left < shown) shown = left;
  return std::clamp(shown, 0, timelineMaxScroll(frameCount, width));
}

TimelineHit hitTimeline(int x, int y, int scroll, std::int32_t frameCount,
                        const std::vector<AnimationTag>& tags) {
  TimelineHit hit;
  const int contentX = x + scroll;
  // Rounds to the nearest column boundary: content x 80 gives place 1, x 90 gives place 2. It is
  // set before the bounds checks, so a point off the frames still has a place.
  hit.place =
      std::clamp((std::max(contentX, 0) + kCellWidth / 2) / kCellWidth, 0, std::max(frameCount, 0));
  if (x < 0 || contentX < 0 || y < 0 || y >= kContentHeight) return hit;
  const std::int32_t frame = columnAt(contentX);
  if (frame >= frameCount) return hit;
  if (y < kNumberTop) {
    const auto holding = tagsInRange(tags, {frame, frame + 1});
    if (!holding.empty()) {
      hit.part = TimelineHit::Part::Tag;
      // The tag's index is its offset in tags, taken from the span's pointer.
      hit.tag = std::int32_t(holding.data() - tags.data());
    }
    return hit;
  }
  hit.part = y < kDurationTop ? TimelineHit::Part::Frame : TimelineHit::Part::Duration;
  hit.frame = frame;
  return hit;
}

}  // namespace tessaly
