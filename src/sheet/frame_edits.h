// Frame edits on the document: copy, delete and paste of the current frame with the program's
// own clipboard frame.
#pragma once

#include "model/document.h"

namespace tessaly {

// The clipboard holds a copy of the current frame's image (none when it names no frame).
void copyCurrentFrame(Document& doc);
// Removes the current frame. When the current frame was the last, the one before it becomes
// current and the selected cell moves to its cell (to 0, 0 when fewer than two frames are left).
void deleteCurrentFrame(Document& doc);
// Appends a frame holding a copy of the clipboard, at 0, 0 until the next layout.
void pasteFrame(Document& doc);
// Keeps the preview range from ending past the last frame (and below 0).
void lowerPreviewEnd(Document& doc);

}  // namespace tessaly
