// Ordering file names the way people number frames: runs of digits compare as numbers, so
// "frame2" comes before "frame10".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

// True when a sorts before b. Digit runs compare by value, everything else byte by byte; names
// that are equal that way ("a01" and "a1") fall back to plain byte order, so the order is total.
bool naturalLess(std::string_view a, std::string_view b);
void sortNaturally(std::vector<std::string>& names);

}  // namespace tessaly
