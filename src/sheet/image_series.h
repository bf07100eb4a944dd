// An image series: a frame of every image file of one directory, in the natural order of the
// file names.
#pragma once

#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

#include "files/decode_budget.h"
#include "model/document.h"

namespace tessaly {

// The image files of a folder, or why it could not be listed.
struct ImageFileListing {
  std::vector<std::string> names;  // none when the folder could not be listed
  std::error_code error;           // the system's reason the folder could not be listed
};

// The names of the regular files of directory whose extension is png, jpg, bmp or jpeg in any
// case, in natural order. A folder that cannot be listed (missing, not a folder, not readable)
// gives the reason, never an empty list that would pass for a folder without images.
ImageFileListing listImageFiles(const std::string& directory);

struct ImageSeriesLoad {
  std::error_code unlisted;                  // why the folder could not be listed, if it could not
  std::int32_t files = 0;                    // image files found, which is the new frame count
  std::int32_t unreadable = 0;               // of those, files that did not decode
  std::vector<std::string> unreadableNames;  // the first few of them
  LoadProblem firstProblem;                  // why the first of them did not
};

// Makes frameCount the number of image files of directory (a path ending in a separator). When
// there are any, the frame table gets one entry more than that, the files are loaded in order (a
// file that does not decode leaves its entry to the next image, so the last entries stay empty),
// the frame size becomes the first frame's and the preview countdown the frame count, and each
// frame records its file as its source. With no files nothing else changes; a folder that
// cannot be listed leaves doc as it was.
ImageSeriesLoad loadImageSeries(Document& doc, const std::string& directory);
// Moves into doc what loadImageSeries put into loaded (the frames, their count, tags, sources and
// size, the preview countdown), so a folder can be loaded before the document it replaces is
// dropped.
void takeImageSeries(Document& doc, Document&& loaded);

}  // namespace tessaly
