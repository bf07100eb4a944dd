// The Open serie of Images command: a frame of every image file of one directory.
#pragma once

#include <string>

namespace tessaly {

struct Program;

// Normal mode (reopen false) asks for any file of the directory; re-open mode scans the directory
// part of directory. Frames follow the natural order of the file names.
void openImageSeries(Program& program, bool reopen, const std::string& directory);

}  // namespace tessaly
