// Animated picture files: which format a file name asks for, encoding in it, and saving.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "files/animation_pictures.h"

namespace tessaly {

enum class AnimationFormat { Gif, Webp };

// The format the file name's extension asks for, .gif or .webp in any case; none for another.
std::optional<AnimationFormat> animationFormatOf(std::string_view path);

EncodedAnimation encodeAnimation(const AnimationPictures& animation, AnimationFormat format);

// Saves bytes at path in place of the earlier file, all or nothing, once commands writing into
// the same folder are done. False when it fails, with the system's reason in failure (which may
// be empty).
bool saveAnimationFile(const std::vector<std::uint8_t>& bytes, const std::string& path,
                       std::string& failure);

}  // namespace tessaly
