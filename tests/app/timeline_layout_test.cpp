#include "app/timeline_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace tessaly {
namespace {

using namespace timeline;
using Part = TimelineHit::Part;

const std::vector<AnimationTag> kTags = {{"idle", 0, 2, PlayDirection::Forward, 0},
                                         {"run", 5, 7, PlayDirection::Reverse, 2},
                                         {"jump", 9, 9, PlayDirection::PingPong, 0}};

TEST(TimelineLayout, ColumnsSitSideBySideWithTheirPartsStacked) {
  EXPECT_EQ(frameColumnRect(0, 0).x, 0);
  EXPECT_EQ(frameColumnRect(3, 0).x, 3 * kCellWidth);
  EXPECT_EQ(frameColumnRect(3, 100).x, 3 * kCellWidth - 100);
  const Rect number = frameNumberRect(2, 10);
  const Rect thumb = frameThumbRect(2, 10);
  const Rect duration = frameDurationRect(2, 10);
  EXPECT_EQ(number.x, 2 * kCellWidth - 10);
  EXPECT_LE(kTagTop + kTagHeight, number.y);
  EXPECT_LE(number.y + number.height, thumb.y);
  EXPECT_LE(thumb.y + thumb.height, duration.y);
  EXPECT_LE(duration.y + duration.height, kContentHeight);
  EXPECT_EQ(thumb.width, kThumbSide);
  EXPECT_EQ(thumb.height, kThumbSide);
  EXPECT_EQ(thumb.x - number.x, (kCellWidth - kThumbSide) / 2) << "centred in its column";
  EXPECT_EQ(kStripHeight, kContentHeight + kScrollBarHeight);
  // The last of 65536 frames is placed without overflow.
  EXPECT_EQ(frameColumnRect(65535, 0).x, 65535 * kCellWidth);
  EXPECT_EQ(timelineContentWidth(65536), 65536 * kCellWidth);
}

TEST(TimelineLayout, TagBarsSpanTheirFramesColumns) {
  const Rect bar = tagBarRect(kTags[1], 20);
  EXPECT_EQ(bar.x, 5 * kCellWidth - 20 + 1);
  EXPECT_EQ(bar.x + bar.width, 8 * kCellWidth - 20 - 1);
  EXPECT_EQ(bar.y + bar.height, kTagTop + kTagHeight - 1);
  EXPECT_EQ(insertionMarkerX(4, 20), 4 * kCellWidth - 20);
}

TEST(TimelineLayout, ThumbnailsKeepTheirProportionsInTheSquare) {
  const Rect area{100, 30, kThumbSide, kThumbSide};
  struct Case {
    int width, height;
    Rect place;
  };
  const Case cases[] = {
      {64, 64, {100, 30, 48, 48}},  // shrunk
      {16, 16, {100, 30, 48, 48}},  // grown
      {32, 16, {100, 42, 48, 24}},  // wide: centred down
      {10, 40, {118, 30, 12, 48}},  // tall: centred across
      {1000, 1, {100, 53, 48, 1}},  // a line stays a pixel high
      {0, 5, {100, 30, 0, 0}},      // no picture
  };
  for (const Case& c : cases)
    EXPECT_EQ(thumbnailPlace(area, c.width, c.height), c.place) << c.width << " x " << c.height;
}

TEST(TimelineLayout, VisibleFramesAreThoseAViewShowsEvenInPart) {
  struct Case {
    std::int32_t frames;
    int scroll, width;
    FrameRange range;
  };
  const Case cases[] = {
      {100, 0, kCellWidth * 5, {0, 5}},
      {100, 1, kCellWidth * 5, {0, 6}},  // one pixel on: a sixth column shows in part
      {100, kCellWidth * 10, kCellWidth * 3 - 1, {10, 13}},
      {4096, kCellWidth * 4090, 1000, {4090, 4096}},  // the end stops at the last frame
      {3, 0, 1000, {0, 3}},
      {0, 0, 1000, {0, 0}},
      {100, 0, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(visibleFrames(c.frames, c.scroll, c.width), c.range)
        << c.frames << " frames, scroll " << c.scroll << ", width " << c.width;
  }
  EXPECT_EQ(timelineMaxScroll(100, kCellWidth * 10), kCellWidth * 90);
  EXPECT_EQ(timelineMaxScroll(3, 1000), 0);
}

TEST(TimelineLayout, TagsInRangeAreThoseHoldingAShownFrame) {
  struct Case {
    FrameRange range;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {{0, 10}, {"idle", "run", "jump"}},
      {{2, 5}, {"idle"}},  // a tag ending at the first frame shown; run starts past the end
      {{3, 5}, {}},
      {{6, 7}, {"run"}},  // inside a tag
      {{8, 12}, {"jump"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (const AnimationTag& tag : tagsInRange(kTags, c.range))
      names.push_back(tag.name);
    EXPECT_EQ(names, c.names) << c.range.first << " .. " << c.range.end;
  }
}

TEST(TimelineLayout, ScrollShowingMovesOnlyAsFarAsTheFrameNeeds) {
  const int width = kCellWidth * 4;
  struct Case {
    std::int32_t frame;
    int scroll;
    int shown;
  };
  const Case cases[] = {
      {2, 0, 0},                            // in view: no move
      {4, 0, kCellWidth},                   // just past the right edge
      {10, 0, kCellWidth * 7},              // far right: its column ends at the right edge
      {1, kCellWidth * 5, kCellWidth},      // left of the view: at the left edge
      {3, kCellWidth / 2, kCellWidth / 2},  // whole already
      {99, 0, kCellWidth * 96},             // the last frame
      {0, kCellWidth * 200, 0},             // an offset past the end is brought back
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scrollShowing(c.frame, 100, c.scroll, width), c.shown)
        << "frame " << c.frame << " from " << c.scroll;
  }
  // A view narrower than a column shows the column's left edge.
  EXPECT_EQ(scrollShowing(3, 100, 0, kCellWidth / 2), 3 * kCellWidth);
}

TEST(TimelineLayout, APointHitsATagAFrameOrADuration) {
  const int scroll = kCellWidth * 2;
  const int inThumb = kThumbTop + kThumbSide / 2;
  const int inDuration = kDurationTop + kDurationHeight / 2;
  const int inTag = kTagTop + kTagHeight / 2;
  struct Case {
    int x, y;
    TimelineHit hit;
  };
  const Case cases[] = {
      // Column 0 of the view is frame 2; the insertion place is the nearer column edge.
      {5, inThumb, {Part::Frame, 2, -1, 2}},
      {kCellWidth - 5, inThumb, {Part::Frame, 2, -1, 3}},
      {kCellWidth * 3 + 1, kNumberTop, {Part::Frame, 5, -1, 5}},
      {kCellWidth * 3 + 1, inDuration, {Part::Duration, 5, -1, 5}},
      {kCellWidth * 3 + 1, inTag, {Part::Tag, -1, 1, 5}},    // run holds frame 5
      {kCellWidth * 1 + 1, inTag, {Part::None, -1, -1, 3}},  // frame 3 has no tag
      {kCellWidth * 7 + 1, inTag, {Part::Tag, -1, 2, 9}},    // jump
      {kCellWidth * 9, inThumb, {Part::None, -1, -1, 10}},   // past the last of 10 frames
      {kCellWidth * 30, inThumb, {Part::None, -1, -1, 10}},
      {-3, inThumb, {Part::None, -1, -1, 2}},        // off the left edge
      {5, kContentHeight, {Part::None, -1, -1, 2}},  // on the scroll bar
  };
  for (const Case& c : cases)
    EXPECT_EQ(hitTimeline(c.x, c.y, scroll, 10, kTags), c.hit) << "at " << c.x << ", " << c.y;
  // With no frames every point falls on nothing, before frame 0.
  EXPECT_EQ(hitTimeline(5, inThumb, 0, 0, {}), (TimelineHit{Part::None, -1, -1, 0}));
}

}  // namespace
}  // namespace tessaly
