// Paints the timeline strip's frames, durations and tag bars for a scroll offset: only the
// columns the view shows, so a strip of thousands of frames paints as fast as one of a few.
#pragma once

#include <cstdint>
#include <vector>

#include "model/animation.h"

class QPainter;

namespace tessaly {

struct Document;

struct TimelinePicture {
  const Document& doc;
  const std::vector<AnimationTag>& tags;  // the document's tags in frame order
  int scroll = 0;
  int width = 0;
  // Where a drag or a drop would put frames (0 .. frameCount), -1 for none.
  std::int32_t insertionPlace = -1;
};

void paintTimeline(QPainter& painter, const TimelinePicture& picture);

}  // namespace tessaly
