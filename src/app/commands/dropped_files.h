// What files dropped on the window or named when it starts open: one document file a document,
// one image a sprite sheet, several images their folder as a series, a folder the series of its
// images.
#pragma once

#include <string>
#include <vector>

namespace tessaly {

struct DroppedFiles {
  enum class Kind { Document, SpriteSheet, Series, Refused };
  Kind kind = Kind::Refused;
  std::string path;    // the document or the image; the folder (ending in a separator) of a series
  std::string reason;  // why a drop is refused
};

// Chooses by the paths alone: a folder, else the extension (".anf"; ".png", ".jpg", ".jpeg" or
// ".bmp" for an image, in any case). Local files come as absolute paths: anything else (the
// address of a file elsewhere) is refused.
DroppedFiles whatDroppedFilesOpen(const std::vector<std::string>& paths);

}  // namespace tessaly
