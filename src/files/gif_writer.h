// Animated GIF encoding through giflib: one image per frame, each with its own colour table.
#pragma once

#include <optional>

#include "files/animation_pictures.h"

namespace tessaly {

// A GIF frame's delay in hundredths of a second: durationMs rounded to the nearest ten
// milliseconds, halves up (25 ms is 3), and at least 2, since browsers show a shorter delay as
// 100 ms.
int gifDelayCentiseconds(int durationMs);

// The NETSCAPE2.0 loop count that plays an animation repeat times: 0 (for ever) for 0, repeat - 1
// replays after the first play; none at all (the GIF plays once) for 1.
std::optional<int> gifLoopCount(int repeat);

// Encodes the frames as a GIF89a. A pixel of alpha below 128 is transparent, the others opaque in
// their colour. A frame of at most 255 distinct opaque colours keeps them exactly; one of more is
// reduced to 255 by median cut. Every frame is disposed to the background, so its transparent
// pixels never show the frame before.
EncodedAnimation encodeGif(const AnimationPictures& animation);

}  // namespace tessaly
