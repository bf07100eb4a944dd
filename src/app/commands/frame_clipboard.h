// Cut, copy, paste and delete of the current frame, with the program's own clipboard.
#pragma once

namespace tessaly {

struct Program;

// command is the menu item id: 11 cut, 12 copy, 13 paste, 14 delete.
void editFrame(Program& program, int command);

}  // namespace tessaly
