// Bringing the edited frames of a document file back after its sources were opened again.
#pragma once

#include <cstdint>

#include "model/document.h"
#include "model/frame_list.h"

namespace tessaly {

// Makes the frames those the list names, in its order, each taken from the frames opening the
// sources gave (a mirrored one mirrored again); a frame named twice shares its image, mirrored or
// not. Returns how many listed frames could not be restored: a cell or file the sources no longer
// have, a pasted frame, a damaged line, a mirrored image without the memory for it. The preview
// range is kept within the frames.
std::int32_t restoreFrames(Document& doc, const FrameList& list);

}  // namespace tessaly
