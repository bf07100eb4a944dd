// Atlas data as CSS: one class per frame, named after the frame without ".png", showing the
// frame's part of the page image at the frame's size.
#include <cctype>
#include <cstdio>

#include "atlas/atlas_format.h"
#include "atlas/data_text.h"

namespace tessaly {

namespace {

bool plainIdentifierChar(unsigned char c) {
  return std::isalnum(c) || c == '_' || c == '-' || c >= 0x80;
}

// A CSS class name for text: characters an identifier cannot hold, and a leading digit (or a
// digit after a leading hyphen), as hexadecimal escapes.
std::string cssIdentifier(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const bool leadingDigit = std::isdigit(c) && (i == 0 || (i == 1 && text[0] == '-'));
    if (plainIdentifierChar(c) && !leadingDigit) {
      out += static_cast<char>(c);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\%x ", static_cast<unsigned>(c));
      out += escape;
    }
  }
  return out.empty() ? "_" : out;
}

std::string pixels(int value) {
  return value == 0 ? "0" : std::to_string(value) + "px";
}

}  // namespace

std::string cssAtlasText(const Atlas& atlas) {
  std::string out;
  for (const AtlasPage& page : atlas.pages) {
    for (const AtlasFrame& f : page.frames) {
      std::string name = f.name;
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) {
        name.resize(name.size() - 4);
      }
      out += "." + cssIdentifier(name) + " { width: " + pixels(f.frame.w) +
             "; height: " + pixels(f.frame.h) + "; background: url(" +
             quotedText(page.image, "\\%x ") + ") no-repeat " + pixels(-f.frame.x) + " " +
             pixels(-f.frame.y) + "; }\n";
    }
  }
  return out;
}

}  // namespace tessaly
