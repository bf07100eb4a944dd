// Cut, copy, paste and delete of the current frame, or of every frame chosen together when there
// are several, with the program's own clipboard.
#pragma once

#include <cstdint>
#include <string>

namespace tessaly {

struct Document;
struct Program;

// command is the menu item id: 11 cut, 12 copy, 13 paste (after the last frame), 14 delete, or
// 31 paste before the current frame.
void editFrame(Program& program, int command);

// What the user is told when added frames would make the document hold more than kMaxFrames.
std::string tooManyFramesText(const Document& doc, std::int64_t added);
// After frames were removed: the sheet is laid out again and the current frame's cell selected.
void showFramesRemoved(Program& program);

}  // namespace tessaly
