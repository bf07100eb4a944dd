// Where the program finds the folders and resource images it uses by itself.
#pragma once

#include <string>

namespace tessaly {

// The working directory ending in a directory separator.
std::string workingDirectoryWithSeparator();
// The default drop shadow, "data/shado1.png" under the working directory (as a full path).
std::string defaultShadowPath();
// The centre marker, "data/cross1.png" relative to the working directory.
std::string centreMarkerPath();

}  // namespace tessaly
