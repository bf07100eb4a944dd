// How an open command finds what it opens.
#pragma once

namespace tessaly {

// Ask: the user picks the file (and, for a sheet, the frame size). Reopen: the source a document
// file named is opened again.
enum class OpenMode { Ask, Reopen };

}  // namespace tessaly
