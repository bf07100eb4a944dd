// Animated WebP encoding through libwebp's animation encoder, lossless.
#pragma once

#include "files/animation_pictures.h"

namespace tessaly {

// WebP holds pictures of at most this many pixels a side.
inline constexpr int kLargestWebpSide = 16383;

// Encodes the frames as a lossless animated WebP whose decoded frames are the pixels given,
// transparent ones' colours included; loop count repeat (0: for ever); each frame's time stamp is
// the sum of the durations before it. Frames too large for WebP are refused by their size.
EncodedAnimation encodeWebpAnimation(const AnimationPictures& animation);

}  // namespace tessaly
