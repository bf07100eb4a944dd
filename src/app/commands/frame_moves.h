// Moving the frames chosen together to another place, and putting image files in as frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tessaly {

struct Program;

// Moves the chosen frames (the current frame alone when fewer than two are chosen) to just before
// frame place (0 .. frameCount, counted before the move); the user is told when frames carrying
// a whole tag would go inside another tag.
void moveChosenFrames(Program& program, std::int32_t place);
// Moves the chosen frames one place back (step -1) or on (step 1) together; nothing moves past
// the first or the last place.
void shiftChosenFrames(Program& program, int step);
// Loads the image files paths and puts them, in their order, as frames before frame place; when
// one does not load, none is put in and the user is told which and why.
void insertImageFiles(Program& program, std::int32_t place, const std::vector<std::string>& paths);

}  // namespace tessaly
