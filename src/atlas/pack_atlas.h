// Builds atlas pages from frames: scaled, trimmed to what shows, stored once when identical,
// laid out on a grid or packed with MaxRects, spaced and extruded; and the atlas describing them.
#pragma once

#include <string>
#include <vector>

#include "atlas/atlas.h"
#include "atlas/pack_memo.h"
#include "model/atlas_settings.h"
#include "raster/raster.h"

namespace tessaly {

struct Document;

enum class AtlasLayout { Grid, MaxRects };

struct PackFrame {
  std::string name;
  std::string extension;  // the extension name ends in, as AtlasFrame::extension
  SharedImage image;
  FrameValues values;  // its own duration, pivot and hitbox, if any
};

struct AtlasPackOptions {
  AtlasLayout layout = AtlasLayout::Grid;
  int columns = 1;      // grid: frames per line
  bool trim = false;    // store only the bounds of what shows
  bool dedupe = false;  // store identical (trimmed) frames once
  int padding = 0;      // pixels between two stored frames, their extrusion included
  int extrude = 0;      // each frame's edge pixels repeated this many times outward
  int maxSize = kDefaultAtlasPageSide;  // maxrects: the largest page side
  bool powerOfTwo = false;
  bool multipage = false;  // maxrects: more pages when one does not hold every frame
  int scale = 1;           // every pixel a scale x scale block
};

struct PackedAtlas {
  Atlas atlas;
  std::vector<ImageHandle> pages;  // the page pictures, as atlas.pages lists them
  std::string error;               // empty when packed; else why nothing can be written
};

// A grid keeps every frame whole (trim and dedupe apply to maxrects): frame i takes column
// i % columns of line i / columns, every cell the size of the largest frame plus the extrusion,
// cells padding pixels apart. marks gives the pivot, hitbox and duration of every frame without
// its own (the centre point, collision box and delay of the preview) and the tags over the
// frames; without tags the animation runs over every frame. Every size and place is
// found from the frames' sizes first: a job whose pages would pass the page limits, or whose
// scaled frames would together pass the run's pixel limit (decodedPixelLimit), is refused before
// any frame is scaled or page made. With memo, MaxRects places the stored pictures as memo
// remembers when their sizes and the limits are the ones it remembers, and memo then remembers
// this packing.
PackedAtlas packAtlas(const std::vector<PackFrame>& frames, const AtlasPackOptions& options,
                      const Document& marks, PackMemo* memo = nullptr);
// The atlas packAtlas would make, found from the frames' sizes and what shows of them, without
// scaling a frame or making a page: no page pictures.
PackedAtlas planAtlas(const std::vector<PackFrame>& frames, const AtlasPackOptions& options,
                      const Document& marks);

// Atlases of several scales from one layout. It counts units of grid x grid frame pixels: every
// frame's canvas grows with transparent pixels on its right and bottom to whole units, and with
// trim what shows of it grows outward to whole units; options' padding, extrude and maxSize count
// units (options.scale is 1). Each of unitPixels gives an atlas where a unit is that many
// pixels, every place and size multiplied; each stored picture is scaled alone from the frame,
// by nearest neighbour when unitPixels / grid is whole, else with the Mitchell filter. The
// pivots and hitboxes are those of the frames at their own size. Gives an empty text and the
// atlases in the order of unitPixels, or why nothing can be written (no atlases); the pixel
// limit holds for all of them together. With plan, only the places and sizes, as planAtlas.
std::string packAtlasInUnits(const std::vector<PackFrame>& frames, const AtlasPackOptions& options,
                             const Document& marks, int grid, const std::vector<int>& unitPixels,
                             PackMemo* memo, std::vector<PackedAtlas>& atlases, bool plan = false);

}  // namespace tessaly
