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
// frame 0. A frame table of one entry is left as it is (false); true when laid out. Positions
// and sizes past 32767 stop there rather than wrap to negative values.
bool layOutFrames(Document& doc);

// The size layOutFrames gives the sheet at framesPerLine (0 counting as 1), before it is narrowed
// to the sheet's 16-bit sides.
struct SheetExtent {
  std::int64_t width = 0;
  std::int64_t height = 0;
  // True when both sides fit a sheet (at most kMaxImageSide pixels).
  bool fits() const { return width <= kMaxImageSide && height <= kMaxImageSide; }
};
SheetExtent sheetExtentAt(const Document& doc, int framesPerLine);
// The smallest frames per line (1 to 255) whose sheet fits; 0 when none does.
std::uint8_t smallestFittingFramesPerLine(const Document& doc);

// What fitting a layout to the sheet's 16-bit sides chose.
struct LayoutChoice {
  enum class Kind {
    Unchanged,      // the sheet fits at the document's own frames per line
    SourceGrid,     // the columns of the source sheet, which fit
    FewestFitting,  // the fewest frames per line that fit
    NothingFits,    // no frames per line from 1 to 255 fits; the document is left as it was
  };
  Kind kind = Kind::Unchanged;
  int framesPerLine = 0;  // the document's own, as laid out (0 counting as 1)
  SheetExtent extent;     // the sheet at the document's own frames per line
};
// Keeps the document's frames per line when its sheet fits 32767 pixels a side. Else a sprite
// sheet takes its source sheet's columns when they fit, and anything else the fewest frames per
// line that fit; the number of lines follows (setFramesPerLine).
LayoutChoice fitLayoutToSheetSize(Document& doc);

}  // namespace tessaly
