// The Open serie of Images command: a frame of every image file of one directory.
#pragma once

#include <string>

namespace tessaly {

struct Program;

void openImageSeries(Program& program, bool reopen, const std::string& directory);

}  // namespace tessaly
