#include "atlas/yaml_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <string_view>
#include <vector>

#include "files/text_encoding.h"

namespace tessaly {

namespace {

// The code points of well-formed UTF-8.
std::vector<char32_t> codePoints(std::string_view utf8) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k)
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out.push_back(c);
    i += length;
  }
  return out;
}

// A character YAML shows as it is: not a control character, not DEL or a C1 control, not a line
// or paragraph separator, a byte order mark or a non-character.
bool printable(char32_t c) {
  return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && c != 0x2028 && c != 0x2029 &&
         c != 0xFEFF && c != 0xFFFE && c != 0xFFFF;
}

bool plainStart(char32_t c) {
  return (c < 0x80 && (std::isalpha(static_cast<int>(c)) || c == '_')) ||
         (c >= 0x80 && printable(c));
}

bool plainInner(char32_t c) {
  return plainStart(c) ||
         (c < 0x80 && (std::isdigit(static_cast<int>(c)) || c == '-' || c == '.' || c == ' '));
}

// The words YAML 1.1 resolves to a boolean or null, in any case.
bool reservedWord(std::string_view text) {
  static constexpr std::array<std::string_view, 9> kWords = {"y",  "n",     "yes",  "no", "true",
                                                             "on", "false", "null", "off"};
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::find(kWords.begin(), kWords.end(), lower) != kWords.end();
}

bool plain(const std::vector<char32_t>& text, std::string_view utf8) {
  return !text.empty() && plainStart(text.front()) && text.back() != ' ' &&
         std::all_of(text.begin(), text.end(), plainInner) && !reservedWord(utf8);
}

}  // namespace

std::string yamlScalar(const std::string& text) {
  const std::string utf8 = asUtf8(text);
  const std::vector<char32_t> characters = codePoints(utf8);
  if (plain(characters, utf8)) return utf8;
  std::string out = "\"";
  for (const char32_t c : characters) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (printable(c)) {
      appendUtf8(out, c);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, c < 0x100 ? "\\x%02X" : "\\u%04X",
                    static_cast<unsigned>(c));
      out += escape;
    }
  }
  return out + '"';
}

}  // namespace tessaly
