// Atlas data as CSS: one class per frame, named after the frame without its extension, showing
// the frame's part of the page image at the frame's size.
#include <cctype>
#include <cstdio>

#include "atlas/atlas_format.h"
#include "atlas/data_text.h"
#include "atlas/name_check.h"
#include "files/text_encoding.h"

namespace tessaly {

namespace {

bool plainIdentifierChar(unsigned char c) {
  return std::isalnum(c) || c == '_' || c == '-' || c >= 0x80;
}

// The class name of a frame, serialised as CSS identifiers are (CSS Syntax): characters an
// identifier cannot hold, a leading digit (or a digit after a leading hyphen) and a lone hyphen
// as hexadecimal escapes; the name as UTF-8. Empty for a frame whose name is its extension.
std::string className(const AtlasFrame& frame) {
  const std::string text = asUtf8(baseName(frame));
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const bool leadingDigit = std::isdigit(c) && (i == 0 || (i == 1 && text[0] == '-'));
    const bool loneHyphen = c == '-' && text.size() == 1;
    if (plainIdentifierChar(c) && !leadingDigit && !loneHyphen) {
      out += static_cast<char>(c);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\%x ", static_cast<unsigned>(c));
      out += escape;
    }
  }
  return out;
}

// The page image's path as a URL path, which url() takes: the file name's own bytes, every byte
// but letters, digits, "-", ".", "_", "~" and "/" percent-encoded, so a backslash, "%", "?", "#"
// or a blank stays part of the name, and a name that is not UTF-8 still names the file on disk.
std::string urlPath(const std::string& path) {
  std::string out;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      out += c;
    } else {
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", static_cast<unsigned>(byte));
      out += escape;
    }
  }
  return out;
}

std::string pixels(int value) {
  return value == 0 ? "0" : std::to_string(value) + "px";
}

}  // namespace

std::string cssNamesRefusal(const Atlas& atlas) {
  NameCheck check;
  for (const AtlasPage& page : atlas.pages) {
    for (const AtlasFrame& frame : page.frames) {
      const std::string name = className(frame);
      if (name.empty()) {
        check.unwritable(frame.name);
      } else {
        check.written(frame.name, "." + name);
      }
    }
  }
  return check.refusal("CSS", "a class needs a name");
}

std::string cssAtlasText(const Atlas& atlas) {
  std::string out;
  for (const AtlasPage& page : atlas.pages) {
    for (const AtlasFrame& f : page.frames) {
      out += "." + className(f) + " { width: " + pixels(f.frame.w) +
             "; height: " + pixels(f.frame.h) + "; background: url(\"" + urlPath(page.image) +
             "\") no-repeat " + pixels(-f.frame.x) + " " + pixels(-f.frame.y) + "; }\n";
    }
  }
  return out;
}

}  // namespace tessaly
