// Frame edits on the document: copy, delete and paste of the current frame with the program's
// own clipboard frame.
#pragma once

#include <cstdint>

#include "model/document.h"

namespace tessaly {

// The clipboard holds the current frame's image (none when it names no frame), where it came
// from and its own duration, pivot and hitbox.
void copyCurrentFrame(Document& doc);
// Removes the current frame; the tags over the frames behind it follow them, and a tag holding
// it ends a frame sooner (or is gone when it was its only frame). When the current frame was the
// last, the one before it becomes current and the selected cell moves to its cell (to 0, 0 when
// fewer than two frames are left).
void deleteCurrentFrame(Document& doc);
// Appends a frame holding the clipboard's image and values, at 0, 0 until the next layout, in no
// tag. It keeps its source when it was copied from a document on the same sources, and has none
// otherwise.
void pasteFrame(Document& doc);
// Mirrors frame index left to right (see mirrorImage) in a new image, so the image it had is
// left as it was for whoever shares it; false when the entry has no image. Only the pixels turn:
// the frame keeps its pivot and hitbox, as the document keeps its centre point and box.
bool mirrorFrameImage(Document& doc, std::int32_t index);
// The same for one entry of any table.
bool mirrorEntry(FrameEntry& entry);
// Keeps the preview range from ending past the last frame (and below 0).
void lowerPreviewEnd(Document& doc);

}  // namespace tessaly
