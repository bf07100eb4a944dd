/*
 * Reads and writes the SCALE:SUFFIX list, holding each scale as a whole count of thousandths so
 * that printing gives back the digits read. The frame grid the scales need comes from gcd and lcm
 * of those counts. parseScaleVariants stops at the first problem and returns its message, and
 * variants then holds what was read before it.
 */
#include "model/scale_variant_list.h"

#include <algorithm>
#include <numeric>

namespace tessaly {

namespace {

// "1", "0.5", "2.25": digits, then at most three decimals; the scale in thousandths, or -1.
int thousandthsOf(std::string_view text) {
  // For "2.25", whole is "2" and decimals is "25"; the decimals are padded to three digits (250),
  // giving 2 * 1000 + 250 = 2250.
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view decimals =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  const auto digits = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // Refuses ".5", "1." and non-digits; a whole part of at most three digits keeps value *
  // kScaleOne far inside an int.
  if (whole.empty() || whole.size() > 3 || !digits(whole) || !digits(decimals) ||
      decimals.size() > 3 || (point != std::string_view::npos && decimals.empty())) {
    return -1;
  }
  int value = 0;
  for (const char c : whole)
    value = value * 10 + (c - '0');
  int fraction = 0;
  for (std::size_t i = 0; i < 3; ++i)
    fraction = fraction * 10 + (i < decimals.size() ? decimals[i] - '0' : 0);
  return value * kScaleOne + fraction;
}

// The frame pixels that scale thousandths makes whole: 2 for 0.5, 4 for 0.75, 1 for 2.
int gridOf(int thousandths) {
  // For 0.75 (750), gcd(750, 1000) is 250, giving 1000 / 250 = 4.
  return kScaleOne / std::gcd(thousandths, kScaleOne);
}

}  // namespace

std::string parseScaleVariants(std::string_view text, std::vector<ScaleVariant>& variants) {
  variants.clear();
  while (true) {
    const std::size_t comma = text.find(',');
    // When there is no comma, substr takes the rest of the text, which is the last pair.
    const std::string_view pair = text.substr(0, comma);
    const std::size_t colon = pair.find(':');
    // An empty text or a trailing comma gives a pair with no colon, and that is refused here.
    if (colon == std::string_view::npos) {
      return "'" + std::string(pair) + "' is not SCALE:SUFFIX (write 1: for a suffix left empty)";
    }
    // The suffix is everything after the first colon, so it may itself hold further colons.
    ScaleVariant variant{thousandthsOf(pair.substr(0, colon)), std::string(pair.substr(colon + 1))};
    const std::string scale(pair.substr(0, colon));
    if (variant.thousandths < 0) {
      return "'" + scale + "' is not a decimal scale of at most three decimals";
    }
    // Zero ("0" or "0.000") is refused here; scale 16 is 16000 thousandths, the highest allowed.
    if (variant.thousandths == 0 || variant.thousandths > kMaxVariantScale * kScaleOne) {
      return "the scale " + scale + " is not above 0 and at most " +
             std::to_string(kMaxVariantScale);
    }
    if (variant.suffix.find('/') != std::string::npos) {
      return "the suffix '" + variant.suffix + "' holds a /: it names files, not folders";
    }
    // Only suffixes are compared, so two pairs with the same scale and different suffixes are both
    // kept.
    if (std::any_of(variants.begin(), variants.end(),
                    [&](const ScaleVariant& v) { return v.suffix == variant.suffix; })) {
      return "the suffix '" + variant.suffix + "' is given twice: each variant needs its own";
    }
    variants.push_back(std::move(variant));
    // The variant is added before the count is checked, so the ninth pair makes the size 9 and is
    // refused.
    if (variants.size() > std::size_t(kMaxScaleVariants)) {
      return "more than " + std::to_string(kMaxScaleVariants) + " variants";
    }
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  // For 0.125 and 0.3 the grids are 8 and 10, whose lcm of 40 is past 16; for 0.5 and 0.25 the
  // grid is 4.
  if (const int grid = variantGrid(variants); grid > kMaxVariantGrid) {
    return "these scales make whole pixels only of frames aligned to " + std::to_string(grid) +
           " pixels (at most " + std::to_string(kMaxVariantGrid) +
           "): choose scales such as 2, 1.5, 1, 0.75, 0.5, 0.25";
  }
  return {};
}

std::string scaleVariantsText(const std::vector<ScaleVariant>& variants) {
  std::string text;
  for (const ScaleVariant& variant : variants) {
    if (!text.empty()) text += ',';
    text += scaleText(variant) + ':' + variant.suffix;
  }
  return text;
}

std::string scaleText(const ScaleVariant& variant) {
  // For 2250 this gives "2" and a fraction of 250; digit 100 adds '2' and leaves 50, digit 10 adds
  // '5' and leaves 0, giving "2.25" with no trailing zeros.
  std::string text = std::to_string(variant.thousandths / kScaleOne);
  int fraction = variant.thousandths % kScaleOne;
  if (fraction == 0) return text;
  text += '.';
  for (int digit = 100; fraction > 0; digit /= 10) {
    text += char('0' + fraction / digit);
    fraction %= digit;
  }
  return text;
}

std::size_t largestVariant(const std::vector<ScaleVariant>& variants) {
  const auto largest = std::max_element(
      variants.begin(), variants.end(),
      [](const ScaleVariant& a, const ScaleVariant& b) { return a.thousandths < b.thousandths; });
  return largest == variants.end() ? 0 : std::size_t(largest - variants.begin());
}

int variantGrid(const std::vector<ScaleVariant>& variants) {
  // An empty list gives a grid of 1.
  int grid = 1;
  for (const ScaleVariant& variant : variants)
    grid = std::lcm(grid, gridOf(variant.thousandths));
  return grid;
}

}  // namespace tessaly
