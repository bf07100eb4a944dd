// The scales an atlas is written at, as a document's settings and the command line's --variants
// give them: "1:@2x,0.5:" is a list of SCALE:SUFFIX pairs. Reading and writing the list lives
// here, below the packing, so that a document file can refuse a list that cannot be built.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

// A scale counted in thousandths: kScaleOne is 1.
inline constexpr int kScaleOne = 1000;

struct ScaleVariant {
  int thousandths = 0;  // the scale, kScaleOne for 1
  std::string suffix;   // put before the extension of each file of the variant: "@2x"
  bool operator==(const ScaleVariant&) const = default;
};

// At most this many variants, each scale above 0 and at most kMaxVariantScale.
inline constexpr int kMaxScaleVariants = 8;
inline constexpr int kMaxVariantScale = 16;
// The most frame pixels the frames may be aligned to (variantGrid).
inline constexpr int kMaxVariantGrid = 16;

// Reads "1:@2x,0.5:": comma-separated SCALE:SUFFIX pairs, SCALE a decimal of at most three
// decimals, SUFFIX possibly empty. Gives an empty text, or why the text is not a usable list:
// a malformed pair, a scale out of range, a suffix given twice, more than kMaxScaleVariants, or
// scales whose shared grid is past kMaxVariantGrid.
std::string parseScaleVariants(std::string_view text, std::vector<ScaleVariant>& variants);

// The list as parseScaleVariants reads it: "1:@2x,0.5:"; empty for no variants.
std::string scaleVariantsText(const std::vector<ScaleVariant>& variants);

// The scale as the data files state it: "2", "0.5", "0.125".
std::string scaleText(const ScaleVariant& variant);

// The place of the largest scale among variants (the first of them); 0 when there are none.
std::size_t largestVariant(const std::vector<ScaleVariant>& variants);

// The smallest number of frame pixels g that every variant makes whole pixels (g x scale whole
// for every scale): 2 for 1 and 0.5, 4 for 0.25. Frames are aligned to it.
int variantGrid(const std::vector<ScaleVariant>& variants);

}  // namespace tessaly
