// Atlas data as CSS: one class per frame, named after the frame without its extension, showing
// the frame's part of the page image at the frame's size; and one class per animation, named
// after it, playing keyframes that show each frame as its class does for the frame's time.
#include <cctype>
#include <cstdio>
#include <map>

#include "atlas/atlas_format.h"
#include "atlas/data_text.h"
#include "atlas/name_check.h"
#include "files/text_encoding.h"

namespace tessaly {

namespace {

bool plainIdentifierChar(unsigned char c) {
  return std::isalnum(c) || c == '_' || c == '-' || c >= 0x80;
}

// text (UTF-8) serialised as a CSS identifier (CSS Syntax): characters an identifier cannot
// hold, a leading digit (or a digit after a leading hyphen) and a lone hyphen as hexadecimal
// escapes. Empty for empty text.
std::string identifier(const std::string& text) {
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

// name as a class an element can carry: an HTML class attribute splits at blanks, so each blank
// (space, tab, line break) becomes "-" ("walk left" is .walk-left).
std::string classIdentifier(std::string name) {
  for (char& c : name) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r') c = '-';
  }
  return identifier(name);
}

// The class name of a frame: its name without extension as UTF-8; empty for a frame whose name
// is its extension.
std::string className(const AtlasFrame& frame) {
  return classIdentifier(asUtf8(baseName(frame)));
}

std::string className(const AtlasAnimation& animation) {
  return classIdentifier(asUtf8(animation.name));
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

std::string sizeDeclarations(const AtlasFrame& f) {
  return "width: " + pixels(f.frame.w) + "; height: " + pixels(f.frame.h) + "; ";
}

std::string position(const AtlasFrame& f) {
  return pixels(-f.frame.x) + " " + pixels(-f.frame.y);
}

// What a frame's class shows: the frame's part of its page at the frame's size.
std::string frameDeclarations(const AtlasFrame& f, const std::string& image) {
  return sizeDeclarations(f) + "background: url(\"" + urlPath(image) + "\") no-repeat " +
         position(f) + "; ";
}

// The keyframes and class of an animation that shows played, one cycle, from the page image:
// each frame from its start to the next one's (a step at the end of each), the last one to the
// end of the cycle, and the last one again after the last play. The keyframes' name takes a
// prefix, so no animation name can be read as one of the shorthand's keywords ("reverse",
// "infinite", ...) or as "none".
std::string animationRules(const AtlasAnimation& animation,
                           const std::vector<const AtlasFrame*>& played, const std::string& image) {
  long long totalMs = 0;
  for (const AtlasFrame* f : played)
    totalMs += f->durationMs;
  const std::string name = className(animation);
  std::string out = "@keyframes play-" + name + " {\n";
  long long startMs = 0;
  const auto keyframe = [&](const std::string& at, const AtlasFrame& f) {
    out +=
        "  " + at + " { " + sizeDeclarations(f) + "background-position: " + position(f) + "; }\n";
  };
  for (const AtlasFrame* f : played) {
    keyframe(numberText(totalMs > 0 ? 100.0 * double(startMs) / double(totalMs) : 0) + "%", *f);
    startMs += f->durationMs;
  }
  keyframe("100%", *played.back());
  const std::string plays =
      animation.repeat == 0 ? "infinite" : std::to_string(animation.repeat) + " forwards";
  return out + "}\n." + name + " { " + frameDeclarations(*played.front(), image) +
         "animation: play-" + name + " " + std::to_string(totalMs) + "ms step-end " + plays +
         "; }\n";
}

}  // namespace

std::string cssNamesRefusal(const Atlas& atlas) {
  NameCheck check;
  const auto add = [&](const std::string& name, const std::string& written) {
    if (written.empty()) {
      check.unwritable(name);
    } else {
      check.written(name, "." + written);
    }
  };
  for (const AtlasPage& page : atlas.pages) {
    for (const AtlasFrame& frame : page.frames)
      add(frame.name, className(frame));
  }
  for (const AtlasAnimation& animation : atlas.animations)
    add(animation.name, className(animation));
  return check.refusal("CSS", "a class needs a name");
}

std::string cssAtlasText(const Atlas& atlas) {
  std::string out;
  std::map<const AtlasFrame*, std::string> imageOf;
  for (const AtlasPage& page : atlas.pages) {
    for (const AtlasFrame& f : page.frames) {
      out += "." + className(f) + " { " + frameDeclarations(f, page.image) + "}\n";
      imageOf.emplace(&f, page.image);
    }
  }
  // A CSS file holds one page: an animation shows the frames of that page.
  const std::vector<const AtlasFrame*> byIndex = framesByIndex(atlas);
  for (const AtlasAnimation& animation : atlas.animations) {
    const std::vector<const AtlasFrame*> played = playOrder(byIndex, animation);
    if (!played.empty()) out += animationRules(animation, played, imageOf.at(played.front()));
  }
  return out;
}

}  // namespace tessaly
