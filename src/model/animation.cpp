/*
 * Keeps the document's animation tags in two maps that change together. The first keys tags by
 * their first frame, which keeps them in frame order and finds the neighbours needed for the
 * overlap check. The second keys first frames by name, so a name lookup goes through the first
 * map. Insertions go through insert, which updates both maps, and the frame edits rebuild the
 * first map because its keys move.
 */
#include "model/animation.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace tessaly {

bool validTagName(std::string_view name) {
  if (name.empty() || name.size() > kMaxTagNameBytes) return false;
  if (name.front() == ' ' || name.back() == ' ') return false;
  // Bytes from 0x80 up pass this check, so names in UTF-8 are allowed.
  return std::none_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

std::int32_t cycleLength(const AnimationTag& tag) {
  const std::int32_t frames = tag.last - tag.first + 1;
  // A ping-pong over 0..3 has 4 frames and 2 * 4 - 2 = 6 places. With 1 or 2 frames there is no
  // return leg to add.
  return tag.direction == PlayDirection::PingPong && frames > 2 ? 2 * frames - 2 : frames;
}

std::int32_t cycleFrame(const AnimationTag& tag, std::int32_t place) {
  switch (tag.direction) {
    case PlayDirection::Forward:
      break;
    case PlayDirection::Reverse:
      return tag.last - place;
    case PlayDirection::PingPong:
      // Past the last frame the place counts back down. For 0..3, place 4 gives 2 * 3 - 0 - 4 = 2
      // and place 5 gives 1.
      if (tag.first + place > tag.last) return 2 * tag.last - tag.first - place;
      break;
  }
  return tag.first + place;
}

std::vector<AnimationTag> AnimationTagList::all() const {
  std::vector<AnimationTag> tags;
  tags.reserve(byFirst_.size());
  for (const auto& [first, tag] : byFirst_)
    tags.push_back(tag);
  return tags;
}

const AnimationTag* AnimationTagList::find(std::string_view name) const {
  const auto found = firstByName_.find(name);
  return found == firstByName_.end() ? nullptr : &byFirst_.at(found->second);
}

bool AnimationTagList::add(AnimationTag tag, std::int32_t frameCount) {
  if (!validTagName(tag.name) || tag.first < 0 || tag.first > tag.last || tag.last >= frameCount ||
      tag.repeat < 0 || tag.repeat > kMaxTagRepeat || tag.direction > PlayDirection::PingPong ||
      firstByName_.contains(tag.name)) {
    return false;
  }
  // Only the tags on either side of where it would stand can share a frame with it.
  const auto next = byFirst_.lower_bound(tag.first);
  // For example, with tags 0..3 and 8..9, a new tag 4..7 finds 8..9 as next (8 > 7) and 0..3
  // before it (3 < 4), so it fits.
  if (next != byFirst_.end() && next->first <= tag.last) return false;
  if (next != byFirst_.begin() && std::prev(next)->second.last >= tag.first) return false;
  insert(std::move(tag));
  return true;
}

bool AnimationTagList::replace(std::string_view name, AnimationTag tag, std::int32_t frameCount) {
  const AnimationTag* found = find(name);
  if (found == nullptr) return false;
  AnimationTag old = *found;
  // The old tag is removed first so that the new one may keep its name and frames. On refusal the
  // old tag is put back unchanged.
  remove(name);
  if (add(std::move(tag), frameCount)) return true;
  insert(std::move(old));
  return false;
}

bool AnimationTagList::remove(std::string_view name) {
  const auto found = firstByName_.find(name);
  if (found == firstByName_.end()) return false;
  byFirst_.erase(found->second);
  firstByName_.erase(found);
  return true;
}

void AnimationTagList::frameRemoved(std::int32_t index) {
  std::map<std::int32_t, AnimationTag> moved;
  for (auto& [first, tag] : byFirst_) {
    if (tag.first > index) --tag.first;
    if (tag.last >= index) --tag.last;
    // A tag whose only frame went now ends before it starts.
    if (tag.last < tag.first) {
      firstByName_.erase(tag.name);
      continue;
    }
    firstByName_[tag.name] = tag.first;
    moved.emplace(tag.first, std::move(tag));
  }
  byFirst_ = std::move(moved);
}

void AnimationTagList::framesInserted(std::int32_t index, std::int32_t count) {
  std::map<std::int32_t, AnimationTag> moved;
  for (auto& [first, tag] : byFirst_) {
    if (tag.first >= index) tag.first += count;
    if (tag.last >= index) tag.last += count;
    firstByName_[tag.name] = tag.first;
    moved.emplace(tag.first, std::move(tag));
  }
  byFirst_ = std::move(moved);
}

void AnimationTagList::insert(AnimationTag tag) {
  firstByName_[tag.name] = tag.first;
  byFirst_.emplace(tag.first, std::move(tag));
}

}  // namespace tessaly
