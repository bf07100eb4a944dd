// The pieces of text the data formats share: names as UTF-8, text in double quotes, numbers.
#pragma once

#include <string>

#include "atlas/atlas.h"

namespace tessaly {

// text in double quotes as JSON and Godot write strings, as UTF-8 (text that is not UTF-8 is read
// as ISO-8859-1): a quote or backslash gets a backslash before it, a control character becomes
// the escape of its four-digit code ("u001f" after a backslash).
std::string quotedText(const std::string& text);

// The frame's name without the extension it ends in: "frame_0003" for "frame_0003.png"; the name
// itself for a frame named after its file, whatever that ends in.
std::string baseName(const AtlasFrame& frame);

// The shortest decimal text that reads back as value ("0.5", "2", "1e-05").
std::string numberText(double value);

}  // namespace tessaly
