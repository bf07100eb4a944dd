// Writing a calendar date through a mask such as "%dd/%mm/%yyyy".
#pragma once

#include <string>
#include <string_view>

namespace tessaly {

struct CalendarDate {
  int day = 1;
  int month = 1;
  int year = 1970;
};

// Replaces "%dd" by the two-digit day, "%mm" by the two-digit month and "%yyyy" by the four-digit
// year; every other character of the mask is copied as it is.
std::string formatDate(std::string_view mask, const CalendarDate& date);

}  // namespace tessaly
