/*
 * Tests the tag list and cycle helpers against a ten-frame document. add and replace refuse a tag
 * that shares another's frames or name, leaves frames 0..9, or has a bad repeat, direction or
 * name, and they leave the list unchanged when they refuse. all() is expected to list tags by
 * first frame whatever order they were added in. frameRemoved shifts, shrinks or drops tags, and
 * cycleLength with cycleFrame gives one play cycle per direction. Most tests start from walk(), a
 * fresh list holding one tag over frames 2..4.
 */
#include "model/animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaly {
namespace {

// Frames 0..9 exist, so 9 is the last valid frame and 10 is out of range.
constexpr std::int32_t kFrames = 10;

// Forward play with no repeat unless the caller says otherwise.
AnimationTag tag(std::string name, std::int32_t first, std::int32_t last,
                 PlayDirection direction = PlayDirection::Forward, std::int32_t repeat = 0) {
  return {std::move(name), first, last, direction, repeat};
}

// A list of "walk" over frames 2 .. 4.
AnimationTagList walk() {
  AnimationTagList list;
  // EXPECT rather than ASSERT because a fatal gtest assertion can only be used in a function
  // returning void.
  EXPECT_TRUE(list.add(tag("walk", 2, 4), kFrames));
  return list;
}

TEST(AnimationTags, RefusesATagThatWouldShareAFrameOrANameOrLeaveTheFrames) {
  const struct {
    AnimationTag tag;
    const char* why;
  } refused[] = {
      {tag("a", 1, 2), "ends on walk's first frame"},
      {tag("a", 4, 6), "starts on walk's last frame"},
      {tag("a", 3, 3), "inside walk"},
      {tag("a", 0, 9), "around walk"},
      {tag("walk", 6, 7), "walk's name"},
      {tag("a", 6, 5), "ends before it starts"},
      {tag("a", -1, 0), "before the first frame"},
      {tag("a", 9, 10), "past the last frame"},
      {tag("a", 6, 6, PlayDirection::Forward, -1), "a negative repeat"},
      {tag("a", 6, 6, PlayDirection::Forward, kMaxTagRepeat + 1), "too many repeats"},
      {tag("a", 6, 6, PlayDirection{3}), "no direction"},
      {tag("", 6, 6), "no name"},
      {tag(" a", 6, 6), "a name starting with a space"},
      {tag("a ", 6, 6), "a name ending with a space"},
      {tag("a\nb", 6, 6), "a name with a line break"},
      {tag(std::string(kMaxTagNameBytes + 1, 'a'), 6, 6), "a name too long"},
  };
  // Each case starts from a fresh walk() list, and comparing against another fresh one shows the
  // refused add changed nothing.
  for (const auto& [refusedTag, why] : refused) {
    AnimationTagList list = walk();
    EXPECT_FALSE(list.add(refusedTag, kFrames)) << why;
    EXPECT_EQ(list, walk()) << why;
  }

  AnimationTagList list = walk();
  // A repeat of exactly kMaxTagRepeat is accepted, so the limit is inclusive; kMaxTagRepeat + 1
  // was refused above.
  EXPECT_TRUE(list.add(tag("run", 5, 9, PlayDirection::PingPong, kMaxTagRepeat), kFrames));
  EXPECT_TRUE(list.add(tag("idle bored", 0, 1, PlayDirection::Reverse), kFrames));
  // Added out of frame order (2..4, then 5..9, then 0..1) yet expected in order of first frame.
  EXPECT_EQ(list.all(), (std::vector<AnimationTag>{
                            tag("idle bored", 0, 1, PlayDirection::Reverse),
                            walk().all().front(),
                            tag("run", 5, 9, PlayDirection::PingPong, kMaxTagRepeat),
                        }));
  ASSERT_NE(list.find("run"), nullptr);
  EXPECT_EQ(list.find("run")->first, 5);
  // Name lookup is case-sensitive: "Run" finds nothing.
  EXPECT_EQ(list.find("Run"), nullptr);
}

TEST(AnimationTags, AnEditThatWouldOverlapLeavesTheTagAsItWas) {
  AnimationTagList list = walk();
  ASSERT_TRUE(list.add(tag("run", 5, 9), kFrames));
  const AnimationTagList before = list;
  // Refused in turn: 2..5 takes run's frame 5, the name "run" belongs to the other tag, and no tag
  // is named "jump".
  EXPECT_FALSE(list.replace("walk", tag("walk", 2, 5), kFrames));
  EXPECT_FALSE(list.replace("walk", tag("run", 0, 1), kFrames));
  EXPECT_FALSE(list.replace("jump", tag("jump", 0, 1), kFrames));
  EXPECT_EQ(list, before);

  // A replace may rename and move a tag, and its new frames 0..4 may cover the frames it held
  // before.
  EXPECT_TRUE(list.replace("walk", tag("stride", 0, 4, PlayDirection::Reverse, 3), kFrames));
  EXPECT_EQ(list.all(), (std::vector<AnimationTag>{
                            tag("stride", 0, 4, PlayDirection::Reverse, 3),
                            tag("run", 5, 9),
                        }));
  EXPECT_EQ(list.find("walk"), nullptr);
  // Removal goes by the new name, and succeeds only once.
  EXPECT_TRUE(list.remove("stride"));
  EXPECT_FALSE(list.remove("stride"));
  EXPECT_TRUE(list.add(tag("walk", 0, 4), kFrames));  // its frames and name are free again
}

TEST(AnimationTags, RemovingAFrameMovesShrinksOrDropsTheTags) {
  // "a" holds frame 0 alone, "b" frames 2 .. 4, "c" frames 6 .. 7.
  const struct {
    std::int32_t removed;
    std::vector<AnimationTag> left;
  } cases[] = {
      {0, {tag("b", 1, 3), tag("c", 5, 6)}},
      {1, {tag("a", 0, 0), tag("b", 1, 3), tag("c", 5, 6)}},
      {2, {tag("a", 0, 0), tag("b", 2, 3), tag("c", 5, 6)}},
      {3, {tag("a", 0, 0), tag("b", 2, 3), tag("c", 5, 6)}},
      {4, {tag("a", 0, 0), tag("b", 2, 3), tag("c", 5, 6)}},
      {7, {tag("a", 0, 0), tag("b", 2, 4), tag("c", 6, 6)}},
      {9, {tag("a", 0, 0), tag("b", 2, 4), tag("c", 6, 7)}},
  };
  for (const auto& [removed, left] : cases) {
    AnimationTagList list;
    // Added out of order so the expected lists also check the sorting.
    ASSERT_TRUE(list.add(tag("c", 6, 7), kFrames));
    ASSERT_TRUE(list.add(tag("a", 0, 0), kFrames));
    ASSERT_TRUE(list.add(tag("b", 2, 4), kFrames));
    // E.g. removing frame 0 drops "a", its only frame, and shifts b 2..4 to 1..3 and c 6..7 to
    // 5..6; removing 3 shrinks b to 2..3; removing 9, past every tag, changes nothing.
    list.frameRemoved(removed);
    EXPECT_EQ(list.all(), left) << "frame " << removed;
    // The names follow: a dropped tag's name is free, a kept one is found at its new frames.
    for (const AnimationTag& kept : left) {
      const AnimationTag* found = list.find(kept.name);
      ASSERT_NE(found, nullptr) << kept.name << ", frame " << removed;
      EXPECT_EQ(found->first, kept.first) << "frame " << removed;
    }
    // Only removing frame 0 drops a tag, so only then must "a" be gone.
    if (removed == 0) {
      EXPECT_EQ(list.find("a"), nullptr);
    }
  }
}

// One cycle of each direction, place by place, as the preview plays it and the atlas data writes
// it.
TEST(AnimationTags, ACycleGoesThroughTheFramesInTheTagsDirection) {
  using enum PlayDirection;
  const struct {
    AnimationTag tag;
    std::vector<std::int32_t> cycle;
  } cases[] = {
      {{"f", 2, 5, Forward, 0}, {2, 3, 4, 5}},
      {{"r", 2, 5, Reverse, 0}, {5, 4, 3, 2}},
      {{"p", 2, 5, PingPong, 0}, {2, 3, 4, 5, 4, 3}},
      {{"p", 2, 3, PingPong, 0}, {2, 3}},
      {{"p", 7, 7, PingPong, 0}, {7}},
      {{"r", 7, 7, Reverse, 0}, {7}},
  };
  for (const auto& c : cases) {
    std::vector<std::int32_t> cycle;
    // place runs from 0 to cycleLength - 1; ping-pong over 2..5 turns back without repeating
    // either end, giving 6 places, while a single frame gives 1 in every direction.
    for (std::int32_t place = 0; place < cycleLength(c.tag); ++place)
      cycle.push_back(cycleFrame(c.tag, place));
    EXPECT_EQ(cycle, c.cycle) << c.tag.name << " " << c.tag.first << ".." << c.tag.last;
  }
}

}  // namespace
}  // namespace tessaly
