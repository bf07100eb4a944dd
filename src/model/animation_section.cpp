/*
 * Turns the document's animation data into key-value file entries and back. An animation section
 * holds the preview delay and one line per tag, and a frame-value section holds one line for each
 * frame that has values of its own. readAnimationSections parses the entries against kMaxFrames
 * only, keeping what it can and counting damaged lines. restoreAnimations then fits that result to
 * the document's actual frames and counts what does not fit.
 */
#include "model/animation_section.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "model/section_text.h"

namespace tessaly {

namespace {

using Entry = KeyValueFile::Entry;

constexpr const char* kDelay = "delay";
constexpr const char* kTag = "tag";
constexpr const char* kFrame = "frame";
constexpr std::string_view kNoValue = "-";
// Indexed by PlayDirection, so the order must match the enum: forward, reverse, pingpong.
constexpr std::array<std::string_view, 3> kDirectionNames{"forward", "reverse", "pingpong"};
constexpr std::int32_t kShortLow = -32768;
constexpr std::int32_t kShortHigh = 32767;

// "tag = FIRST LAST DIRECTION REPEAT NAME"
std::string tagLine(const AnimationTag& tag) {
  // The name goes last because it may hold spaces inside it, and tagOfLine asks wordsOf for at
  // most five words.
  return std::to_string(tag.first) + ' ' + std::to_string(tag.last) + ' ' +
         std::string(kDirectionNames[static_cast<std::size_t>(tag.direction)]) + ' ' +
         std::to_string(tag.repeat) + ' ' + tag.name;
}

std::optional<AnimationTag> tagOfLine(std::string_view value) {
  const std::vector<std::string_view> words = wordsOf(value, 5);
  if (words.size() != 5) return std::nullopt;
  AnimationTag tag;
  const auto first = boundedNumber(words[0], 0, kMaxFrames - 1);
  const auto last = boundedNumber(words[1], 0, kMaxFrames - 1);
  const auto repeat = boundedNumber(words[3], 0, kMaxTagRepeat);
  std::size_t direction = 0;
  while (direction < kDirectionNames.size() && kDirectionNames[direction] != words[2])
    ++direction;
  // A first frame past the last is not refused here; add refuses it when the tag is stored.
  if (!first || !last || !repeat || direction == kDirectionNames.size()) return std::nullopt;
  tag.first = *first;
  tag.last = *last;
  tag.direction = static_cast<PlayDirection>(direction);
  tag.repeat = *repeat;
  tag.name = std::string(words[4]);
  return tag;
}

// "X,Y" or "X0,Y0,X1,Y1": count numbers of 16 bits separated by commas.
template <std::size_t count>
std::optional<std::array<std::int16_t, count>> shortsOf(std::string_view text) {
  std::array<std::int16_t, count> values{};
  for (std::size_t i = 0; i < count; ++i) {
    // Every number but the last ends at a comma, and the last one takes the rest of the text: for
    // "3,-4" the first pass reads 3 and the second reads -4.
    const std::size_t comma = i + 1 < count ? text.find(',') : text.size();
    if (comma == std::string_view::npos) return std::nullopt;
    const auto value = boundedNumber(text.substr(0, comma), kShortLow, kShortHigh);
    if (!value) return std::nullopt;
    values[i] = static_cast<std::int16_t>(*value);
    // The min stops the last pass, whose comma is the text's size, from removing past the end.
    text.remove_prefix(std::min(comma + 1, text.size()));
  }
  return values;
}

// "frame = INDEX DURATION PIVOT HITBOX", a value left to the document written "-".
std::string frameLine(std::int32_t index, const FrameValues& values) {
  std::string line = std::to_string(index);
  // For frame 7 with a duration of 120 and only a pivot at 3,4, the line reads "7 120 3,4 -".
  line += ' ' + (values.durationMs ? std::to_string(*values.durationMs) : std::string(kNoValue));
  line += ' ';
  if (const auto& pivot = values.pivot) {
    line += std::to_string(pivot->x) + ',' + std::to_string(pivot->y);
  } else {
    line += kNoValue;
  }
  line += ' ';
  if (const auto& box = values.hitbox) {
    line += std::to_string(box->x0) + ',' + std::to_string(box->y0) + ',' +
            std::to_string(box->x1) + ',' + std::to_string(box->y1);
  } else {
    line += kNoValue;
  }
  return line;
}

std::optional<std::pair<std::int32_t, FrameValues>> frameOfLine(std::string_view value) {
  const std::vector<std::string_view> words = wordsOf(value);
  if (words.size() != 4) return std::nullopt;
  const auto index = boundedNumber(words[0], 0, kMaxFrames - 1);
  if (!index) return std::nullopt;
  FrameValues values;
  if (words[1] != kNoValue) {
    values.durationMs = boundedNumber(words[1], 1, kMaxFrameDurationMs);
    if (!values.durationMs) return std::nullopt;
  }
  if (words[2] != kNoValue) {
    const auto pivot = shortsOf<2>(words[2]);
    if (!pivot) return std::nullopt;
    values.pivot = FramePoint{(*pivot)[0], (*pivot)[1]};
  }
  if (words[3] != kNoValue) {
    const auto box = shortsOf<4>(words[3]);
    if (!box) return std::nullopt;
    values.hitbox = FrameBox{(*box)[0], (*box)[1], (*box)[2], (*box)[3]};
  }
  return std::pair{*index, values};
}

// Calls read with the key and value of every key line in the file's section name, and counts
// the lines it does not take as damaged.
template <typename Read>
void readSection(const std::vector<Entry>& entries, const char* name, std::int32_t& damaged,
                 Read read) {
  const auto section = KeyValueFile::group(entries, name);
  if (!section) return;
  for (const Entry& line : *section) {
    // Only key lines are passed on; other entries of the section are neither read nor counted as
    // damaged.
    if (line.kind == Entry::Kind::Key && !read(line.key, line.value)) ++damaged;
  }
}

}  // namespace

std::vector<Entry> animationSectionEntries(const Document& doc) {
  std::vector<Entry> entries;
  // The delay is written only when it differs from the start-up value, and the section header only
  // when a delay or a tag follows it.
  const bool ownDelay = doc.previewDelay != kStartUpPreviewDelay;
  if (ownDelay || !doc.tags.empty()) {
    entries.push_back({Entry::Kind::Group, kAnimationSectionName, {}});
    if (ownDelay) entries.push_back({Entry::Kind::Key, kDelay, std::to_string(doc.previewDelay)});
    for (const AnimationTag& tag : doc.tags.all())
      entries.push_back({Entry::Kind::Key, kTag, tagLine(tag)});
  }
  bool grouped = false;
  for (std::int32_t i = 0; doc.namesFrame(i); ++i) {
    const FrameValues& values = doc.frames[static_cast<std::size_t>(i)].values;
    if (values.empty()) continue;
    // The frame-value header is added once, just before the first frame that has values of its
    // own.
    if (!grouped) entries.push_back({Entry::Kind::Group, kFrameValueSectionName, {}});
    grouped = true;
    entries.push_back({Entry::Kind::Key, kFrame, frameLine(i, values)});
  }
  return entries;
}

SavedAnimations readAnimationSections(const std::vector<Entry>& entries) {
  SavedAnimations saved;
  bool delayRead = false;
  readSection(entries, kAnimationSectionName, saved.damaged,
              [&](std::string_view key, std::string_view value) {
                if (KeyValueFile::sameKey(key, kDelay)) {
                  const auto delay = boundedNumber(value, 0, kMaxSavedPreviewDelay);
                  // A second delay line counts as damaged, and the first value read stays.
                  if (!delay || delayRead) return false;
                  delayRead = true;
                  saved.previewDelay = static_cast<std::int16_t>(*delay);
                  return true;
                }
                const std::optional<AnimationTag> tag =
                    KeyValueFile::sameKey(key, kTag) ? tagOfLine(value) : std::nullopt;
                // Tags are checked only against kMaxFrames here, and restoreAnimations checks them
                // again against the document's frames. A name or a frame shared with an earlier
                // tag line makes this line damaged.
                return tag && saved.tags.add(*tag, kMaxFrames);
              });
  readSection(entries, kFrameValueSectionName, saved.damaged,
              [&](std::string_view key, std::string_view value) {
                const auto frame =
                    KeyValueFile::sameKey(key, kFrame) ? frameOfLine(value) : std::nullopt;
                // A second line for the same frame index is damaged, and the values of the first
                // one stay.
                return frame && saved.frameValues.insert(*frame).second;
              });
  return saved;
}

std::int32_t restoreAnimations(Document& doc, const SavedAnimations& saved) {
  std::int32_t lost = 0;
  doc.previewDelay = saved.previewDelay;
  doc.tags.clear();
  // Tags are added again against the document's frame count, so a tag reaching past its last frame
  // is refused and counted as lost.
  for (const AnimationTag& tag : saved.tags.all())
    lost += doc.tags.add(tag, doc.frameCount) ? 0 : 1;
  for (const auto& [index, values] : saved.frameValues) {
    if (doc.namesFrame(index)) {
      doc.frames[static_cast<std::size_t>(index)].values = values;
    } else {
      ++lost;
    }
  }
  return lost;
}

}  // namespace tessaly
