// The Open SpriteSheet command, in its normal and re-open modes.
#pragma once

#include <cstdint>
#include <string>

#include "app/commands/open_mode.h"

namespace tessaly {

struct Program;

// OpenMode::Ask asks for the frame size and the file, then makes a new document of the sheet;
// false when a question was cancelled or the image does not load (which is told), and the
// document is then as it was. OpenMode::Reopen uses sourceFile, frameW and frameH as a document
// file set them; a sheet that does not load is told, leaves no frames and gives false. Either way
// the sheet is listed and sliced.
// OpenMode::Given opens path, asking only for the frame size.
bool openSpriteSheet(Program& program, OpenMode mode, const std::string& path = "");
// Reads a frame-size answer: blanks, a sign, then "$" hex, "%" binary or decimal digits; stops at
// the first other character; no digits reads 0. A number too large for 32 bits saturates.
std::int32_t readSizeAnswer(const std::string& text);

}  // namespace tessaly
