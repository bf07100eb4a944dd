/*
 * Tests the preview player: playAnimation picks a named tag and moves the current frame to its
 * entry, and stepPreview advances one tick, each frame lasting its own duration in ticks or the
 * delay plus one. playedFrames, setPlayedDelay, tagFrameMs and onionFrames read or change the
 * frames being played. Without a tag, or with a name no tag has, the document's loop range plays.
 */
#include "sheet/preview_animation.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

#include "support/test_support.h"

namespace tessaly {
namespace {

// A document of count frames with the given delay and frames' own durations.
Document framesWith(int count, int delay, const std::map<int, int>& durations = {}) {
  Document doc;
  testing::addFrames(doc, count);
  doc.previewDelay = static_cast<std::int16_t>(delay);
  for (const auto& [index, ms] : durations)
    doc.frames[static_cast<std::size_t>(index)].values.durationMs = ms;
  return doc;
}

// The frame shown before the first tick is not recorded, so a case's list starts with the frame
// after one step.
std::vector<std::int32_t> framesAfterTicks(Document& doc, PreviewPlay& play, int ticks) {
  std::vector<std::int32_t> shown;
  for (int i = 0; i < ticks; ++i) {
    stepPreview(doc, play);
    shown.push_back(doc.currentFrame);
  }
  return shown;
}

TEST(PreviewAnimation, ATagPlaysItsFramesInItsDirectionForTheirDurationsAndRepeatCount) {
  using enum PlayDirection;
  const struct {
    const char* name;
    AnimationTag tag;
    int delay;
    std::map<int, int> durations;
    std::vector<std::int32_t> shown;  // the current frame after each tick, from the tag's start
  } cases[] = {
      {"forward", {"t", 1, 3, Forward, 0}, 0, {}, {2, 3, 1, 2, 3, 1}},
      {"reverse starts at the last frame", {"t", 1, 3, Reverse, 0}, 0, {}, {2, 1, 3, 2, 1, 3}},
      {"ping-pong shows no end frame twice",
       {"t", 1, 3, PingPong, 0},
       0,
       {},
       {2, 3, 2, 1, 2, 3, 2, 1}},
      {"ping-pong over two frames", {"t", 1, 2, PingPong, 0}, 0, {}, {2, 1, 2, 1}},
      {"ping-pong over one frame", {"t", 2, 2, PingPong, 0}, 0, {}, {2, 2, 2}},
      // Frame 0 lasts its own 3 ms, frame 1 the delay + 1 = 2 ms.
      {"own durations and the delay",
       {"t", 0, 1, Forward, 0},
       1,
       {{0, 3}},
       {0, 0, 1, 1, 0, 0, 0, 1}},
      {"forward twice, then holds", {"t", 0, 2, Forward, 2}, 0, {}, {1, 2, 0, 1, 2, 2, 2}},
      {"reverse once, then holds", {"t", 0, 2, Reverse, 1}, 0, {}, {1, 0, 0, 0}},
      // A ping-pong cycle goes there and back, as the atlas data writes it: 0 1 2 1.
      {"ping-pong twice, then holds", {"t", 0, 2, PingPong, 2}, 0, {}, {1, 2, 1, 0, 1, 2, 1, 1, 1}},
  };
  // In the forward case each frame lasts one tick at delay 0, so tag 1..3 entered at 1 shows 2, 3,
  // then wraps to 1. A repeat count of 0 never stops, while "forward twice" shows 1, 2, 0, 1, 2
  // and then holds on 2.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Document doc = framesWith(4, c.delay, c.durations);
    // Adding the tag is checked against the frame count, so a tag outside the four frames would
    // fail here rather than in the play.
    ASSERT_TRUE(doc.tags.add(c.tag, doc.frameCount));
    PreviewPlay play;
    playAnimation(doc, play, "t");
    // A reverse tag enters at its last frame, every other direction at its first.
    EXPECT_EQ(doc.currentFrame, c.tag.direction == Reverse ? c.tag.last : c.tag.first);
    EXPECT_EQ(framesAfterTicks(doc, play, int(c.shown.size())), c.shown);
  }
}

TEST(PreviewAnimation, ATagEntersAtItsStartAndAFinishedOneStartsAnewWhenPlayedAgain) {
  Document doc = framesWith(5, 0);
  ASSERT_TRUE(doc.tags.add({"jump", 2, 3, PlayDirection::Forward, 1}, doc.frameCount));
  // With frame 0 outside the tag, the first tick enters "jump" at its start 2 rather than stepping
  // to 1; with a repeat count of 1 it then holds on 3.
  PreviewPlay play{.tag = "jump"};  // chosen without moving the current frame
  doc.currentFrame = 0;
  EXPECT_EQ(framesAfterTicks(doc, play, 4), (std::vector<std::int32_t>{2, 3, 3, 3}));
  // Only a finished tag is restarted at its first frame; the second call finds it under way and
  // changes nothing.
  EXPECT_TRUE(replayFinishedTag(doc, play));
  EXPECT_EQ(doc.currentFrame, 2);
  EXPECT_FALSE(replayFinishedTag(doc, play));  // under way: it goes on
  EXPECT_EQ(framesAfterTicks(doc, play, 2), (std::vector<std::int32_t>{3, 3}));
}

// With delay 1 each range frame lasts two ticks, frame 2's own 50 ms left out, so from frame 0 the
// range 1..2 shows 1, 1, 2, 2, 1, 1.
TEST(PreviewAnimation, WithoutATagTheLoopRangePlaysAsItAlwaysHas) {
  Document doc = framesWith(4, 1, {{2, 50}});  // the range ignores own durations
  doc.previewStart = 1;
  doc.previewEnd = 2;
  doc.currentFrame = 0;
  for (const char* name : {"", "gone"}) {
    SCOPED_TRACE(name);
    PreviewPlay play;
    playAnimation(doc, play, name);
    EXPECT_EQ(play.tag, "");
    EXPECT_EQ(doc.currentFrame, 0);
    EXPECT_EQ(framesAfterTicks(doc, play, 6), (std::vector<std::int32_t>{1, 1, 2, 2, 1, 1}));
    // Both the frame and the countdown are reset so the second name starts from the same state as
    // the first.
    doc.currentFrame = 0;
    doc.previewCountdown = 0;
  }
}

TEST(PreviewAnimation, TheDelaySetsTheDurationsOfThePlayedFramesOnly) {
  const std::map<int, int> own{{0, 10}, {1, 20}, {2, 30}, {4, 50}};
  const struct {
    const char* name;
    const char* tag;
    std::int16_t start;
    std::int16_t end;
    std::int32_t first;
    std::int32_t last;
  } cases[] = {
      {"the range", "", 1, 2, 1, 2},
      {"the range within the frames", "", 2, 15, 2, 4},
      {"a tag, whatever the range", "walk", 0, 0, 3, 4},
      {"a range that starts past the frames", "", 9, 9, 9, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Document doc = framesWith(5, 30, own);
    ASSERT_TRUE(doc.tags.add({"walk", 3, 4, PlayDirection::Forward, 0}, doc.frameCount));
    doc.previewStart = c.start;
    doc.previewEnd = c.end;
    const PreviewPlay play{.tag = c.tag};
    const PlayedFrames played = playedFrames(doc, play);
    EXPECT_EQ(played.first, c.first);
    EXPECT_EQ(played.last, c.last);

    setPlayedDelay(doc, play, 7);
    EXPECT_EQ(doc.previewDelay, 7);
    for (int i = 0; i < 5; ++i) {
      // A range starting at 9 past the last frame 4 plays nothing, so every frame keeps its own
      // duration there.
      const bool isPlayed = i >= c.first && i <= c.last;
      const auto kept = own.find(i);
      const std::optional<std::int32_t> expected =
          isPlayed || kept == own.end() ? std::nullopt : std::optional(kept->second);
      EXPECT_EQ(doc.frames[std::size_t(i)].values.durationMs, expected) << "frame " << i;
      // A frame with no duration of its own lasts the new delay plus one: 7 + 1 = 8.
      EXPECT_EQ(tagFrameMs(doc, i), expected.value_or(8)) << "frame " << i;
    }
  }
}

}  // namespace
}  // namespace tessaly

namespace tessaly {
namespace {

// The onion frames are those shown one step before and after the current frame in its play order.
// Reverse 1..3 at 3 plays 3, 2, 1, so 1 is before and 2 after; ping-pong at an end turns back,
// giving 2 on both sides.
TEST(PreviewAnimation, OnionFramesAreTheOnesShownJustBeforeAndAfterTheCurrentOne) {
  using enum PlayDirection;
  const struct {
    const char* name;
    std::optional<AnimationTag> tag;  // none: the loop range 0 .. 3
    std::int32_t current;
    OnionFrames onion;
  } cases[] = {
      {"the range goes round", std::nullopt, 0, {3, 1}},
      {"forward", AnimationTag{"t", 1, 3, Forward, 0}, 3, {2, 1}},
      {"reverse", AnimationTag{"t", 1, 3, Reverse, 0}, 3, {1, 2}},
      {"ping-pong turns back", AnimationTag{"t", 1, 3, PingPong, 0}, 3, {2, 2}},
      {"one frame has no neighbour", AnimationTag{"t", 2, 2, Forward, 0}, 2, {-1, -1}},
      {"a frame the tag does not play", AnimationTag{"t", 1, 2, Forward, 0}, 3, {-1, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Document doc = framesWith(4, 0);
    doc.previewEnd = 3;
    PreviewPlay play;
    if (c.tag) {
      ASSERT_TRUE(doc.tags.add(*c.tag, 4));
      play.tag = c.tag->name;
    }
    doc.currentFrame = c.current;
    const OnionFrames onion = onionFrames(doc, play);
    EXPECT_EQ(onion.before, c.onion.before);
    EXPECT_EQ(onion.after, c.onion.after);
  }
}

}  // namespace
}  // namespace tessaly
