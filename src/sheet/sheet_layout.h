// The sheet's layout: how frames per line and the number of lines follow from each other, and
// where each frame lies on the sheet.
#pragma once

#include <cstdint>

#include "model/document.h"

namespace tessaly {

// frameCount / divisor as a 32-bit float, taken to the nearest whole number with halves away
// from zero, low 8 bits kept. A divisor of 0 gives 0 instead of an infinite quotient.
std::uint8_t roundedLayoutQuotient(std::int32_t frameCount, std::uint8_t divisor);

// Frames per line given: the number of lines follows from the frame count.
void setFramesPerLine(Document& doc, std::uint8_t framesPerLine);
// Number of lines given: frames per line follow from the frame count.
void setLineCount(Document& doc, std::uint8_t lineCount);
// Frames per line for the current number of lines, a line count of 0 counting as 1.
void fitFramesPerLineToLines(Document& doc);

// Places every frame by its index and its own image size, line by line, and sizes the sheet by
// frame 0. A frame table of one entry is left as it is (false); true when laid out.
bool layOutFrames(Document& doc);

}  // namespace tessaly
