/*
 * Edits the document's tags and frame durations from window commands, asking for values with text
 * requesters and reporting refusals in message boxes. The tag list decides acceptance through add
 * and replace. refusalText only rebuilds a reason afterwards, checking the name's validity, then a
 * name clash, then overlap. Rename, direction and repeat each copy the found tag, change one field
 * and go through replaceTag, which also keeps the playing tag's name in step. A duration applies
 * to every chosen frame when the frame given is among them.
 */
#include "app/commands/tag_edits.h"

#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "app/commands/views.h"
#include "app/program.h"
#include "sheet/frame_edits.h"
#include "sheet/preview_animation.h"

namespace tessaly {

namespace {

const char* const kBadNameText =
    "A tag name has 1 to 255 bytes, no control character and no blank at either end.";

std::string quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// From the first frame acted on to the last (which the caller checked there is).
AnimationTag chosenSpan(const Document& doc) {
  const std::vector<std::int32_t> chosen = framesActedOn(doc);
  AnimationTag span;
  // Only the two ends are kept, so the tag covers any unchosen frames between the first chosen
  // frame and the last.
  span.first = chosen.front();
  span.last = chosen.back();
  return span;
}

// Why tag cannot join the tags of doc other than the one named kept: its name, or the first tag
// its frames overlap.
std::string refusalText(const Document& doc, const AnimationTag& tag, const std::string& kept) {
  // kept is the tag's own name before the change, so neither keeping that name nor overlapping its
  // old frames counts against it; a new tag passes an empty kept.
  if (!validTagName(tag.name)) return kBadNameText;
  if (tag.name != kept && doc.tags.find(tag.name) != nullptr)
    return "A tag named " + quoted(tag.name) + " already exists.";
  for (const AnimationTag& other : doc.tags.all()) {
    // Two closed ranges overlap when each starts no later than the other ends: 3..5 and 5..8 share
    // frame 5.
    if (other.name != kept && other.first <= tag.last && tag.first <= other.last) {
      return "The frames " + std::to_string(tag.first) + " to " + std::to_string(tag.last) +
             " overlap the tag " + quoted(other.name) + "; tags never share frames.";
    }
  }
  // This is the reason given when none of the checks above explains the refusal.
  return "The tag cannot be made.";
}

// A name no tag has yet: "tag 1", "tag 2", ...
std::string freeTagName(const Document& doc) {
  // Numbers are tried upward until one is free: with "tag 1" and "tag 2" taken, it gives "tag 3".
  for (int n = 1;; ++n) {
    const std::string name = "tag " + std::to_string(n);
    if (doc.tags.find(name) == nullptr) return name;
  }
}

// Puts changed in place of the tag named name, or tells why it cannot be.
void replaceTag(Program& program, const std::string& name, const AnimationTag& changed) {
  Document& doc = program.doc;
  if (!doc.tags.replace(name, changed, doc.frameCount)) {
    program.ui.messageBox("Error", refusalText(doc, changed, name));
    return;
  }
  // When the preview is playing the renamed tag, it follows the new name so playback keeps that
  // tag.
  if (program.shell.play.tag == name) program.shell.play.tag = changed.name;
}

// A whole number from 0 to most typed by the user, or nothing.
std::optional<std::int32_t> typedNumber(const std::string& text, std::int32_t most) {
  // Digits only and at most 9 of them, so the value fits in int32 (at most 999,999,999); signs,
  // blanks and empty text are refused.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  std::int32_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  if (value > most) return std::nullopt;
  return value;
}

}  // namespace

void newTagFromSelection(Program& program) {
  Document& doc = program.doc;
  // With no current frame there is no span to tag.
  if (!doc.namesFrame(doc.currentFrame)) {
    program.ui.messageBox("Info", "Open an image first");
    return;
  }
  AnimationTag tag = chosenSpan(doc);
  const auto name = program.ui.textRequester("New Tag", "Name of the tag:", freeTagName(doc));
  // A cancelled name request adds nothing.
  if (!name) return;
  tag.name = *name;
  if (!doc.tags.add(tag, doc.frameCount)) {
    program.ui.messageBox("Error", refusalText(doc, tag, ""));
    return;
  }
  drawSheetView(program, Layout::Keep);
}

void renameTag(Program& program, const std::string& name) {
  const AnimationTag* tag = program.doc.tags.find(name);
  if (tag == nullptr) return;
  AnimationTag renamed = *tag;
  const auto given = program.ui.textRequester("Rename Tag", "New name of the tag:", name);
  // A cancel or an unchanged name skips replaceTag and its checks.
  if (!given || *given == name) return;
  renamed.name = *given;
  replaceTag(program, name, renamed);
}

void setTagDirection(Program& program, const std::string& name, PlayDirection direction) {
  const AnimationTag* tag = program.doc.tags.find(name);
  if (tag == nullptr) return;
  AnimationTag turned = *tag;
  turned.direction = direction;
  replaceTag(program, name, turned);
}

void setTagRepeat(Program& program, const std::string& name) {
  const AnimationTag* tag = program.doc.tags.find(name);
  if (tag == nullptr) return;
  AnimationTag repeated = *tag;
  const auto given = program.ui.textRequester(
      "Tag Repeat", "Times the tag plays (0 loops for ever):", std::to_string(tag->repeat));
  if (!given) return;
  const auto times = typedNumber(*given, kMaxTagRepeat);
  // Non-digits, more than 9 digits, or a value above kMaxTagRepeat all come back empty here.
  if (!times) {
    program.ui.messageBox("Error", "A tag plays 0 to " + std::to_string(kMaxTagRepeat) +
                                       " times (0 loops for ever).");
    return;
  }
  repeated.repeat = *times;
  replaceTag(program, name, repeated);
}

void deleteTag(Program& program, const std::string& name) {
  program.doc.tags.remove(name);
}

void editFrameDurations(Program& program, std::int32_t frame) {
  Document& doc = program.doc;
  if (!doc.namesFrame(frame)) return;
  // A frame outside the chosen set is edited alone, even when other frames are chosen.
  const std::vector<std::int32_t> frames =
      isActedOn(doc, frame) ? framesActedOn(doc) : std::vector<std::int32_t>{frame};
  // The answer is prefilled with the frame's current duration from tagFrameMs.
  const auto given = program.ui.textRequester("Frame Duration",
                                              "Milliseconds the frame shows (1 to " +
                                                  std::to_string(kMaxFrameDurationMs) +
                                                  "; empty follows the preview delay):",
                                              std::to_string(tagFrameMs(doc, frame)));
  if (!given) return;
  std::optional<std::int32_t> durationMs;
  if (!given->empty()) {
    durationMs = typedNumber(*given, kMaxFrameDurationMs);
    // typedNumber accepts 0, so 0 is refused here to keep durations at 1 ms or more.
    if (!durationMs || *durationMs < 1) {
      program.ui.messageBox(
          "Error", "A frame shows 1 to " + std::to_string(kMaxFrameDurationMs) + " milliseconds.");
      return;
    }
  }
  // An empty optional reaches setFrameDurations when the answer was blank.
  setFrameDurations(doc, frames, durationMs);
}

}  // namespace tessaly
