// The preview's animation: which frames it plays (the loop range, or one tag), how long it shows
// each of them, and the tick that steps through them.
#pragma once

#include <cstdint>
#include <string>

#include "model/document.h"

namespace tessaly {

// The last frame of the preview range (the range is 16-bit; see the definition).
int lastPreviewFrame(const Document& doc);

// How long the preview shows a frame: it moves on every previewDelay + 1 idle ticks of 1 ms.
int previewFrameMs(const Document& doc);

// How long a frame with the values own shows: its own duration, else previewFrameMs.
int frameDurationMs(const Document& doc, const FrameValues& own);
// How long a tag shows frame index: frameDurationMs of its values.
int tagFrameMs(const Document& doc, std::int32_t index);

// What the preview plays, and how far a tag has got. Not part of the document: the history
// neither keeps nor puts it back.
struct PreviewPlay {
  std::string tag;             // the tag played, by name; empty (or gone) plays the loop range
  std::int32_t countdown = 0;  // ticks left on the tag's current frame
  std::int32_t place = 0;      // where the current frame is in the tag's cycle (cycleFrame)
  std::int32_t cycles = 0;     // cycles played through, against the tag's repeat count
};

// The frames played, both included; first > last when none is.
struct PlayedFrames {
  std::int32_t first = 0;
  std::int32_t last = -1;
};

// The tag play plays, or null when it plays the loop range.
const AnimationTag* playedTag(const Document& doc, const PreviewPlay& play);

// The loop range's frames (within the frames there are), or the tag's.
PlayedFrames playedFrames(const Document& doc, const PreviewPlay& play);

// The preview plays tag name from now on (the loop range for an empty name or one no tag has).
// A tag starts its first cycle at its first frame (its last when it plays in reverse): that
// becomes the current frame. The loop range leaves the current frame and the countdown as they are.
void playAnimation(Document& doc, PreviewPlay& play, const std::string& name);

// Playing starts again: a tag whose runs are all played starts anew (true, the current frame
// changed).
bool replayFinishedTag(Document& doc, PreviewPlay& play);

// The preview delay becomes delay, and every played frame loses its own duration, so each of
// them lasts delay + 1 ms; frames played by no one keep theirs.
void setPlayedDelay(Document& doc, const PreviewPlay& play, std::int16_t delay);

// The frames shown just before and just after the current one while play plays, going round its
// cycle; -1 where there is none (the current frame is not played, or is the only one).
struct OnionFrames {
  std::int32_t before = -1;
  std::int32_t after = -1;
};
OnionFrames onionFrames(const Document& doc, const PreviewPlay& play);

// One animation tick of the loop range: counts down, or steps to the next frame of the range
// (true when the current frame changed). Does nothing without frames.
bool stepAnimation(Document& doc);

// One animation tick of what play plays. A tag shows each frame for tagFrameMs ticks, cycle
// after cycle in the order cycleFrame gives (as the atlas data writes it), entering at its start
// from a current frame outside it; with a repeat count N it holds the last frame of its Nth
// cycle. True when the current frame changed.
bool stepPreview(Document& doc, PreviewPlay& play);

}  // namespace tessaly
