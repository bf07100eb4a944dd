// A small strict JSON reader for checking the atlas files: the grammar of RFC 8259 and nothing
// more (no trailing commas, no comments, no single quotes, no leading zeros, no bare words, and
// text that is well-formed UTF-8).
#pragma once

#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tessaly::testing {

struct JsonValue;
using JsonObject = std::map<std::string, JsonValue>;
using JsonArray = std::vector<JsonValue>;

struct JsonValue {
  std::variant<std::nullptr_t, bool, double, std::string, std::shared_ptr<JsonArray>,
               std::shared_ptr<JsonObject>>
      value;

  bool isObject() const { return std::holds_alternative<std::shared_ptr<JsonObject>>(value); }
  bool isArray() const { return std::holds_alternative<std::shared_ptr<JsonArray>>(value); }
  const JsonObject& object() const { return *std::get<std::shared_ptr<JsonObject>>(value); }
  const JsonArray& array() const { return *std::get<std::shared_ptr<JsonArray>>(value); }
  double number() const { return std::get<double>(value); }
  const std::string& text() const { return std::get<std::string>(value); }
  bool boolean() const { return std::get<bool>(value); }
  // Member key of an object; throws std::out_of_range when missing.
  const JsonValue& operator[](const std::string& key) const { return object().at(key); }
};

// The length of the UTF-8 character of several bytes at text[at]: 0 when it is not one (an
// overlong form, a surrogate, a value past U+10FFFF, a cut or stray byte).
inline std::size_t utf8CharacterLength(const std::string& text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || at + length > text.size()) return 0;
  unsigned code = lead & (0x7Fu >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return 0;
    code = code << 6 | (next & 0x3Fu);
  }
  const unsigned least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  return length;
}

// True when text is well-formed UTF-8, as every data file must be.
inline bool isUtf8Text(const std::string& text) {
  for (std::size_t at = 0; at < text.size();) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
    } else if (const std::size_t length = utf8CharacterLength(text, at); length > 0) {
      at += length;
    } else {
      return false;
    }
  }
  return true;
}

class StrictJsonReader {
 public:
  // The document, or nothing when text is not exactly one valid JSON value.
  static std::optional<JsonValue> read(const std::string& text) {
    StrictJsonReader reader(text);
    JsonValue result;
    if (!reader.value(result, 0)) return std::nullopt;
    reader.blanks();
    if (reader.at_ != text.size()) return std::nullopt;
    return result;
  }

 private:
  explicit StrictJsonReader(const std::string& text) : text_(text) {}

  bool value(JsonValue& out, int depth) {
    if (depth > 64) return false;
    blanks();
    if (at_ >= text_.size()) return false;
    const char c = text_[at_];
    if (c == '{') return object(out, depth);
    if (c == '[') return array(out, depth);
    if (c == '"') {
      std::string s;
      if (!string(s)) return false;
      out.value = s;
      return true;
    }
    if (word("true")) return out.value = true, true;
    if (word("false")) return out.value = false, true;
    if (word("null")) return out.value = nullptr, true;
    return number(out);
  }

  bool object(JsonValue& out, int depth) {
    auto members = std::make_shared<JsonObject>();
    ++at_;
    blanks();
    if (peek('}')) return ++at_, out.value = members, true;
    for (;;) {
      blanks();
      std::string key;
      if (!string(key)) return false;
      blanks();
      if (!peek(':')) return false;
      ++at_;
      JsonValue member;
      if (!value(member, depth + 1)) return false;
      if (!members->emplace(key, member).second) return false;  // duplicate keys are refused
      blanks();
      if (peek('}')) return ++at_, out.value = members, true;
      if (!peek(',')) return false;
      ++at_;
    }
  }

  bool array(JsonValue& out, int depth) {
    auto items = std::make_shared<JsonArray>();
    ++at_;
    blanks();
    if (peek(']')) return ++at_, out.value = items, true;
    for (;;) {
      JsonValue item;
      if (!value(item, depth + 1)) return false;
      items->push_back(item);
      blanks();
      if (peek(']')) return ++at_, out.value = items, true;
      if (!peek(',')) return false;
      ++at_;
    }
  }

  bool string(std::string& out) {
    if (!peek('"')) return false;
    ++at_;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return true;
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (static_cast<unsigned char>(c) >= 0x80) {
        if (!utf8Character(out)) return false;
        continue;
      }
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= text_.size()) return false;
      const char e = text_[at_++];
      const std::string simple = "\"\\/bfnrt";
      const std::string meant = "\"\\/\b\f\n\r\t";
      if (const auto k = simple.find(e); k != std::string::npos) {
        out += meant[k];
      } else if (e == 'u' && at_ + 4 <= text_.size()) {
        unsigned code = 0;
        for (int i = 0; i < 4; ++i) {
          const char h = text_[at_++];
          if (!std::isxdigit(static_cast<unsigned char>(h))) return false;
          code = code * 16 + unsigned(std::isdigit(static_cast<unsigned char>(h))
                                          ? h - '0'
                                          : std::tolower(static_cast<unsigned char>(h)) - 'a' + 10);
        }
        if (code >= 0x80) return false;  // enough for the escapes the writer makes
        out += static_cast<char>(code);
      } else {
        return false;
      }
    }
    return false;
  }

  // The rest of a character of several bytes whose first byte was just read.
  bool utf8Character(std::string& out) {
    const std::size_t length = utf8CharacterLength(text_, at_ - 1);
    if (length == 0) return false;
    out.append(text_, at_ - 1, length);
    at_ += length - 1;
    return true;
  }

  bool number(JsonValue& out) {
    const std::size_t start = at_;
    if (peek('-')) ++at_;
    if (peek('0')) {
      ++at_;
    } else if (!digits()) {
      return false;
    }
    if (peek('.')) {
      ++at_;
      if (!digits()) return false;
    }
    if (peek('e') || peek('E')) {
      ++at_;
      if (peek('+') || peek('-')) ++at_;
      if (!digits()) return false;
    }
    out.value = std::strtod(text_.substr(start, at_ - start).c_str(), nullptr);
    return true;
  }

  bool digits() {
    const std::size_t start = at_;
    while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_])))
      ++at_;
    return at_ > start;
  }
  bool word(const char* w) {
    const std::string s(w);
    if (text_.compare(at_, s.size(), s) != 0) return false;
    at_ += s.size();
    return true;
  }
  bool peek(char c) const { return at_ < text_.size() && text_[at_] == c; }
  void blanks() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t')) {
      ++at_;
    }
  }

  const std::string& text_;
  std::size_t at_ = 0;
};

}  // namespace tessaly::testing
