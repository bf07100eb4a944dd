// The animation the preview plays, as the pictures of an animated file: each frame played is its
// cell of the exported sheet, scaled as pixel art, shown for its duration.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/animation_pictures.h"
#include "model/document.h"
#include "sheet/preview_animation.h"

namespace tessaly {

// The largest whole-number scale of an exported animation.
inline constexpr int kLargestAnimationScale = 8;

// The frames an animation plays, in order, and how many times: one cycle of the tag play plays
// (a ping-pong there and back), as often as the tag repeats; or the preview range forward,
// for ever.
struct PlayedSequence {
  std::vector<std::int32_t> frames;
  int repeat = 0;
};
PlayedSequence playedSequence(const Document& doc, const PreviewPlay& play);

struct ComposedAnimation {
  AnimationPictures pictures;  // no frames when error says why
  std::string error;
  bool pastPixelLimit = false;  // the error is the run's pixel limit (decodedPixelLimit)
};

// The pictures of what play plays, each frame's cell (frameW x frameH at its place on the sheet)
// cut from the sheet composed as the export composes it, every pixel a scale x scale block, with
// the frame's duration (frameDurationMs). Refused before any work, with the reason: no frame to
// play, an empty sheet or cell, a scaled frame past kMaxImageSide a side, or the sheet or the
// scaled frames past the pixel limit.
ComposedAnimation composeAnimation(const Document& doc, const PreviewPlay& play, int scale);

}  // namespace tessaly
