// Names for the program's temporary files and folders, and the removal of those that a process
// killed before it could clean up left behind.
#pragma once

#include <string>

namespace tessaly {

// A fresh name in no folder yet: ".tessaly-PID-RANDOM" followed by suffix. The process id tells
// later runs whether its owner is still alive.
std::string temporaryName(const std::string& suffix);

// A fresh name in no folder yet for a file set aside while the file `target` (a name in the same
// folder) is replaced: it carries the target's name, so a later run can give the file back when
// its owner died before the target was in place again. Names too long for that get a plain
// temporary name.
std::string asideName(const std::string& target);

// Removes the files and folders in directory whose names temporaryName gave to a process that no
// longer runs; a staging folder whose move into place had begun has that move finished first,
// and a file set aside whose target is missing is renamed back to it. Nothing else is touched,
// and nothing of a process still running.
void removeLeftovers(const std::string& directory);

}  // namespace tessaly
