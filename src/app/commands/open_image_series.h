// The Open serie of Images command: a frame of every image file of one directory.
#pragma once

#include <string>

#include "app/commands/open_mode.h"

namespace tessaly {

struct Program;

// OpenMode::Ask asks for any file of the directory and makes a new document of its images;
// false when cancelled or when the directory cannot be read or holds no image file (which is
// told), and the document is then as it was. OpenMode::AskFolder does the same asking for the
// folder itself, which may hold its images in subfolders only (see loadImageSeries).
// OpenMode::Given does the same for the directory part of directory, asking nothing.
// OpenMode::Reopen scans the directory part of directory, and gives false when it told that the
// directory cannot be read, holds no image or that some did not load. Frames follow the natural
// order of the file names; files that do not load are told in one message.
bool openImageSeries(Program& program, OpenMode mode, const std::string& directory);

}  // namespace tessaly
