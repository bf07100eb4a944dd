// Where the program finds the folders and resource images it uses by itself.
//
// The resource images are looked for in "data/" under the working directory first, so a program
// started from its source tree uses the images beside it; when that file does not exist, in the
// installed data folder, found from the folder of the running program (TESSALY_DATA_FROM_BIN,
// "../share/tessaly/" for the usual install layout), so an installed program started from a menu
// or any other folder finds them too.
#pragma once

#include <string>

namespace tessaly {

// The working directory ending in a directory separator.
std::string workingDirectoryWithSeparator();
// The folder of the running program, ending in a separator: the one given to
// useProgramFolder, else the folder of /proc/self/exe; "" when neither is known.
std::string programFolder();
// The window gives the folder its toolkit found (the same as /proc/self/exe on Linux).
void useProgramFolder(const std::string& folder);
// The installed data folder beside the program's folder, ending in a separator ("" when the
// program's folder is unknown).
std::string installedDataFolder();
// The default drop shadow: "data/shado1.png" under the working directory (as a full path) when it
// exists, else the installed one when that exists, else the working-directory path (which the
// failure message names).
std::string defaultShadowPath();
// The centre marker: "data/cross1.png" relative to the working directory when it exists, else the
// installed one when that exists, else the relative path.
std::string centreMarkerPath();

}  // namespace tessaly
