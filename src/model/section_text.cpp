/*
 * Parses bounded integers and splits lines into blank-separated words, returning views into the
 * given text, so the words are valid only while that text lives.
 */
#include "model/section_text.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace tessaly {

namespace {

constexpr std::string_view kBlanks = " \t";

}  // namespace

std::optional<std::int32_t> boundedNumber(std::string_view text, std::int32_t low,
                                          std::int32_t high) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  // from_chars takes no leading blanks or "+" and reports overflow; stop != end refuses trailing
  // text such as "12a".
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

std::vector<std::string_view> wordsOf(std::string_view text, std::size_t most) {
  std::vector<std::string_view> words;
  std::size_t at = text.find_first_not_of(kBlanks);
  while (at != std::string_view::npos && words.size() < most) {
    // When one word is left before most is reached, that word takes the rest of the line up to its
    // last non-blank: wordsOf("a b  c d", 2) gives "a" and "b  c d".
    if (words.size() + 1 == most) {
      const std::size_t last = text.find_last_not_of(kBlanks);
      words.push_back(text.substr(at, last + 1 - at));
      break;
    }
    // min turns a missing blank (npos) into the end of the text for the final word.
    const std::size_t end = std::min(text.find_first_of(kBlanks, at), text.size());
    words.push_back(text.substr(at, end - at));
    at = text.find_first_not_of(kBlanks, end);
  }
  return words;
}

}  // namespace tessaly
