// The pieces of text the data formats share: text in double quotes and numbers.
#pragma once

#include <string>

namespace tessaly {

// text in double quotes: a quote or backslash gets a backslash before it, and a control character
// the format's escape. controlEscape is a printf format taking the character's code: "\\u%04x"
// (the default) for JSON and Godot, "\\%x " for CSS.
std::string quotedText(const std::string& text, const char* controlEscape = "\\u%04x");

// The shortest decimal text that reads back as value ("0.5", "2", "1e-05").
std::string numberText(double value);

}  // namespace tessaly
