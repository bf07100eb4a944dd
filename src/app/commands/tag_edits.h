// Editing the animation data of the frames from the window: tags made from the chosen frames,
// renamed, turned, repeated or deleted, and the time each frame shows.
#pragma once

#include <cstdint>
#include <string>

#include "model/animation.h"

namespace tessaly {

struct Program;

// Asks a name and tags the chosen frames (from the first chosen to the last; the current frame
// when fewer than two are chosen); refused with a message when the name is not valid or taken,
// or when the frames overlap a tag.
void newTagFromSelection(Program& program);
// Asks the tag's new name; the preview keeps playing it under that name.
void renameTag(Program& program, const std::string& name);
void setTagDirection(Program& program, const std::string& name, PlayDirection direction);
// Asks how many times the tag plays (0 loops for ever).
void setTagRepeat(Program& program, const std::string& name);
void deleteTag(Program& program, const std::string& name);
// Asks how long frame shows, in milliseconds, and gives that duration to frame, or to every
// chosen frame when frame is one of several chosen together; an empty answer makes them follow
// the preview delay again.
void editFrameDurations(Program& program, std::int32_t frame);

}  // namespace tessaly
