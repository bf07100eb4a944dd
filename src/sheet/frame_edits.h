// Frame edits on the document: copy, delete and paste of the current frame or of several frames
// with the program's own clipboard, moving frames and putting new ones among them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/document.h"

namespace tessaly {

// The clipboard holds the current frame's image (none when it names no frame), where it came
// from and its own duration, pivot and hitbox.
void copyCurrentFrame(Document& doc);
// The clipboard holds frames indices (ascending, each naming a frame) in their order.
void copyFrames(Document& doc, const std::vector<std::int32_t>& indices);
// How many frames a paste puts in: 1 after a copy of the current frame even when it had no image.
std::int32_t clipboardLength(const Document& doc);
// Removes the current frame; the tags over the frames behind it follow them, and a tag holding
// it ends a frame sooner (or is gone when it was its only frame). When the current frame was the
// last, the one before it becomes current and the selected cell moves to its cell (to 0, 0 when
// fewer than two frames are left).
void deleteCurrentFrame(Document& doc);
// Removes frames indices (ascending, each naming a frame); the tags follow as for one deleted
// frame. The first frame after them becomes current (the last frame when none is left after
// them), and alone selected.
void deleteFrames(Document& doc, const std::vector<std::int32_t>& indices);
// Puts frames holding the clipboard's images and values before frame place (appends them when
// place is frameCount), at 0, 0 until the next layout. Each keeps its source when it was copied
// from a document on the same sources, and has none otherwise. Frames put inside a tag (after its
// first frame) join it; the tags after them move on. The current frame keeps its index. False,
// with nothing changed, when the document would hold more than kMaxFrames frames.
bool pasteFrames(Document& doc, std::int32_t place);
// Puts entries before frame place, as pasteFrames puts the clipboard's frames, and selects them.
bool insertFrames(Document& doc, std::int32_t place, std::vector<FrameEntry> entries);
// Moves frames indices (ascending, each naming a frame) together, in their order, to just before
// frame place (0 .. frameCount, counted before the move). A tag all of whose frames move goes with
// them; a tag losing some of its frames keeps the others; frames put inside a tag join it. The
// current frame and the selection follow their frames; the moved frames become the selection.
// False, with nothing changed, when frames carrying a whole tag would go inside another tag.
bool moveFrames(Document& doc, const std::vector<std::int32_t>& indices, std::int32_t place);
// Gives frames indices durationMs as their own duration (1 .. kMaxFrameDurationMs), or takes
// their own away when there is none, so they last the delay + 1 ms.
void setFrameDurations(Document& doc, const std::vector<std::int32_t>& indices,
                       std::optional<std::int32_t> durationMs);
// Mirrors frame index left to right (see mirrorImage) in a new image, so the image it had is
// left as it was for whoever shares it; false when the entry has no image. Only the pixels turn:
// the frame keeps its pivot and hitbox, as the document keeps its centre point and box.
bool mirrorFrameImage(Document& doc, std::int32_t index);
// The same for one entry of any table.
bool mirrorEntry(FrameEntry& entry);
// Keeps the preview range from ending past the last frame (and below 0).
void lowerPreviewEnd(Document& doc);

}  // namespace tessaly
