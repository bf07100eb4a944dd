// Atlas data for game engines: where each frame lies on the written page images, how it sits in
// its untrimmed frame, its pivot, hitbox and duration, and the animations that play the frames.
// The data file formats are written from this one description.
#pragma once

#include <string>
#include <vector>

#include "model/animation.h"

namespace tessaly {

struct AtlasRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const AtlasRect&) const = default;
};

struct AtlasFrame {
  std::string name;
  // The file extension name ends in (".png" for "frame_0003.png"), left out by the formats that
  // name frames without one; empty when the name has none (a frame named after its file).
  std::string extension;
  AtlasRect frame;             // the stored pixels on their page
  bool trimmed = false;        // true when frame is only part of the whole frame
  AtlasRect spriteSourceSize;  // that part, relative to the whole frame
  int sourceW = 0;             // the whole frame, in written pixels
  int sourceH = 0;
  double pivotX = 0;  // the centre point relative to the whole frame's size
  double pivotY = 0;
  AtlasRect hitbox;      // the collision box relative to the whole frame, in written pixels
  int durationMs = 100;  // how long the frame shows when played
  int index = 0;         // its place in the frame order of the atlas: 0, 1, ... across the pages
};

// An animation is a tag over frames first .. last of the atlas's frame order (AtlasFrame::index)
// rather than of the document's.
using AtlasAnimation = AnimationTag;

struct AtlasPage {
  std::string image;  // the page's file as the data files refer to it (set when writing)
  int width = 0;
  int height = 0;
  std::vector<AtlasFrame> frames;  // in frame order
};

struct Atlas {
  std::vector<AtlasPage> pages;
  // Numbered pages, written with each format's multi-page form even when there is one page.
  bool multipage = false;
  // The document's tags (tagged), or else one animation of the frames the preview plays (every
  // frame of a pack), which takes the name of the page image when written (nameUntagged).
  std::vector<AtlasAnimation> animations;
  bool tagged = false;
  // The pages' colours are premultiplied by their alpha; recorded by the formats that say so.
  bool premultipliedAlpha = false;
  // How many pixels of the pages a pixel of the frames is, as the data files state it ("2", "0.5"):
  // an engine shows the pages at 1 / scale their size, so atlases of several scales look alike.
  std::string scale = "1";
  // The room a stored picture takes beyond its pixels, in page pixels: the border extruded
  // around it, and the padding on its right and bottom (pages have none on theirs).
  int border = 0;
  int padding = 0;
};

// Names the animation of an atlas without tags, as the data files call it.
void nameUntagged(Atlas& atlas, const std::string& name);
// Every frame of the atlas by its index, null for an index no page holds (a page written in a
// file of its own holds only its frames).
std::vector<const AtlasFrame*> framesByIndex(const Atlas& atlas);
// The frames an animation shows over one cycle, in the order it shows them: last to first in
// reverse, and there and back for ping-pong without showing either end twice in a row
// (0 1 2 3 2 1). Indices no page holds are left out.
std::vector<const AtlasFrame*> playOrder(const std::vector<const AtlasFrame*>& byIndex,
                                         const AtlasAnimation& animation);

// The name frame index gets in atlas data and as a sliced file: "frame_0000.png", ...
std::string frameFileName(int index);
// The extension of those names, ".png".
inline constexpr const char* kFrameFileExtension = ".png";

}  // namespace tessaly
