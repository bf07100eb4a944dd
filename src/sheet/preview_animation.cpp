/*
 * Decides what the preview plays and for how long, and advances it one 1 ms tick at a time. When
 * the PreviewPlay names no tag, or one that is gone, the document's loop range plays, counted by
 * the document's own previewCountdown and previewDelay. A tag is counted by the play's countdown,
 * place and cycles. playAnimation sets these up through startCycles before stepPreview advances
 * them.
 */
#include "sheet/preview_animation.h"

#include <algorithm>
#include <limits>

namespace tessaly {

namespace {

bool holds(const AnimationTag& tag, std::int32_t index) {
  return index >= tag.first && index <= tag.last;
}

bool finished(const AnimationTag& tag, const PreviewPlay& play) {
  return tag.repeat > 0 && play.cycles >= tag.repeat;
}

// Shows the frame at place of the tag's cycle for its whole time.
void showPlace(Document& doc, PreviewPlay& play, const AnimationTag& tag, std::int32_t place) {
  play.place = place;
  doc.currentFrame = cycleFrame(tag, place);
  // The countdown is one less than the duration because stepPreview also spends the tick that
  // reaches 0. A 3 ms frame counts 2, then 1, then steps on the third tick.
  play.countdown = tagFrameMs(doc, doc.currentFrame) - 1;
}

// The tag starts its first cycle anew.
void startCycles(Document& doc, PreviewPlay& play, const AnimationTag& tag) {
  play.cycles = 0;
  showPlace(doc, play, tag, 0);
}

// The place of the current frame in the cycle: where play is when it shows it, else its first
// place (the current frame was moved by hand).
std::int32_t placeOfCurrent(const Document& doc, const PreviewPlay& play, const AnimationTag& tag) {
  // Trying the stored place first keeps the position when the current frame occurs at more than
  // one place of the cycle; the search below would always find the first of them.
  if (play.place < cycleLength(tag) && cycleFrame(tag, play.place) == doc.currentFrame)
    return play.place;
  for (std::int32_t place = 0; place < cycleLength(tag); ++place) {
    if (cycleFrame(tag, place) == doc.currentFrame) return place;
  }
  return 0;
}

}  // namespace

// The range is 16-bit: in a document of more frames whose range was set to end at its last
// frame, the end holds that index cut to 16 bits.
int lastPreviewFrame(const Document& doc) {
  const int last = doc.frameCount - 1;
  if (last > std::numeric_limits<std::int16_t>::max() &&
      doc.previewEnd == static_cast<std::int16_t>(last)) {
    return last;
  }
  return doc.previewEnd;
}

int previewFrameMs(const Document& doc) {
  return std::max(0, int{doc.previewDelay}) + 1;
}

int frameDurationMs(const Document& doc, const FrameValues& own) {
  return own.durationMs.value_or(previewFrameMs(doc));
}

int tagFrameMs(const Document& doc, std::int32_t index) {
  if (!doc.namesFrame(index)) return previewFrameMs(doc);
  return frameDurationMs(doc, doc.frames[static_cast<std::size_t>(index)].values);
}

const AnimationTag* playedTag(const Document& doc, const PreviewPlay& play) {
  return play.tag.empty() ? nullptr : doc.tags.find(play.tag);
}

PlayedFrames playedFrames(const Document& doc, const PreviewPlay& play) {
  if (const AnimationTag* tag = playedTag(doc, play)) return {tag->first, tag->last};
  // Clamping to the existing frames leaves first > last when there are none: 0 frames give a last
  // of -1.
  return {std::max<std::int32_t>(doc.previewStart, 0),
          std::min<std::int32_t>(lastPreviewFrame(doc), doc.frameCount - 1)};
}

void playAnimation(Document& doc, PreviewPlay& play, const std::string& name) {
  // The play is reset before the lookup, so an empty or unknown name also clears any tag's
  // countdown, place and cycles.
  play = PreviewPlay{};
  const AnimationTag* tag = doc.tags.find(name);
  if (name.empty() || tag == nullptr) return;
  play.tag = name;
  startCycles(doc, play, *tag);
}

bool replayFinishedTag(Document& doc, PreviewPlay& play) {
  const AnimationTag* tag = playedTag(doc, play);
  if (tag == nullptr || !finished(*tag, play)) return false;
  startCycles(doc, play, *tag);
  return true;
}

void setPlayedDelay(Document& doc, const PreviewPlay& play, std::int16_t delay) {
  doc.previewDelay = delay;
  const PlayedFrames played = playedFrames(doc, play);
  // The loop ends at the first index that names no frame, so a range reaching past the frames
  // clears only those that exist.
  for (std::int32_t i = played.first; i <= played.last && doc.namesFrame(i); ++i)
    doc.frames[static_cast<std::size_t>(i)].values.durationMs.reset();
}

OnionFrames onionFrames(const Document& doc, const PreviewPlay& play) {
  const std::int32_t current = doc.currentFrame;
  const PlayedFrames played = playedFrames(doc, play);
  if (!doc.namesFrame(current) || current < played.first || current > played.last) return {};
  OnionFrames onion;
  if (const AnimationTag* tag = playedTag(doc, play)) {
    const std::int32_t length = cycleLength(*tag);
    const std::int32_t place = placeOfCurrent(doc, play, *tag);
    // Adding length - 1 rather than subtracting 1 keeps the remainder non-negative: at place 0 of
    // a 4-place cycle, the frame before is at place 3.
    onion.before = cycleFrame(*tag, (place + length - 1) % length);
    onion.after = cycleFrame(*tag, (place + 1) % length);
  } else {
    onion.before = current > played.first ? current - 1 : played.last;
    onion.after = current < played.last ? current + 1 : played.first;
  }
  if (onion.before == current) onion.before = -1;
  if (onion.after == current) onion.after = -1;
  return onion;
}

bool stepAnimation(Document& doc) {
  if (doc.frameCount <= 0) return false;
  if (doc.previewCountdown > 0) {
    --doc.previewCountdown;
    return false;
  }
  doc.previewCountdown = doc.previewDelay;
  doc.currentFrame = doc.currentFrame < doc.previewEnd ? doc.currentFrame + 1 : doc.previewStart;
  return true;
}

bool stepPreview(Document& doc, PreviewPlay& play) {
  const AnimationTag* tag = playedTag(doc, play);
  if (tag == nullptr) return stepAnimation(doc);
  if (doc.frameCount <= 0) return false;
  if (play.countdown > 0) {
    --play.countdown;
    return false;
  }
  // A finished tag keeps its countdown at 0, so every later tick stops here and the last shown
  // frame stays.
  if (finished(*tag, play)) return false;
  const std::int32_t before = doc.currentFrame;
  if (!holds(*tag, before)) {
    startCycles(doc, play, *tag);
    return doc.currentFrame != before;
  }
  std::int32_t next = placeOfCurrent(doc, play, *tag) + 1;
  if (next == cycleLength(*tag)) {
    ++play.cycles;
    // Reaching the cycle's end counts it. Once repeat cycles are done nothing new is shown, so the
    // last place of the final cycle stays current.
    if (finished(*tag, play)) return false;
    next = 0;
  }
  showPlace(doc, play, *tag, next);
  return doc.currentFrame != before;
}

}  // namespace tessaly
