// The Open serie of Images command: a frame of every image file of one directory.
#pragma once

#include <string>

#include "app/commands/open_mode.h"

namespace tessaly {

struct Program;

// OpenMode::Ask asks for any file of the directory; OpenMode::Reopen scans the directory part of
// directory. Frames follow the natural order of the file names.
void openImageSeries(Program& program, OpenMode mode, const std::string& directory);

}  // namespace tessaly
