// Atlas data for game engines in the widely used "JSON hash" layout: where each frame lies in the
// written sheet, plus the centre point as each frame's pivot, the collision box as its hitbox and
// the preview range as an animation.
#pragma once

#include <string>
#include <vector>

namespace tessaly {
struct Document;
}

namespace tessaly::cli {

struct AtlasRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const AtlasRect&) const = default;
};

struct AtlasFrame {
  std::string name;
  AtlasRect frame;             // the part of the frame present in the written image
  bool trimmed = false;        // true when the image edge cut part of the frame off
  AtlasRect spriteSourceSize;  // that part, relative to the whole frame
  int sourceW = 0;             // the whole frame, in written pixels
  int sourceH = 0;
  double pivotX = 0;  // the centre point relative to the frame size
  double pivotY = 0;
  AtlasRect hitbox;  // the collision box relative to the frame, in written pixels
};

struct Atlas {
  std::string image;  // the sheet's file name as the JSON file refers to it
  int width = 0;      // size of the written image
  int height = 0;
  std::vector<AtlasFrame> frames;
  std::string animationName;
  std::vector<std::string> animation;  // the frames of the preview range, in order
};

// The name frame index gets in atlas data and as a sliced file: "frame_0000.png", ...
std::string frameFileName(int index);

// Describes the sheet as the export writes it for the document's export mode (whole, cropped to
// the export rectangle, or scaled to the export size). Frames outside the written image, and
// frames without an image, are left out.
Atlas describeAtlas(const Document& doc, const std::string& image,
                    const std::string& animationName);

std::string atlasJson(const Atlas& atlas);

}  // namespace tessaly::cli
