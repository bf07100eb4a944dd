// Atlas data for game engines: where each frame lies on the written page images, how it sits in
// its untrimmed frame, the centre point as its pivot, the collision box as its hitbox, and the
// animation the preview plays. The data file formats are written from this one description.
#pragma once

#include <string>
#include <vector>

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
  AtlasRect hitbox;  // the collision box relative to the whole frame, in written pixels
};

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
  std::string app = "tessaly-cli";  // what wrote it, for the data's meta fields
  std::string animationName;
  std::vector<std::string> animation;  // the frames the preview plays, in order, by name
  int frameDurationMs = 100;           // how long the preview shows each frame
};

// The name frame index gets in atlas data and as a sliced file: "frame_0000.png", ...
std::string frameFileName(int index);
// The extension of those names, ".png".
inline constexpr const char* kFrameFileExtension = ".png";

}  // namespace tessaly
