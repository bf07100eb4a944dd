// Reading the values of a document file's section lines: strict numbers within bounds and
// blank-separated words.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tessaly {

// The decimal number text is, when it is nothing else (no spaces, no "+") and lies in
// low .. high.
std::optional<std::int32_t> boundedNumber(std::string_view text, std::int32_t low,
                                          std::int32_t high);
// The words of text split at runs of spaces and tabs. With most, the last word is the rest of the
// line from there, its blanks kept but for those at its end, so a line may end in a name with
// spaces.
std::vector<std::string_view> wordsOf(std::string_view text, std::size_t most = SIZE_MAX);

}  // namespace tessaly
