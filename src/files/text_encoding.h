// Telling UTF-8 from other 8-bit text, and turning any bytes into UTF-8: file names and old
// documents may hold ISO-8859-1 (Latin-1) text.
#pragma once

#include <string>
#include <string_view>

namespace tessaly {

// True when bytes are well-formed UTF-8: no overlong forms, surrogates or values past U+10FFFF.
bool isUtf8(std::string_view bytes);

// True when bytes are well-formed UTF-8 holding at least one character of two or more bytes:
// text in another 8-bit encoding almost never reads so, while plain ASCII reads the same either
// way.
bool isMultiByteUtf8(std::string_view bytes);

// Appends the code point c (at most U+10FFFF) to out as UTF-8.
void appendUtf8(std::string& out, char32_t c);

// Every byte one character: 80..FF become U+0080..U+00FF, two bytes each in UTF-8.
std::string latin1ToUtf8(std::string_view bytes);

// bytes as UTF-8 text: unchanged when they are well-formed UTF-8, else read as ISO-8859-1, so
// every byte is a character and a Latin-1 name reads as it was meant.
std::string asUtf8(std::string_view bytes);

// name in double quotes as a message shows it: a quote, a backslash, a control character and
// every byte of a name that is not UTF-8 escaped (\", \\, \xNN), so it shows on one line as it is.
std::string visibleName(const std::string& name);

}  // namespace tessaly
