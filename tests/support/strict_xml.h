// Reads XML 1.0 documents as a conforming parser does, for tests of the data formats that are
// XML: an optional XML declaration and DOCTYPE, then one element tree. Attribute values are
// normalised (a literal tab, line feed or carriage return becomes a space, while character
// references keep their character); content line breaks CR LF and CR become LF; the five
// predefined entities and character references are decoded. Anything else is refused: a "<" or
// "&" that starts no markup or reference, an unknown entity, a control character XML cannot
// hold (raw or referenced), a tag closed by another name, an attribute given twice, bytes after
// the root element.
#pragma once

#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/text_encoding.h"

namespace tessaly::testing {

struct XmlElement {
  std::string name;
  std::map<std::string, std::string> attributes;
  std::vector<XmlElement> children;
  std::string text;  // the character data directly inside it, joined

  const XmlElement* child(std::string_view childName) const {
    for (const XmlElement& c : children) {
      if (c.name == childName) return &c;
    }
    return nullptr;
  }
};

class StrictXmlReader {
 public:
  static std::optional<XmlElement> read(std::string_view text) {
    StrictXmlReader reader(text);
    return reader.document();
  }

 private:
  explicit StrictXmlReader(std::string_view text) : text_(text) {}

  std::optional<XmlElement> document() {
    if (text_.starts_with("<?xml")) {
      const std::size_t end = text_.find("?>");
      if (end == text_.npos) return std::nullopt;
      at_ = end + 2;
    }
    blanks();
    if (text_.substr(at_).starts_with("<!DOCTYPE")) {
      const std::size_t end = text_.find('>', at_);
      if (end == text_.npos) return std::nullopt;
      at_ = end + 1;
      blanks();
    }
    std::optional<XmlElement> root = element();
    if (!root) return std::nullopt;
    blanks();
    if (at_ != text_.size()) return std::nullopt;
    return root;
  }

  void blanks() {
    while (at_ < text_.size() && std::string_view(" \t\r\n").find(text_[at_]) != text_.npos)
      ++at_;
  }

  static bool nameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' ||
           c == ':';
  }

  std::string name() {
    const std::size_t start = at_;
    while (at_ < text_.size() && nameChar(text_[at_]))
      ++at_;
    return std::string(text_.substr(start, at_ - start));
  }

  // A code point as UTF-8, when XML can hold it.
  static bool appendChar(std::string& out, unsigned long c) {
    const bool allowed = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
                         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
    if (!allowed) return false;
    appendUtf8(out, static_cast<char32_t>(c));
    return true;
  }

  // The reference after "&", decoded onto out.
  bool reference(std::string& out) {
    const std::size_t end = text_.find(';', at_);
    if (end == text_.npos) return false;
    const std::string ref(text_.substr(at_, end - at_));
    at_ = end + 1;
    static const std::map<std::string, char> kEntities = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    if (const auto found = kEntities.find(ref); found != kEntities.end()) {
      out += found->second;
      return true;
    }
    if (ref.size() < 2 || ref[0] != '#') return false;
    const bool hex = ref[1] == 'x';
    const std::string digits = ref.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > 8) return false;
    for (const char d : digits) {
      if (!(hex ? std::isxdigit(static_cast<unsigned char>(d))
                : std::isdigit(static_cast<unsigned char>(d)))) {
        return false;
      }
    }
    return appendChar(out, std::stoul(digits, nullptr, hex ? 16 : 10));
  }

  // A raw byte of character data: no "<", and no control character XML cannot hold.
  static bool rawByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return c != '<' && (byte >= 0x20 || c == '\t' || c == '\n' || c == '\r');
  }

  std::optional<std::string> attributeValue() {
    if (at_ >= text_.size() || (text_[at_] != '"' && text_[at_] != '\'')) return std::nullopt;
    const char quote = text_[at_++];
    std::string value;
    while (at_ < text_.size() && text_[at_] != quote) {
      const char c = text_[at_++];
      if (c == '&') {
        if (!reference(value)) return std::nullopt;
      } else if (!rawByte(c)) {
        return std::nullopt;
      } else if (c == '\r' && at_ < text_.size() && text_[at_] == '\n') {
        value += ' ';
        ++at_;
      } else {
        value += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
      }
    }
    if (at_ >= text_.size()) return std::nullopt;
    ++at_;
    return value;
  }

  std::optional<XmlElement> element() {
    if (at_ >= text_.size() || text_[at_] != '<') return std::nullopt;
    ++at_;
    XmlElement e;
    e.name = name();
    if (e.name.empty()) return std::nullopt;
    for (;;) {
      blanks();
      if (text_.substr(at_).starts_with("/>")) {
        at_ += 2;
        return e;
      }
      if (at_ < text_.size() && text_[at_] == '>') {
        ++at_;
        break;
      }
      const std::string attribute = name();
      if (attribute.empty()) return std::nullopt;
      blanks();
      if (at_ >= text_.size() || text_[at_++] != '=') return std::nullopt;
      blanks();
      std::optional<std::string> value = attributeValue();
      if (!value || !e.attributes.emplace(attribute, *value).second) return std::nullopt;
    }
    for (;;) {
      if (at_ >= text_.size()) return std::nullopt;
      if (text_.substr(at_).starts_with("</")) {
        at_ += 2;
        if (name() != e.name) return std::nullopt;
        blanks();
        if (at_ >= text_.size() || text_[at_++] != '>') return std::nullopt;
        return e;
      }
      if (text_[at_] == '<') {
        std::optional<XmlElement> child = element();
        if (!child) return std::nullopt;
        e.children.push_back(std::move(*child));
        continue;
      }
      const char c = text_[at_++];
      if (c == '&') {
        if (!reference(e.text)) return std::nullopt;
      } else if (!rawByte(c)) {
        return std::nullopt;
      } else if (c == '\r') {
        e.text += '\n';
        if (at_ < text_.size() && text_[at_] == '\n') ++at_;
      } else {
        e.text += c;
      }
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace tessaly::testing
