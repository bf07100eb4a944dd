#include "atlas/scale_variants.h"

#include <algorithm>
#include <filesystem>
#include <numeric>

namespace tessaly {

namespace {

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

std::string packScaleVariants(const std::vector<PackFrame>& frames, const AtlasPackOptions& options,
                              const Document& marks, const std::vector<ScaleVariant>& variants,
                              PackMemo* memo, std::vector<PackedAtlas>& atlases, bool plan) {
  const int grid = variantGrid(variants);
  std::vector<int> unitPixels;
  for (const ScaleVariant& variant : variants)
    unitPixels.push_back(grid * variant.thousandths / kScaleOne);
  const int unit = *std::max_element(unitPixels.begin(), unitPixels.end());
  AtlasPackOptions units = options;
  units.scale = 1;
  units.padding = (options.padding + unit - 1) / unit;
  units.extrude = (options.extrude + unit - 1) / unit;
  units.maxSize = std::max(1, options.maxSize / unit);
  std::string error = packAtlasInUnits(frames, units, marks, grid, unitPixels, memo, atlases, plan);
  for (std::size_t i = 0; i < atlases.size(); ++i)
    describeVariant(frames, variants[i], grid, unitPixels[i], atlases[i].atlas);
  return error;
}

std::string packEveryVariant(const std::vector<PackFrame>& frames, const AtlasPackOptions& options,
                             const Document& marks, const std::vector<ScaleVariant>& variants,
                             PackMemo* memo, bool plan, std::vector<PackedAtlas>& atlases) {
  if (!variants.empty())
    return packScaleVariants(frames, options, marks, variants, memo, atlases, plan);
  atlases.push_back(plan ? planAtlas(frames, options, marks)
                         : packAtlas(frames, options, marks, memo));
  std::string error = atlases.back().error;
  if (!error.empty()) atlases.clear();
  return error;
}

AtlasOutputs variantOutputs(const std::vector<Atlas>& atlases,
                            const std::vector<ScaleVariant>& variants, const std::string& pagePath,
                            const std::string& dataPath, AtlasFormat format,
                            const PageEncoding& encoding) {
  if (variants.empty()) {
    return atlasOutputs(atlases.front(), atlases.front().pages.size(), pagePath, dataPath, format,
                        encoding);
  }
  AtlasOutputs all;
  // Every variant's untagged animation has one name, so a game plays it by name at any scale.
  const std::string animation = std::filesystem::path(pagePath).stem().string();
  for (std::size_t i = 0; i < atlases.size(); ++i) {
    const std::string& suffix = variants[i].suffix;
    AtlasOutputs outputs = atlasOutputs(
        atlases[i], atlases[i].pages.size(), suffixedPath(pagePath, suffix),
        dataPath.empty() ? dataPath : suffixedPath(dataPath, suffix), format, encoding, animation);
    if (!outputs.refusal.empty()) return outputs;
    all.pagePaths.insert(all.pagePaths.end(), outputs.pagePaths.begin(), outputs.pagePaths.end());
    all.data.insert(all.data.end(), outputs.data.begin(), outputs.data.end());
    all.stale.insert(all.stale.end(), outputs.stale.begin(), outputs.stale.end());
  }
  return all;
}

}  // namespace tessaly
