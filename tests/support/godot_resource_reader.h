// Reads a Godot text resource (.tres) by the grammar of Godot's VariantParser, so a test sees
// what the engine would: "[tag key=value ...]" sections, each followed by "key = value" lines;
// a value is a string with Godot's escapes (\b \t \n \f \r \" \\ \uXXXX), a StringName &"..."
// (Godot 4), a number, true, false or null, a constructor Name( values ), an array [ ... ] or a
// dictionary { key: value, ... }. Anything else is not a resource.
#pragma once

#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tessaly::testing {

struct GodotValue {
  enum class Kind { String, StringName, Number, Word, Call, Array, Dictionary };
  Kind kind = Kind::Word;
  std::string text;               // the decoded string, the number, the word or the constructor
  std::vector<GodotValue> items;  // arguments, items, or keys and values in turn
};

struct GodotSection {
  std::string tag;
  std::map<std::string, GodotValue> attributes;
  std::map<std::string, GodotValue> properties;
};

class GodotResourceReader {
 public:
  // The sections of text, or nothing when it breaks the grammar of godotVersion (3 or 4).
  static std::optional<std::vector<GodotSection>> read(const std::string& text, int godotVersion) {
    GodotResourceReader reader(text, godotVersion);
    std::vector<GodotSection> sections;
    for (reader.blanks(); reader.at_ < text.size(); reader.blanks()) {
      if (text[reader.at_] == '[') {
        GodotSection section;
        if (!reader.tag(section)) return std::nullopt;
        sections.push_back(std::move(section));
      } else {
        std::string key;
        GodotValue value;
        if (sections.empty() || !reader.name(key, "/") || (reader.blanks(), !reader.take('=')) ||
            !reader.value(value, 0)) {
          return std::nullopt;
        }
        if (!sections.back().properties.emplace(key, std::move(value)).second) return std::nullopt;
      }
    }
    return sections;
  }

 private:
  GodotResourceReader(const std::string& text, int godotVersion)
      : text_(text), version_(godotVersion) {}

  bool tag(GodotSection& section) {
    ++at_;
    if (!name(section.tag, "")) return false;
    for (blanks(); !take(']'); blanks()) {
      std::string key;
      GodotValue attribute;
      if (!name(key, "") || !take('=') || !value(attribute, 0)) return false;
      if (!section.attributes.emplace(key, std::move(attribute)).second) return false;
    }
    return true;
  }

  bool value(GodotValue& out, int depth) {
    blanks();
    if (depth > 32 || at_ >= text_.size()) return false;
    const char c = text_[at_];
    if (c == '"') return out.kind = GodotValue::Kind::String, string(out.text);
    if (c == '&') {
      ++at_;
      return version_ >= 4 && (out.kind = GodotValue::Kind::StringName, string(out.text));
    }
    if (c == '[' || c == '{') {
      const bool array = c == '[';
      out.kind = array ? GodotValue::Kind::Array : GodotValue::Kind::Dictionary;
      ++at_;
      return items(out, array ? ']' : '}', !array, depth);
    }
    if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) return number(out);
    if (!name(out.text, "")) return false;
    blanks();
    if (!take('(')) {
      out.kind = GodotValue::Kind::Word;
      return out.text == "true" || out.text == "false" || out.text == "null";
    }
    out.kind = GodotValue::Kind::Call;
    return items(out, ')', false, depth);
  }

  // Values separated by commas up to close; in a dictionary each is a key, ":" and a value.
  bool items(GodotValue& out, char close, bool pairs, int depth) {
    blanks();
    if (take(close)) return true;
    for (;;) {
      GodotValue item;
      if (!value(item, depth + 1)) return false;
      out.items.push_back(std::move(item));
      if (pairs) {
        blanks();
        GodotValue paired;
        if (!take(':') || !value(paired, depth + 1)) return false;
        out.items.push_back(std::move(paired));
      }
      blanks();
      if (take(close)) return true;
      if (!take(',')) return false;
    }
  }

  bool string(std::string& out) {
    if (!take('"')) return false;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return true;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= text_.size()) return false;
      const char e = text_[at_++];
      const std::string simple = "btnfr\"\\";
      const std::string meant = "\b\t\n\f\r\"\\";
      if (const auto k = simple.find(e); k != std::string::npos) {
        out += meant[k];
      } else if (e == 'u' && at_ + 4 <= text_.size()) {
        const std::string hex = text_.substr(at_, 4);
        if (hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
        const unsigned code = static_cast<unsigned>(std::stoul(hex, nullptr, 16));
        if (code >= 0x80) return false;  // enough for the escapes the writer makes
        out += static_cast<char>(code);
        at_ += 4;
      } else {
        return false;
      }
    }
    return false;
  }

  bool number(GodotValue& out) {
    const std::size_t start = at_;
    take('-');
    while (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) ||
                                  text_[at_] == '.' || text_[at_] == '-' || text_[at_] == '+')) {
      ++at_;
    }
    out.kind = GodotValue::Kind::Number;
    out.text = text_.substr(start, at_ - start);
    std::size_t used = 0;
    try {
      std::stod(out.text, &used);
    } catch (...) {
      return false;
    }
    return used == out.text.size();
  }

  // An identifier: letters, digits, "_" and the characters of extra.
  bool name(std::string& out, const char* extra) {
    const std::size_t start = at_;
    while (at_ < text_.size() &&
           (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_' ||
            std::string(extra).find(text_[at_]) != std::string::npos)) {
      ++at_;
    }
    out = text_.substr(start, at_ - start);
    return !out.empty();
  }

  bool take(char c) {
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  void blanks() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])))
      ++at_;
  }

  const std::string& text_;
  int version_;
  std::size_t at_ = 0;
};

}  // namespace tessaly::testing
