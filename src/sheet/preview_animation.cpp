#include "sheet/preview_animation.h"

#include <algorithm>
#include <limits>

namespace tessaly {

namespace {

std::int32_t startFrame(const AnimationTag& tag) {
  return tag.direction == PlayDirection::Reverse ? tag.last : tag.first;
}

// The way the tag goes from the current frame: +1 towards its last frame, -1 back.
std::int32_t way(const AnimationTag& tag, const PreviewPlay& play) {
  if (tag.direction == PlayDirection::Reverse) return -1;
  if (tag.direction == PlayDirection::PingPong && play.returning) return -1;
  return 1;
}

bool holds(const AnimationTag& tag, std::int32_t index) {
  return index >= tag.first && index <= tag.last;
}

bool finished(const AnimationTag& tag, const PreviewPlay& play) {
  return tag.repeat > 0 && play.runs >= tag.repeat;
}

// A run starts anew at the tag's start, which shows for its whole time.
void startRun(Document& doc, PreviewPlay& play, const AnimationTag& tag) {
  play.returning = false;
  play.runs = 0;
  doc.currentFrame = startFrame(tag);
  play.countdown = tagFrameMs(doc, doc.currentFrame) - 1;
}

// The frame after current at the end of a run: the tag's start again, or for a ping-pong the
// frame beside the end it turns at (the end itself when the tag has a single frame).
std::int32_t nextRunFrame(const AnimationTag& tag, PreviewPlay& play, std::int32_t current) {
  switch (tag.direction) {
    case PlayDirection::Forward:
      return tag.first;
    case PlayDirection::Reverse:
      return tag.last;
    case PlayDirection::PingPong:
      break;
  }
  const std::int32_t back = current - way(tag, play);
  play.returning = !play.returning;
  return holds(tag, back) ? back : current;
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

int tagFrameMs(const Document& doc, std::int32_t index) {
  if (!doc.namesFrame(index)) return previewFrameMs(doc);
  return doc.frames[static_cast<std::size_t>(index)].values.durationMs.value_or(
      previewFrameMs(doc));
}

const AnimationTag* playedTag(const Document& doc, const PreviewPlay& play) {
  return play.tag.empty() ? nullptr : doc.tags.find(play.tag);
}

PlayedFrames playedFrames(const Document& doc, const PreviewPlay& play) {
  if (const AnimationTag* tag = playedTag(doc, play)) return {tag->first, tag->last};
  return {std::max<std::int32_t>(doc.previewStart, 0),
          std::min<std::int32_t>(lastPreviewFrame(doc), doc.frameCount - 1)};
}

void playAnimation(Document& doc, PreviewPlay& play, const std::string& name) {
  play = PreviewPlay{};
  const AnimationTag* tag = doc.tags.find(name);
  if (name.empty() || tag == nullptr) return;
  play.tag = name;
  startRun(doc, play, *tag);
}

bool replayFinishedTag(Document& doc, PreviewPlay& play) {
  const AnimationTag* tag = playedTag(doc, play);
  if (tag == nullptr || !finished(*tag, play)) return false;
  startRun(doc, play, *tag);
  return true;
}

void setPlayedDelay(Document& doc, const PreviewPlay& play, std::int16_t delay) {
  doc.previewDelay = delay;
  const PlayedFrames played = playedFrames(doc, play);
  for (std::int32_t i = played.first; i <= played.last && doc.namesFrame(i); ++i)
    doc.frames[static_cast<std::size_t>(i)].values.durationMs.reset();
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
  if (finished(*tag, play)) return false;
  const std::int32_t before = doc.currentFrame;
  if (!holds(*tag, before)) {
    startRun(doc, play, *tag);
    return doc.currentFrame != before;
  }
  std::int32_t next = before + way(*tag, play);
  if (!holds(*tag, next)) {
    ++play.runs;
    if (finished(*tag, play)) return false;
    next = nextRunFrame(*tag, play, before);
  }
  doc.currentFrame = next;
  play.countdown = tagFrameMs(doc, next) - 1;
  return next != before;
}

}  // namespace tessaly
