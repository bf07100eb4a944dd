// The pieces of text the data formats share: names as UTF-8, text in double quotes, numbers.
#pragma once

#include <string>

#include "atlas/atlas.h"

namespace tessaly {

// text in double quotes, as UTF-8 (text that is not UTF-8 is read as ISO-8859-1): a quote or
// backslash gets a backslash before it, and a control character the format's escape.
// controlEscape is a printf format taking the character's code: "\\u%04x" (the default) for JSON
// and Godot, "\\%x " for CSS.
std::string quotedText(const std::string& text, const char* controlEscape = "\\u%04x");

// The frame's name without the extension it ends in: "frame_0003" for "frame_0003.png"; the name
// itself for a frame named after its file, whatever that ends in.
std::string baseName(const AtlasFrame& frame);

// The shortest decimal text that reads back as value ("0.5", "2", "1e-05").
std::string numberText(double value);

}  // namespace tessaly
