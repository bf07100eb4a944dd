// How an open command finds what it opens.
#pragma once

namespace tessaly {

// Ask: the user picks the file (and, for a sheet, the frame size). AskFolder: the user picks a
// folder (a series only). Given: the user gave the file already (dropped it on the window); a
// sheet still asks for the frame size. Reopen: the source a document file named is opened again.
enum class OpenMode { Ask, AskFolder, Given, Reopen };

}  // namespace tessaly
