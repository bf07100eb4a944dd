// Geometry of the timeline strip: one fixed-width column per frame (its number, its thumbnail and
// its duration, top to bottom), the tag bars above their frames, and a horizontal scroll. Says
// where each part lies for a scroll offset and what a point of the strip falls on.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "app/ui.h"
#include "model/animation.h"

namespace tessaly {

namespace timeline {
inline constexpr int kThumbSide = 48;  // a thumbnail fits a square of this side
inline constexpr int kCellWidth = kThumbSide + 8;
inline constexpr int kTagTop = 0;
inline constexpr int kTagHeight = 16;
inline constexpr int kNumberTop = kTagTop + kTagHeight;
inline constexpr int kNumberHeight = 14;
inline constexpr int kThumbTop = kNumberTop + kNumberHeight + 1;
inline constexpr int kDurationTop = kThumbTop + kThumbSide + 1;
inline constexpr int kDurationHeight = 16;
inline constexpr int kContentHeight = kDurationTop + kDurationHeight + 2;
inline constexpr int kScrollBarHeight = 16;
// What the strip takes of the window's height.
inline constexpr int kStripHeight = kContentHeight + kScrollBarHeight;
}  // namespace timeline

// The frames first .. end - 1.
struct FrameRange {
  std::int32_t first = 0;
  std::int32_t end = 0;
  bool operator==(const FrameRange&) const = default;
};

// What a point of the strip falls on.
struct TimelineHit {
  enum class Part { None, Tag, Frame, Duration };
  Part part = Part::None;
  std::int32_t frame = -1;  // Frame and Duration: the frame of the column
  std::int32_t tag = -1;    // Tag: its index in the tags given
  std::int32_t place = 0;   // the insertion place nearest the point, 0 .. frameCount
  bool operator==(const TimelineHit&) const = default;
};

// Widths of the whole row of frames, and the largest scroll offset for a view width wide.
int timelineContentWidth(std::int32_t frameCount);
int timelineMaxScroll(std::int32_t frameCount, int width);

// The parts of frame's column, in strip pixels at scroll offset scroll.
Rect frameColumnRect(std::int32_t frame, int scroll);
Rect frameNumberRect(std::int32_t frame, int scroll);
Rect frameThumbRect(std::int32_t frame, int scroll);
Rect frameDurationRect(std::int32_t frame, int scroll);
// The bar of a tag, over the columns of its frames.
Rect tagBarRect(const AnimationTag& tag, int scroll);
// Where the marker of insertion place (0 .. frameCount) stands: the left edge of its column.
int insertionMarkerX(std::int32_t place, int scroll);

// A frame of width x height shown in a kThumbSide square, its sides in proportion (each at
// least 1 pixel): its place in the thumbnail area, centred.
Rect thumbnailPlace(const Rect& area, int width, int height);

// The frames whose columns a view of width pixels at scroll shows, wholly or partly.
FrameRange visibleFrames(std::int32_t frameCount, int scroll, int width);
// The tags (in frame order, as AnimationTagList::all gives them) holding a frame of range.
std::span<const AnimationTag> tagsInRange(const std::vector<AnimationTag>& tags, FrameRange range);
// The scroll offset nearest to scroll that shows frame's column whole (its left edge when the
// view is narrower than a column), within 0 .. timelineMaxScroll.
int scrollShowing(std::int32_t frame, std::int32_t frameCount, int scroll, int width);

// What point (x, y) of the strip at scroll falls on, tags being in frame order.
TimelineHit hitTimeline(int x, int y, int scroll, std::int32_t frameCount,
                        const std::vector<AnimationTag>& tags);

}  // namespace tessaly
