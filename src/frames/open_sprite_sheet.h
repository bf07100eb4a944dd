// The Open SpriteSheet command, in its normal and re-open modes.
#pragma once

#include <cstdint>
#include <string>

namespace tessaly {

struct Program;

void openSpriteSheet(Program& program, bool reopen);
// Reads a frame-size answer: blanks, a sign, then "$" hex, "%" binary or decimal digits; stops at
// the first other character; no digits reads 0.
std::int32_t readSizeAnswer(const std::string& text);

}  // namespace tessaly
