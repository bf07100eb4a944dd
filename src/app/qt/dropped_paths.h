// The files and folders a drag from a file manager carries.
#pragma once

#include <string>
#include <vector>

class QMimeData;

namespace tessaly {

// The paths of a drag's local files and folders; an address of anything else is kept as it is,
// so a drop of it is refused with a message naming it.
std::vector<std::string> droppedPaths(const QMimeData* data);

}  // namespace tessaly
