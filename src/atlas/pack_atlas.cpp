#include "atlas/pack_atlas.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "atlas/copy_to_page.h"
#include "atlas/describe_sheet.h"
#include "atlas/maxrects.h"
#include "atlas/trim.h"
#include "files/decode_budget.h"
#include "model/document.h"
#include "raster/parallel_for.h"

namespace tessaly {

namespace {

// One stored picture and where its frames' pixels came from.
struct Stored {
  SharedImage image;  // what goes on the page: the frame trimmed, at its own size until scaled
  int w = 0;          // the size it takes on the page, inside its extrusion
  int h = 0;
  int page = 0;
  int x = 0;  // where it lies on its page (inside its extrusion)
  int y = 0;
  int width() const { return w; }
  int height() const { return h; }
  bool scaled() const { return w != image->width || h != image->height; }
};

// A frame: which stored picture holds it and where that picture sits in the whole frame.
struct Placed {
  int stored = 0;
  AtlasRect trim;  // the stored part, relative to the whole (scaled) frame
  int sourceW = 0;
  int sourceH = 0;
};

std::string sizeText(int w, int h) {
  return std::to_string(w) + "x" + std::to_string(h);
}

std::size_t pixelsHash(const Image& image) {
  return std::hash<std::string_view>{}(
      std::string_view(reinterpret_cast<const char*>(image.pixels.data()), image.pixels.size()));
}

bool samePicture(const Image& a, const Image& b) {
  return a.width == b.width && a.height == b.height && a.depth == b.depth && a.pixels == b.pixels;
}

// The name of the first frame held by stored picture index.
const std::string& frameNameOf(const std::vector<PackFrame>& frames,
                               const std::vector<Placed>& placed, int index) {
  const auto frame = std::find_if(placed.begin(), placed.end(),
                                  [&](const Placed& p) { return p.stored == index; });
  return frames[std::size_t(frame - placed.begin())].name;
}

int roundedUp(int value, int grid) {
  return (value + grid - 1) / grid * grid;
}

// The rectangle grown outward to the nearest multiples of grid.
AtlasRect alignedOutward(const AtlasRect& r, int grid) {
  const int x = r.x / grid * grid;
  const int y = r.y / grid * grid;
  return {x, y, roundedUp(r.x + r.w, grid) - x, roundedUp(r.y + r.h, grid) - y};
}

// What shows of one frame: its bounds (in pixels, grown outward to whole units) and the picture
// cropped to them (null when memory ran short), and whether nothing shows at all.
struct Shown {
  AtlasRect bounds;
  SharedImage image;
  bool blank = false;
  std::size_t hash = 0;  // of the cropped picture's pixels, with dedupe
};

Shown shownPart(const SharedImage& image, const AtlasPackOptions& options, int grid) {
  Shown shown;
  shown.bounds = {0, 0, roundedUp(image->width, grid), roundedUp(image->height, grid)};
  if (options.trim) {
    const AtlasRect opaque = opaqueBounds(*image);
    shown.blank = image->depth == 32 && opaque.w == 1 && opaque.h == 1 &&
                  image->row(opaque.y)[std::size_t(opaque.x) * 4 + 3] == 0;
    shown.bounds = alignedOutward(opaque, grid);
  }
  shown.image = image;
  if (shown.bounds != AtlasRect{0, 0, image->width, image->height}) {
    shown.image =
        cropImage(image.get(), shown.bounds.x, shown.bounds.y, shown.bounds.w, shown.bounds.h);
  }
  if (options.dedupe && shown.image) shown.hash = pixelsHash(*shown.image);
  return shown;
}

// Trims every frame and, with dedupe, keeps one stored picture per distinct one, all at the
// frames' own size: scaling by a whole factor makes every pixel a block, so it multiplies the
// bounds of what shows and keeps equal pictures equal, and nothing is scaled before the whole
// job is known to fit. With a grid above 1, sizes and places count units of grid x grid pixels:
// each frame's canvas grows with transparent pixels on its right and bottom to whole units and
// what shows of it is grown outward to whole units. The frames are trimmed on all cores, then
// stored in their order.
std::string prepareFrames(const std::vector<PackFrame>& frames, const AtlasPackOptions& options,
                          int grid, std::vector<Stored>& stored, std::vector<Placed>& placed) {
  std::vector<Shown> shown(frames.size());
  parallelFor(frames.size(), workerCount(), [&](std::size_t i) {
    if (frames[i].image && frames[i].image->hasPicture())
      shown[i] = shownPart(frames[i].image, options, grid);
  });
  const int k = options.scale;
  std::unordered_multimap<std::size_t, int> byHash;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const PackFrame& frame = frames[i];
    if (!frame.image || !frame.image->hasPicture())
      return "frame " + frame.name + " has no picture";
    SharedImage image = std::move(shown[i].image);
    if (!image) return "not enough memory to trim " + frame.name;
    const AtlasRect& bounds = shown[i].bounds;
    Placed p;
    p.sourceW = roundedUp(frame.image->width, grid) / grid * k;
    p.sourceH = roundedUp(frame.image->height, grid) / grid * k;
    // A frame where nothing shows keeps one pixel (unit), however much it is scaled.
    p.trim = shown[i].blank ? AtlasRect{0, 0, 1, 1}
                            : AtlasRect{bounds.x / grid * k, bounds.y / grid * k,
                                        bounds.w / grid * k, bounds.h / grid * k};
    p.stored = static_cast<int>(stored.size());
    if (options.dedupe) {
      const auto [first, last] = byHash.equal_range(shown[i].hash);
      for (auto it = first; it != last; ++it) {
        if (samePicture(*stored[std::size_t(it->second)].image, *image)) {
          p.stored = it->second;
          break;
        }
      }
      if (p.stored == static_cast<int>(stored.size())) byHash.emplace(shown[i].hash, p.stored);
    }
    if (p.stored == static_cast<int>(stored.size())) {
      stored.push_back({std::move(image), p.trim.w, p.trim.h});
    }
    placed.push_back(p);
  }
  return {};
}

std::string pastLimitText(const std::string& what, std::uint64_t pixels, std::uint64_t limit) {
  return what + " would hold " + std::to_string(pixels) + " pixels, more than the limit of " +
         std::to_string(limit) + " pixels (--max-pixels)";
}

// Where every frame goes: the pictures stored, which one each frame shows, and the pages' sizes.
struct Layout {
  std::vector<Stored> stored;
  std::vector<Placed> placed;
  std::vector<PackSize> pageSizes;
};

// What packing holds in memory at once, from the sizes alone, against the run's pixel limit: the
// scaled pictures, and the pages (with their padding and extruded borders, all composed before
// they are written) of every layout; empty when both fit. scaled names the scaled pictures.
std::string pastPixelLimit(const std::vector<Layout>& layouts, const std::string& scaled) {
  const std::uint64_t limit = decodedPixelLimit();
  std::uint64_t scaledPixels = 0;
  std::uint64_t paged = 0;
  std::size_t pages = 0;
  for (const Layout& layout : layouts) {
    for (const Stored& s : layout.stored) {
      if (s.scaled()) scaledPixels += std::uint64_t(s.width()) * std::uint64_t(s.height());
    }
    for (const PackSize& page : layout.pageSizes)
      paged += std::uint64_t(page.w) * std::uint64_t(page.h);
    pages += layout.pageSizes.size();
  }
  if (scaledPixels > limit) return pastLimitText(scaled, scaledPixels, limit);
  if (paged > limit) {
    return pastLimitText("the " + std::to_string(pages) + (pages == 1 ? " page" : " pages"), paged,
                         limit);
  }
  return {};
}

// Scales every stored picture to the size it was placed at.
std::string scaleStored(const std::vector<PackFrame>& frames, const std::vector<Placed>& placed,
                        ScaleFilter filter, std::vector<Stored>& stored) {
  for (std::size_t i = 0; i < stored.size(); ++i) {
    Stored& s = stored[i];
    if (!s.scaled()) continue;
    ImageHandle larger = cloneImage(s.image);
    if (!larger || !scaleImage(larger.get(), s.width(), s.height(), filter)) {
      return "not enough memory to scale " + frameNameOf(frames, placed, int(i));
    }
    s.image = std::move(larger);
  }
  return {};
}

// Every cell is as large as the largest frame, so frames of different sizes never overlap. A unit
// of the layout is unitPixels pixels of the largest page written.
std::string placeOnGrid(const AtlasPackOptions& options, int unitPixels,
                        std::vector<Stored>& stored, std::vector<PackSize>& pages) {
  std::int64_t cellW = 0;
  std::int64_t cellH = 0;
  for (const Stored& s : stored) {
    cellW = std::max<std::int64_t>(cellW, s.width());
    cellH = std::max<std::int64_t>(cellH, s.height());
  }
  const std::int64_t border = 2 * std::int64_t{options.extrude};
  const std::int64_t stepX = cellW + border + options.padding;
  const std::int64_t stepY = cellH + border + options.padding;
  const std::int64_t columns = std::max(1, options.columns);
  const std::int64_t lines = (std::int64_t(stored.size()) - 1) / columns + 1;
  const std::int64_t width = columns * stepX - options.padding;
  const std::int64_t height = lines * stepY - options.padding;
  const std::int64_t shownWidth = width * unitPixels;
  const std::int64_t shownHeight = height * unitPixels;
  if (shownWidth > kMaxImageSide || shownHeight > kMaxImageSide) {
    return "the sheet would be " + std::to_string(shownWidth) + "x" + std::to_string(shownHeight) +
           " pixels, more than 32767 a side: give " +
           (shownWidth > kMaxImageSide ? "fewer" : "more") + " frames per line (--per-line)";
  }
  for (std::size_t i = 0; i < stored.size(); ++i) {
    stored[i].x = static_cast<int>(std::int64_t(i) % columns * stepX + options.extrude);
    stored[i].y = static_cast<int>(std::int64_t(i) / columns * stepY + options.extrude);
  }
  pages.push_back({static_cast<int>(width), static_cast<int>(height)});
  return {};
}

std::string placeWithMaxRects(const std::vector<PackFrame>& frames,
                              const std::vector<Placed>& placed, const AtlasPackOptions& options,
                              int unitPixels, PackMemo* memo, std::vector<Stored>& stored,
                              std::vector<PackSize>& pages) {
  std::vector<PackSize> sizes;
  for (const Stored& s : stored)
    sizes.push_back({s.width() + 2 * options.extrude, s.height() + 2 * options.extrude});
  const PackLimits limits{options.maxSize, options.padding, options.powerOfTwo, options.multipage};
  const PackedPages packed =
      memo ? packRemembered(sizes, limits, *memo) : packRectangles(sizes, limits);
  if (packed.tooLarge >= 0) {
    const PackSize& s = sizes[std::size_t(packed.tooLarge)];
    const int side = packed.pageSide * unitPixels;
    return "frame " + frameNameOf(frames, placed, packed.tooLarge) + " takes " +
           sizeText(s.w * unitPixels, s.h * unitPixels) + " pixels, more than a page of " +
           sizeText(side, side) + " (--max-size)";
  }
  if (packed.fitOnOnePage >= 0) {
    const int side = packed.pageSide * unitPixels;
    return "only " + std::to_string(packed.fitOnOnePage) + " of the " +
           std::to_string(stored.size()) + " stored frames fit one page of " +
           sizeText(side, side) + ": give --multipack or a larger --max-size";
  }
  for (std::size_t i = 0; i < stored.size(); ++i) {
    stored[i].page = packed.places[i].page;
    stored[i].x = packed.places[i].x + options.extrude;
    stored[i].y = packed.places[i].y + options.extrude;
  }
  pages = packed.pages;
  return {};
}

std::string composePages(const std::vector<Stored>& stored, const std::vector<PackSize>& sizes,
                         int extrude, std::vector<ImageHandle>& pages) {
  for (const PackSize& size : sizes) {
    pages.push_back(newZeroedImage(size.w, size.h, 32));
    if (!pages.back()) return "not enough memory for a page of " + sizeText(size.w, size.h);
  }
  // The layout keeps stored pictures and their extrusions apart, so each one is copied on its own
  // and the order does not matter.
  parallelFor(stored.size(), workerCount(), [&](std::size_t i) {
    const Stored& s = stored[i];
    copyToPage(*s.image, s.x, s.y, extrude, *pages[std::size_t(s.page)]);
  });
  return {};
}

// Every size and place, found from the numbers before a pixel is scaled or a page made; an empty
// text, or why the frames cannot be packed so. Sizes count units of grid x grid frame pixels
// (prepareFrames), unitPixels pixels of the largest page written. MaxRects takes memo's places
// when given and fitting (packRemembered).
std::string layOutFrames(const std::vector<PackFrame>& frames, const AtlasPackOptions& options,
                         int grid, int unitPixels, PackMemo* memo, Layout& layout) {
  if (frames.empty()) return "no frame to pack";
  // A grid keeps every frame whole, in its own cell.
  AtlasPackOptions effective = options;
  if (options.layout == AtlasLayout::Grid) effective.trim = effective.dedupe = false;
  std::string error = prepareFrames(frames, effective, grid, layout.stored, layout.placed);
  if (error.empty()) {
    error = options.layout == AtlasLayout::Grid
                ? placeOnGrid(options, unitPixels, layout.stored, layout.pageSizes)
                : placeWithMaxRects(frames, layout.placed, options, unitPixels, memo, layout.stored,
                                    layout.pageSizes);
  }
  return error;
}

// The layout at unitPixels pixels a unit: every place and size multiplied, the pictures still to
// be scaled.
Layout layoutInPixels(Layout layout, int unitPixels) {
  for (Stored& s : layout.stored) {
    s.x *= unitPixels;
    s.y *= unitPixels;
    s.w *= unitPixels;
    s.h *= unitPixels;
  }
  for (Placed& p : layout.placed) {
    p.trim = {p.trim.x * unitPixels, p.trim.y * unitPixels, p.trim.w * unitPixels,
              p.trim.h * unitPixels};
    p.sourceW *= unitPixels;
    p.sourceH *= unitPixels;
  }
  for (PackSize& page : layout.pageSizes)
    page = {page.w * unitPixels, page.h * unitPixels};
  return layout;
}

// The atlas of frames laid out so, unitPixels page pixels a unit of the layout.
Atlas describeLayout(const std::vector<PackFrame>& frames, const AtlasPackOptions& options,
                     const Document& marks, const Layout& layout, int unitPixels) {
  Atlas atlas;
  atlas.multipage = options.multipage;
  atlas.border = options.extrude * unitPixels;
  atlas.padding = options.padding * unitPixels;
  for (const PackSize& size : layout.pageSizes)
    atlas.pages.push_back({{}, size.w, size.h, {}});
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const Placed& p = layout.placed[i];
    const Stored& s = layout.stored[std::size_t(p.stored)];
    AtlasFrame frame;
    frame.name = frames[i].name;
    frame.extension = frames[i].extension;
    frame.frame = {s.x, s.y, p.trim.w, p.trim.h};
    frame.spriteSourceSize = p.trim;
    frame.sourceW = p.sourceW;
    frame.sourceH = p.sourceH;
    frame.trimmed = frame.spriteSourceSize != AtlasRect{0, 0, p.sourceW, p.sourceH};
    previewMarks(marks, frames[i].values, frames[i].image->width, frames[i].image->height, frame);
    frame.hitbox = {frame.hitbox.x * options.scale, frame.hitbox.y * options.scale,
                    frame.hitbox.w * options.scale, frame.hitbox.h * options.scale};
    frame.durationMs = frameDurationMs(marks, frames[i].values);
    frame.index = static_cast<int>(i);
    atlas.pages[std::size_t(s.page)].frames.push_back(std::move(frame));
  }
  atlas.tagged = !marks.tags.empty();
  atlas.animations = marks.tags.all();
  if (!atlas.tagged && !frames.empty())
    atlas.animations.push_back({{}, 0, static_cast<int>(frames.size()) - 1});
  return atlas;
}

std::string scaledText(int scale) {
  return "the frames scaled by " + std::to_string(scale);
}

}  // namespace

PackedAtlas packAtlas(const std::vector<PackFrame>& frames, const AtlasPackOptions& options,
                      const Document& marks, PackMemo* memo) {
  PackedAtlas result;
  Layout layout;
  result.error = layOutFrames(frames, options, 1, 1, memo, layout);
  if (result.error.empty()) result.error = pastPixelLimit({layout}, scaledText(options.scale));
  if (result.error.empty()) {
    result.error = scaleStored(frames, layout.placed, ScaleFilter::Nearest, layout.stored);
  }
  if (result.error.empty()) {
    result.error = composePages(layout.stored, layout.pageSizes, options.extrude, result.pages);
  }
  if (!result.error.empty()) {
    result.pages.clear();
    return result;
  }
  result.atlas = describeLayout(frames, options, marks, layout, 1);
  return result;
}

PackedAtlas planAtlas(const std::vector<PackFrame>& frames, const AtlasPackOptions& options,
                      const Document& marks) {
  PackedAtlas result;
  Layout layout;
  result.error = layOutFrames(frames, options, 1, 1, nullptr, layout);
  if (result.error.empty()) result.error = pastPixelLimit({layout}, scaledText(options.scale));
  if (result.error.empty()) result.atlas = describeLayout(frames, options, marks, layout, 1);
  return result;
}

std::string packAtlasInUnits(const std::vector<PackFrame>& frames, const AtlasPackOptions& options,
                             const Document& marks, int grid, const std::vector<int>& unitPixels,
                             PackMemo* memo, std::vector<PackedAtlas>& atlases, bool plan) {
  const int largest = *std::max_element(unitPixels.begin(), unitPixels.end());
  Layout units;
  std::string error = layOutFrames(frames, options, grid, largest, memo, units);
  std::vector<Layout> layouts;
  for (const int pixels : unitPixels)
    layouts.push_back(layoutInPixels(units, pixels));
  if (error.empty()) error = pastPixelLimit(layouts, "the frames scaled for every variant");
  for (std::size_t i = 0; error.empty() && i < layouts.size(); ++i) {
    // A whole factor keeps pixel art sharp; any other is resampled smoothly.
    const ScaleFilter filter =
        unitPixels[i] % grid == 0 ? ScaleFilter::Nearest : ScaleFilter::Smooth;
    Layout& layout = layouts[i];
    PackedAtlas atlas;
    if (!plan) error = scaleStored(frames, layout.placed, filter, layout.stored);
    if (error.empty() && !plan) {
      error = composePages(layout.stored, layout.pageSizes, options.extrude * unitPixels[i],
                           atlas.pages);
    }
    atlas.atlas = describeLayout(frames, options, marks, layout, unitPixels[i]);
    atlases.push_back(std::move(atlas));
  }
  if (!error.empty()) atlases.clear();
  return error;
}

}  // namespace tessaly
