/*
 * Walks the mask one position at a time, checking for the three tokens. A match appends the
 * zero-padded field and skips the token's length; anything else copies one character.
 */
#include "app/date_mask.h"

#include <cstdio>

namespace tessaly {

namespace {

std::string zeroPadded(int value, int digits) {
  char text[16];
  // Pads to at least digits and never cuts; year 987 gives "0987", and 12345 stays five digits.
  std::snprintf(text, sizeof text, "%0*d", digits, value);
  return text;
}

}  // namespace

std::string formatDate(std::string_view mask, const CalendarDate& date) {
  std::string out;
  std::size_t i = 0;
  while (i < mask.size()) {
    const std::string_view rest = mask.substr(i);
    if (rest.starts_with("%yyyy")) {
      out += zeroPadded(date.year, 4);
      i += 5;
    } else if (rest.starts_with("%mm")) {
      out += zeroPadded(date.month, 2);
      i += 3;
    } else if (rest.starts_with("%dd")) {
      out += zeroPadded(date.day, 2);
      i += 3;
    } else {
      out += mask[i];
      ++i;
    }
  }
  return out;
}

}  // namespace tessaly
