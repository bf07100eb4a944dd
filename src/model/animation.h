// Animation data: named tags over ranges of frames, and the values a frame may hold of its own
// (duration, pivot, hitbox) in place of the document's delay, centre point and collision box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

// How a tag plays its frames: first to last, last to first, or there and back.
enum class PlayDirection : std::uint8_t { Forward, Reverse, PingPong };

// Engines store a frame's time and a tag's repeat count in 16 bits (Aseprite's own files do).
inline constexpr std::int32_t kMaxFrameDurationMs = 65535;
inline constexpr std::int32_t kMaxTagRepeat = 65535;
inline constexpr std::size_t kMaxTagNameBytes = 255;

struct FramePoint {
  std::int16_t x = 0;
  std::int16_t y = 0;
  bool operator==(const FramePoint&) const = default;
};

struct FrameBox {
  std::int16_t x0 = 0;
  std::int16_t y0 = 0;
  std::int16_t x1 = 0;
  std::int16_t y1 = 0;
  bool operator==(const FrameBox&) const = default;
};

// What a frame holds of its own; each value left out follows the document: the preview delay
// + 1 ms, the centre point, the collision box.
struct FrameValues {
  std::optional<std::int32_t> durationMs;  // 1 .. kMaxFrameDurationMs
  std::optional<FramePoint> pivot;
  std::optional<FrameBox> hitbox;
  bool empty() const { return !durationMs && !pivot && !hitbox; }
  bool operator==(const FrameValues&) const = default;
};

struct AnimationTag {
  std::string name;
  std::int32_t first = 0;  // the first and last frame it plays, both included
  std::int32_t last = 0;
  PlayDirection direction = PlayDirection::Forward;
  std::int32_t repeat = 0;  // times it plays; 0 loops for ever
  bool operator==(const AnimationTag&) const = default;
};

// A name a tag may have: 1 to kMaxTagNameBytes bytes, no control characters, no space at either
// end (a document file line keeps it as it is).
bool validTagName(std::string_view name);

// One cycle of a tag, place by place (0 .. cycleLength - 1): its frames first to last, last to
// first in reverse, and for a ping-pong first to last and back to first + 1, so that cycles follow
// one another without an end frame shown twice in a row (0 1 2 3 2 1, 0 1 2 3 2 1, ...). A tag
// with a repeat count N plays N cycles.
std::int32_t cycleLength(const AnimationTag& tag);
std::int32_t cycleFrame(const AnimationTag& tag, std::int32_t place);

// The tags of a document, in the order of their frames. Tags never share a frame nor a name; the
// operations that would make them refuse (false) and leave the list as it was. Finding a tag by
// frame or by name takes a logarithmic time, so a file listing thousands reads quickly.
class AnimationTagList {
 public:
  std::size_t size() const { return byFirst_.size(); }
  bool empty() const { return byFirst_.empty(); }
  // The tags in the order of their frames.
  std::vector<AnimationTag> all() const;
  // The tag named name, or null.
  const AnimationTag* find(std::string_view name) const;

  // Adds tag when its name is valid and free, its frames lie in 0 .. frameCount - 1 and none of
  // them belongs to another tag, and its repeat count is 0 .. kMaxTagRepeat.
  bool add(AnimationTag tag, std::int32_t frameCount);
  // Puts tag in place of the tag named name, under the same rules as add against the others.
  bool replace(std::string_view name, AnimationTag tag, std::int32_t frameCount);
  bool remove(std::string_view name);
  void clear() {
    byFirst_.clear();
    firstByName_.clear();
  }

  // Frame index was removed and the frames behind it moved down one: a tag holding it ends one
  // frame sooner (and is gone when that was its only frame), a tag behind it moves down.
  void frameRemoved(std::int32_t index);
  // count frames were put before frame index: a tag holding frame index past its first frame
  // takes them in and ends count frames later, a tag from frame index on moves up by count.
  void framesInserted(std::int32_t index, std::int32_t count);

  bool operator==(const AnimationTagList& other) const { return byFirst_ == other.byFirst_; }

 private:
  void insert(AnimationTag tag);

  std::map<std::int32_t, AnimationTag> byFirst_;
  std::map<std::string, std::int32_t, std::less<>> firstByName_;
};

}  // namespace tessaly
