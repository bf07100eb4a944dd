// Reads a style sheet of class rules, ".NAME { ... }", and keyframes rules,
// "@keyframes NAME { P% { ... } ... }", by the tokenizer rules of CSS Syntax Level 3, so a test
// sees the class names, keyframes and image URLs a browser would: a name is one ident token (it
// must start an identifier: a letter, "_", a non-ASCII character, an escape, or "-" followed by
// one of those or another "-"; it continues with those, digits and "-"); escapes are a backslash
// and 1 to 6 hex digits with one optional white space after them, or a backslash and any other
// character but a line break; a string ends at its own quote and may not hold a raw line break;
// a keyframe selector is a percentage token (a number: sign, digits, fraction, exponent; then
// "%"). Anything else is not such a sheet.
#pragma once

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace tessaly::testing {

struct CssRule {
  std::string className;     // decoded
  std::string url;           // the string in url("..."), decoded; empty when there is none
  std::string declarations;  // the block's text, the url string left out
};

struct CssKeyframe {
  double percent = 0;
  std::string declarations;
};

struct CssKeyframes {
  std::string name;  // decoded
  std::vector<CssKeyframe> keyframes;
};

struct CssSheet {
  std::vector<CssRule> rules;
  std::vector<CssKeyframes> keyframes;
};

class CssRulesReader {
 public:
  static std::optional<CssSheet> read(const std::string& text) {
    CssRulesReader reader(text);
    CssSheet sheet;
    for (reader.blanks(); reader.at_ < text.size(); reader.blanks()) {
      if (text.compare(reader.at_, 11, "@keyframes ") == 0) {
        reader.at_ += 11;
        CssKeyframes keyframes;
        if (!reader.keyframesRule(keyframes)) return std::nullopt;
        sheet.keyframes.push_back(std::move(keyframes));
        continue;
      }
      CssRule rule;
      if (!reader.take('.') || !reader.ident(rule.className)) return std::nullopt;
      reader.blanks();
      if (!reader.take('{') || !reader.block(rule)) return std::nullopt;
      sheet.rules.push_back(std::move(rule));
    }
    return sheet;
  }

 private:
  explicit CssRulesReader(const std::string& text) : text_(text) {}

  // The name and block of a keyframes rule, after "@keyframes ".
  bool keyframesRule(CssKeyframes& out) {
    blanks();
    if (!ident(out.name)) return false;
    blanks();
    if (!take('{')) return false;
    for (blanks(); !take('}'); blanks()) {
      CssKeyframe keyframe;
      CssRule block;
      if (!percentage(keyframe.percent)) return false;
      blanks();
      if (!take('{') || !this->block(block) || !block.url.empty()) return false;
      keyframe.declarations = block.declarations;
      out.keyframes.push_back(std::move(keyframe));
    }
    return true;
  }

  bool percentage(double& out) {
    const std::size_t start = at_;
    const auto digits = [&] {
      const std::size_t from = at_;
      while (std::isdigit(byteAt(at_)))
        ++at_;
      return at_ > from;
    };
    if (byteAt(at_) == '+' || byteAt(at_) == '-') ++at_;
    bool number = digits();
    if (byteAt(at_) == '.' && std::isdigit(byteAt(at_ + 1))) {
      ++at_;
      number = digits();
    }
    if (!number) return false;
    if ((byteAt(at_) == 'e' || byteAt(at_) == 'E') &&
        (std::isdigit(byteAt(at_ + 1)) ||
         ((byteAt(at_ + 1) == '+' || byteAt(at_ + 1) == '-') && std::isdigit(byteAt(at_ + 2))))) {
      at_ += 2;
      digits();
    }
    out = std::strtod(text_.substr(start, at_ - start).c_str(), nullptr);
    return take('%');
  }

  // The block after "{" up to its "}", with a url("...") string and escapes decoded.
  bool block(CssRule& rule) {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '}') return ++at_, true;
      if (c == '{' || (c == '\\' && !validEscapeAt(at_))) return false;
      if (c == '\\') {
        ++at_;
        escape(rule.declarations);
        continue;
      }
      if (text_.compare(at_, 4, "url(") == 0) {
        at_ += 4;
        rule.declarations += "url(";
        blanks();
        if (!string(rule.url)) return false;
        continue;
      }
      if (c == '"' || c == '\'') return false;  // no other strings are written
      rule.declarations += c;
      ++at_;
    }
    return false;
  }

  static bool identStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
  bool validEscapeAt(std::size_t i) const {
    return i + 1 < text_.size() && text_[i] == '\\' && text_[i + 1] != '\n' &&
           text_[i + 1] != '\r' && text_[i + 1] != '\f';
  }
  unsigned char byteAt(std::size_t i) const {
    return i < text_.size() ? static_cast<unsigned char>(text_[i]) : 0;
  }

  bool ident(std::string& out) {
    const bool starts = byteAt(at_) == '-' ? identStart(byteAt(at_ + 1)) ||
                                                 byteAt(at_ + 1) == '-' || validEscapeAt(at_ + 1)
                                           : identStart(byteAt(at_)) || validEscapeAt(at_);
    if (!starts) return false;
    for (;;) {
      const unsigned char c = byteAt(at_);
      if (identStart(c) || std::isdigit(c) || c == '-') {
        out += static_cast<char>(c);
        ++at_;
      } else if (validEscapeAt(at_)) {
        ++at_;
        escape(out);
      } else {
        return true;
      }
    }
  }

  // The escape after a backslash.
  void escape(std::string& out) {
    std::size_t digits = 0;
    while (digits < 6 && std::isxdigit(byteAt(at_ + digits)))
      ++digits;
    if (digits == 0) {
      out += text_[at_++];  // the character itself; a byte of a longer one is copied in turn
      return;
    }
    unsigned long code = std::stoul(text_.substr(at_, digits), nullptr, 16);
    at_ += digits;
    if (byteAt(at_) == '\r' && byteAt(at_ + 1) == '\n') {
      at_ += 2;
    } else if (byteAt(at_) == ' ' || byteAt(at_) == '\t' || byteAt(at_) == '\n' ||
               byteAt(at_) == '\r' || byteAt(at_) == '\f') {
      ++at_;
    }
    if (code == 0 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) code = 0xFFFD;
    appendUtf8(out, code);
  }

  bool string(std::string& out) {
    const char quote = at_ < text_.size() ? text_[at_] : 0;
    if (quote != '"' && quote != '\'') return false;
    ++at_;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == quote) return true;
      if (c == '\n' || c == '\r' || c == '\f') return false;  // a bad string
      if (c != '\\') {
        out += c;
      } else if (byteAt(at_) == '\n' || byteAt(at_) == '\f') {
        ++at_;  // a line continuation
      } else if (at_ < text_.size()) {
        escape(out);
      }
    }
    return false;
  }

  static void appendUtf8(std::string& out, unsigned long code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | code >> 6);
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | code >> 12);
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | code >> 18);
      out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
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
  std::size_t at_ = 0;
};

}  // namespace tessaly::testing
