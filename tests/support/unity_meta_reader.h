// Reads the sprites of a Unity texture .meta file as a YAML 1.1 reader sees them, for tests: the
// header's fileFormatVersion and guid, and under TextureImporter's spriteSheet each sprite's
// name, rect, alignment, pivot and internalID. A name is a plain scalar or a double-quoted one;
// a plain scalar that YAML 1.1 would read as something other than a string (a number, a boolean,
// null), or that holds what ends or starts other YAML syntax, refuses the whole file, as does an
// escape YAML does not know or a character it cannot hold.
#pragma once

#include <cctype>
#include <cstdint>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "files/text_encoding.h"

namespace tessaly::testing {

struct UnitySprite {
  std::string name;
  long x = -1, y = -1, width = -1, height = -1;
  int alignment = -1;
  double pivotX = -1, pivotY = -1;
  std::int64_t internalId = 0;
};

struct UnityMeta {
  std::string fileFormatVersion;
  std::string guid;
  std::string pixelsPerUnit;
  std::vector<UnitySprite> sprites;
};

class UnityMetaReader {
 public:
  static std::optional<UnityMeta> read(const std::string& text) {
    UnityMeta meta;
    std::istringstream lines(text);
    std::string line;
    bool inSprites = false;
    while (std::getline(lines, line)) {
      if (line.find('\r') != std::string::npos || line.find('\t') != std::string::npos) {
        return std::nullopt;
      }
      std::smatch m;
      if (std::regex_match(line, m, std::regex("fileFormatVersion: (.*)"))) {
        meta.fileFormatVersion = m[1];
      } else if (std::regex_match(line, m, std::regex("guid: ([0-9a-f]{32})"))) {
        meta.guid = m[1];
      } else if (std::regex_match(line, m, std::regex("  spritePixelsToUnits: (.*)"))) {
        meta.pixelsPerUnit = m[1];
      } else if (line == "    sprites:") {
        inSprites = true;
      } else if (!inSprites) {
        continue;
      } else if (line == "    - serializedVersion: 2") {
        meta.sprites.emplace_back();
      } else if (meta.sprites.empty()) {
        return std::nullopt;
      } else if (!spriteField(line, meta.sprites.back())) {
        return std::nullopt;
      }
    }
    return meta;
  }

  // A YAML 1.1 scalar that reads as a string, or nothing.
  static std::optional<std::string> scalar(std::string_view text) {
    if (text.starts_with('"')) return doubleQuoted(text);
    return plain(text);
  }

 private:
  static bool spriteField(const std::string& line, UnitySprite& sprite) {
    std::smatch m;
    if (line.starts_with("      name: ")) {
      const std::optional<std::string> name = scalar(std::string_view(line).substr(12));
      if (!name) return false;
      sprite.name = *name;
    } else if (std::regex_match(line, m, std::regex("        (x|y|width|height): (-?[0-9]+)"))) {
      const long value = std::stol(m[2]);
      (m[1] == "x"       ? sprite.x
       : m[1] == "y"     ? sprite.y
       : m[1] == "width" ? sprite.width
                         : sprite.height) = value;
    } else if (std::regex_match(line, m, std::regex("      alignment: ([0-9]+)"))) {
      sprite.alignment = std::stoi(m[1]);
    } else if (std::regex_match(line, m,
                                std::regex("      pivot: \\{x: ([-0-9.e]+), y: ([-0-9.e]+)\\}"))) {
      sprite.pivotX = std::stod(m[1]);
      sprite.pivotY = std::stod(m[2]);
    } else if (std::regex_match(line, m, std::regex("      internalID: (-?[0-9]+)"))) {
      sprite.internalId = std::stoll(m[1]);
    } else {
      return line == "      rect:" || line == "        serializedVersion: 2" ||
             line == "      border: {x: 0, y: 0, z: 0, w: 0}";
    }
    return true;
  }

  static std::optional<std::string> plain(std::string_view text) {
    if (text.empty() || text.back() == ' ' ||
        std::string_view("-?:,[]{}#&*!|>'\"%@` ").find(text.front()) != text.npos ||
        text.find(": ") != text.npos || text.find(" #") != text.npos || text.ends_with(':')) {
      return std::nullopt;
    }
    for (const char c : text) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
    }
    // YAML 1.1's other scalar types: null, booleans, integers, floats.
    static const std::regex kNotString(
        "~|null|Null|NULL|y|Y|yes|Yes|YES|n|N|no|No|NO|true|True|TRUE|false|False|FALSE|on|On|"
        "ON|off|Off|OFF|[-+]?(0|[1-9][0-9_]*|0[0-7_]+|0x[0-9a-fA-F_]+|0b[01_]+)|"
        "[-+]?([0-9][0-9_]*)?\\.[0-9.]*([eE][-+][0-9]+)?|[-+]?\\.(inf|Inf|INF)|\\.(nan|NaN|NAN)|"
        "[-+]?[0-9][0-9_]*(:[0-5]?[0-9])+(\\.[0-9_]*)?");
    if (std::regex_match(std::string(text), kNotString)) return std::nullopt;
    return std::string(text);
  }

  static std::optional<std::string> doubleQuoted(std::string_view text) {
    if (text.size() < 2 || !text.ends_with('"')) return std::nullopt;
    std::string out;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
      const char c = text[i];
      if (c == '"') return std::nullopt;
      // Raw C0 controls and DEL are not printable; neither are the C1 controls (C2 80 .. C2 9F).
      if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) return std::nullopt;
      if (c == '\xC2' && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
        return std::nullopt;
      }
      if (c != '\\') {
        out += c;
        continue;
      }
      if (++i + 1 >= text.size()) return std::nullopt;
      const char e = text[i];
      static const std::string_view kSimple = "0abtnvfre \"/\\";
      static const std::string_view kMeant("\0\a\b\t\n\v\f\r\x1b \"/\\", 13);
      if (const std::size_t k = kSimple.find(e); k != kSimple.npos) {
        out += kMeant[k];
        continue;
      }
      const std::size_t digits = e == 'x' ? 2 : e == 'u' ? 4 : e == 'U' ? 8 : 0;
      if (digits == 0 || i + digits >= text.size() - 1) return std::nullopt;
      const std::string hex(text.substr(i + 1, digits));
      for (const char h : hex) {
        if (!std::isxdigit(static_cast<unsigned char>(h))) return std::nullopt;
      }
      appendUtf8(out, static_cast<char32_t>(std::stoul(hex, nullptr, 16)));
      i += digits;
    }
    return out;
  }
};

}  // namespace tessaly::testing
