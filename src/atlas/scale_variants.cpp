#include "atlas/scale_variants.h"

#include <algorithm>
#include <filesystem>
#include <numeric>

namespace tessaly {

namespace {

constexpr int kThousand = 1000;

// "1", "0.5", "2.25": digits, then at most three decimals; the scale in thousandths, or -1.
int thousandthsOf(std::string_view text) {
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view decimals =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  const auto digits = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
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
  return value * kThousand + fraction;
}

// The frame pixels that scale thousandths makes whole: 2 for 0.5, 4 for 0.75, 1 for 2.
int gridOf(int thousandths) {
  return kThousand / std::gcd(thousandths, kThousand);
}

int floorDiv(long a, long b) {
  return static_cast<int>(a >= 0 ? a / b : -((-a + b - 1) / b));
}

// The rectangle scaled by pixels / grid and grown outward to whole pixels.
AtlasRect scaledOutward(const AtlasRect& r, int pixels, int grid) {
  const int x0 = floorDiv(long(r.x) * pixels, grid);
  const int y0 = floorDiv(long(r.y) * pixels, grid);
  const int x1 = -floorDiv(-long(r.x + r.w) * pixels, grid);
  const int y1 = -floorDiv(-long(r.y + r.h) * pixels, grid);
  return {x0, y0, x1 - x0, y1 - y0};
}

int roundedUp(int value, int grid) {
  return (value + grid - 1) / grid * grid;
}

// States the variant's scale, and gives its frames the pivots and hitboxes of the frames at
// their own size: a pivot relative to the canvas grown to whole units, a hitbox in its pixels.
void describeVariant(const std::vector<PackFrame>& frames, const ScaleVariant& variant, int grid,
                     int pixels, Atlas& atlas) {
  atlas.scale = scaleText(variant);
  for (AtlasPage& page : atlas.pages) {
    for (AtlasFrame& frame : page.frames) {
      const Image& image = *frames[std::size_t(frame.index)].image;
      const int width = roundedUp(image.width, grid);
      const int height = roundedUp(image.height, grid);
      if (width != image.width) frame.pivotX = frame.pivotX * image.width / width;
      if (height != image.height) frame.pivotY = frame.pivotY * image.height / height;
      frame.hitbox = scaledOutward(frame.hitbox, pixels, grid);
    }
  }
}

}  // namespace

std::string parseScaleVariants(std::string_view text, std::vector<ScaleVariant>& variants) {
  variants.clear();
  while (true) {
    const std::size_t comma = text.find(',');
    const std::string_view pair = text.substr(0, comma);
    const std::size_t colon = pair.find(':');
    if (colon == std::string_view::npos) {
      return "'" + std::string(pair) + "' is not SCALE:SUFFIX (write 1: for a suffix left empty)";
    }
    ScaleVariant variant{thousandthsOf(pair.substr(0, colon)), std::string(pair.substr(colon + 1))};
    const std::string scale(pair.substr(0, colon));
    if (variant.thousandths < 0) {
      return "'" + scale + "' is not a decimal scale of at most three decimals";
    }
    if (variant.thousandths == 0 || variant.thousandths > kMaxVariantScale * kThousand) {
      return "the scale " + scale + " is not above 0 and at most " +
             std::to_string(kMaxVariantScale);
    }
    if (variant.suffix.find('/') != std::string::npos) {
      return "the suffix '" + variant.suffix + "' holds a /: it names files, not folders";
    }
    if (std::any_of(variants.begin(), variants.end(),
                    [&](const ScaleVariant& v) { return v.suffix == variant.suffix; })) {
      return "the suffix '" + variant.suffix + "' is given twice: each variant needs its own";
    }
    variants.push_back(std::move(variant));
    if (variants.size() > std::size_t(kMaxScaleVariants)) {
      return "more than " + std::to_string(kMaxScaleVariants) + " variants";
    }
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  if (const int grid = variantGrid(variants); grid > kMaxVariantGrid) {
    return "these scales make whole pixels only of frames aligned to " + std::to_string(grid) +
           " pixels (at most " + std::to_string(kMaxVariantGrid) +
           "): choose scales such as 2, 1.5, 1, 0.75, 0.5, 0.25";
  }
  return {};
}

std::string scaleText(const ScaleVariant& variant) {
  std::string text = std::to_string(variant.thousandths / kThousand);
  int fraction = variant.thousandths % kThousand;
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
  int grid = 1;
  for (const ScaleVariant& variant : variants)
    grid = std::lcm(grid, gridOf(variant.thousandths));
  return grid;
}

std::string packScaleVariants(const std::vector<PackFrame>& frames, const AtlasPackOptions& options,
                              const Document& marks, const std::vector<ScaleVariant>& variants,
                              PackMemo* memo, std::vector<PackedAtlas>& atlases) {
  const int grid = variantGrid(variants);
  std::vector<int> unitPixels;
  for (const ScaleVariant& variant : variants)
    unitPixels.push_back(grid * variant.thousandths / kThousand);
  const int unit = *std::max_element(unitPixels.begin(), unitPixels.end());
  AtlasPackOptions units = options;
  units.scale = 1;
  units.padding = (options.padding + unit - 1) / unit;
  units.extrude = (options.extrude + unit - 1) / unit;
  units.maxSize = std::max(1, options.maxSize / unit);
  std::string error = packAtlasInUnits(frames, units, marks, grid, unitPixels, memo, atlases);
  for (std::size_t i = 0; i < atlases.size(); ++i)
    describeVariant(frames, variants[i], grid, unitPixels[i], atlases[i].atlas);
  return error;
}

AtlasOutputs variantOutputs(const std::vector<Atlas>& atlases,
                            const std::vector<ScaleVariant>& variants, const std::string& pagePath,
                            const std::string& dataPath, AtlasFormat format) {
  AtlasOutputs all;
  // Every variant's untagged animation has one name, so a game plays it by name at any scale.
  const std::string animation = std::filesystem::path(pagePath).stem().string();
  for (std::size_t i = 0; i < atlases.size(); ++i) {
    const std::string& suffix = variants[i].suffix;
    AtlasOutputs outputs = atlasOutputs(
        atlases[i], atlases[i].pages.size(), suffixedPath(pagePath, suffix),
        dataPath.empty() ? dataPath : suffixedPath(dataPath, suffix), format, animation);
    if (!outputs.refusal.empty()) return outputs;
    all.pagePaths.insert(all.pagePaths.end(), outputs.pagePaths.begin(), outputs.pagePaths.end());
    all.data.insert(all.data.end(), outputs.data.begin(), outputs.data.end());
    all.stale.insert(all.stale.end(), outputs.stale.begin(), outputs.stale.end());
  }
  return all;
}

}  // namespace tessaly
