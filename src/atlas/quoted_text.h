// Text in double quotes for the data formats: a quote or backslash gets a backslash before it,
// and a control character the format's escape.
#pragma once

#include <string>

namespace tessaly {

// controlEscape is a printf format taking the character's code: "\\u%04x" for JSON and Godot,
// "\\%x " for CSS.
std::string quotedText(const std::string& text, const char* controlEscape);

}  // namespace tessaly
