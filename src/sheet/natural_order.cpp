#include "sheet/natural_order.h"

#include <algorithm>
#include <cstddef>

namespace tessaly {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The digit run of text starting at pos, without its leading zeros; pos moves past the run.
std::string_view digitRun(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  while (pos < text.size() && isDigit(text[pos]))
    ++pos;
  std::string_view run = text.substr(start, pos - start);
  const std::size_t firstSignificant = run.find_first_not_of('0');
  return firstSignificant == std::string_view::npos ? std::string_view{}
                                                    : run.substr(firstSignificant);
}

// Negative, zero or positive as a sorts before, with or after b, digit runs read as numbers.
int compareNatural(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (isDigit(a[i]) && isDigit(b[j])) {
      const std::string_view numberA = digitRun(a, i);
      const std::string_view numberB = digitRun(b, j);
      // Without leading zeros, the longer run is the larger number.
      if (numberA.size() != numberB.size()) return numberA.size() < numberB.size() ? -1 : 1;
      if (const int order = numberA.compare(numberB); order != 0) return order;
      continue;
    }
    const auto byteA = static_cast<unsigned char>(a[i]);
    const auto byteB = static_cast<unsigned char>(b[j]);
    if (byteA != byteB) return byteA < byteB ? -1 : 1;
    ++i;
    ++j;
  }
  const bool aLeft = i < a.size();
  const bool bLeft = j < b.size();
  return aLeft == bLeft ? 0 : (aLeft ? 1 : -1);
}

}  // namespace

bool naturalLess(std::string_view a, std::string_view b) {
  const int order = compareNatural(a, b);
  return order != 0 ? order < 0 : a < b;
}

void sortNaturally(std::vector<std::string>& names) {
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return naturalLess(a, b); });
}

}  // namespace tessaly
