// Feeds arbitrary text to the reader of the frame-size answers and checks what must hold for any
// answer: no crash, blanks before the number and text after it change nothing, a "+" changes
// nothing and a "-" negates (the two saturated ends excepted), and the value read, written back
// in decimal or in "$" hexadecimal, reads as the same value.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "app/commands/open_sprite_sheet.h"

using tessaly::readSizeAnswer;

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

void require(bool holds) {
  if (!holds) __builtin_trap();
}

std::string hexText(std::int32_t value) {
  const std::int64_t wide = value;
  const std::uint64_t magnitude = static_cast<std::uint64_t>(wide < 0 ? -wide : wide);
  char digits[32];
  std::snprintf(digits, sizeof digits, "%s$%llx", value < 0 ? "-" : "",
                static_cast<unsigned long long>(magnitude));
  return digits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::int32_t value = readSizeAnswer(text);

  require(readSizeAnswer(" \t " + text) == value);
  // "g" is a digit of no base the reader knows, so it always ends the number.
  require(readSizeAnswer(text + "g17") == value);

  require(readSizeAnswer(std::to_string(value)) == value);
  require(readSizeAnswer(hexText(value)) == value);

  const bool bare =
      text.empty() || (text[0] != ' ' && text[0] != '\t' && text[0] != '-' && text[0] != '+');
  if (bare) {
    require(readSizeAnswer("+" + text) == value);
    const std::int32_t negated = readSizeAnswer("-" + text);
    if (value == kMax) {
      require(negated == -kMax || negated == kMin);
    } else {
      require(negated == -value);
    }
  }
  return 0;
}
