#include "atlas/data_text.h"

#include <charconv>
#include <cstdio>

#include "files/text_encoding.h"

namespace tessaly {

std::string quotedText(const std::string& text) {
  std::string out = "\"";
  for (const char c : asUtf8(text)) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[16];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      out += escape;
    } else {
      out += c;
    }
  }
  return out + '"';
}

std::string baseName(const AtlasFrame& frame) {
  const std::string& name = frame.name;
  if (frame.extension.empty() || !name.ends_with(frame.extension)) return name;
  return name.substr(0, name.size() - frame.extension.size());
}

std::string numberText(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

}  // namespace tessaly
