// Names as YAML scalars, as Unity's .meta files hold them.
#pragma once

#include <string>

namespace tessaly {

// text (read as UTF-8, text that is not UTF-8 as ISO-8859-1) as a YAML scalar that reads back as
// that string: plain when it starts with a letter or "_" and holds only letters, digits, "_",
// "-", "." and inner spaces (letters beyond ASCII included) and is none of the words YAML 1.1
// reads as a boolean or null ("yes", "off", "null", ...); else in double quotes, with a
// backslash before '"' and "\", and the characters YAML cannot show as they are (control
// characters, U+007F to U+009F, U+2028, U+2029, U+FEFF, U+FFFE, U+FFFF) as "\xNN" or "\uNNNN".
std::string yamlScalar(const std::string& text);

}  // namespace tessaly
