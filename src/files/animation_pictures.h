// An animation as an animated picture file holds it: pictures of one size in the order they
// play, each with how long it shows, the whole played a number of times.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "raster/raster.h"

namespace tessaly {

struct AnimationPicture {
  SharedImage image;  // 32-bit RGBA; a picture shown at several places is shared
  int durationMs = 0;
};

struct AnimationPictures {
  std::vector<AnimationPicture> frames;
  int repeat = 0;  // times the whole plays; 0 loops for ever
};

// The bytes of an encoded animation, or (no bytes) why it could not be encoded.
struct EncodedAnimation {
  std::vector<std::uint8_t> bytes;
  std::string error;
};

}  // namespace tessaly
