/*
 * Keeps frames per line and the line count in step with the frame count, and places frames on the
 * sheet. sheetExtentAt predicts the sheet that a given frames per line would give.
 * fitLayoutToSheetSize uses it to choose a value that fits; layOutFrames then writes the positions
 * and the sheet size.
 */
#include "sheet/sheet_layout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tessaly {

std::uint8_t roundedLayoutQuotient(std::int32_t frameCount, std::uint8_t divisor) {
  if (divisor == 0) return 0;
  // Example: 10 frames over 4 gives 2.5, which rounds to 3.
  const float quotient = static_cast<float>(static_cast<double>(frameCount) / divisor);
  return narrow<std::uint8_t>(std::lround(quotient));
}

void setFramesPerLine(Document& doc, std::uint8_t framesPerLine) {
  doc.framesPerLine = framesPerLine;
  doc.lineCount = roundedLayoutQuotient(doc.frameCount, framesPerLine);
}

void setLineCount(Document& doc, std::uint8_t lineCount) {
  doc.lineCount = lineCount;
  doc.framesPerLine = roundedLayoutQuotient(doc.frameCount, lineCount);
}

void fitFramesPerLineToLines(Document& doc) {
  doc.framesPerLine =
      roundedLayoutQuotient(doc.frameCount, std::max<std::uint8_t>(1, doc.lineCount));
}

SheetExtent sheetExtentAt(const Document& doc, int framesPerLine) {
  const std::int64_t columns = std::max(1, framesPerLine);
  // Lines round up: 10 frames at 4 per line take 9 / 4 + 1 = 3 lines, and 0 frames count as 1,
  // giving one line.
  const std::int64_t lines = (std::int64_t{std::max(doc.frameCount, 1)} - 1) / columns + 1;
  // Every cell is sized by frame 0's image, so the frame table must hold at least one entry here.
  return SheetExtent{columns * widthOf(doc.frames[0].image), lines * heightOf(doc.frames[0].image)};
}

std::uint8_t smallestFittingFramesPerLine(const Document& doc) {
  for (int perLine = 1; perLine <= 255; ++perLine) {
    if (sheetExtentAt(doc, perLine).fits()) return static_cast<std::uint8_t>(perLine);
  }
  return 0;
}

LayoutChoice fitLayoutToSheetSize(Document& doc) {
  LayoutChoice choice;
  choice.framesPerLine = std::max<int>(1, doc.framesPerLine);
  choice.extent = sheetExtentAt(doc, choice.framesPerLine);
  // With fewer than two frames there is nothing to rearrange, so the choice stays Unchanged.
  if (doc.frames.length() < 2 || choice.extent.fits()) return choice;
  const SourceSheet* sheet = doc.sheets.current();
  if (doc.docType == DocType::SpriteSheet && sheet != nullptr && doc.frameW >= 1) {
    // The source sheet's width over the frame width gives its column count: a 512-pixel sheet of
    // 64-pixel frames has 8.
    const int columns = widthOf(sheet->image) / doc.frameW;
    if (columns >= 1 && columns <= 255 && sheetExtentAt(doc, columns).fits()) {
      choice.kind = LayoutChoice::Kind::SourceGrid;
      setFramesPerLine(doc, static_cast<std::uint8_t>(columns));
      return choice;
    }
  }
  const std::uint8_t fewest = smallestFittingFramesPerLine(doc);
  if (fewest == 0) {
    choice.kind = LayoutChoice::Kind::NothingFits;
    return choice;
  }
  choice.kind = LayoutChoice::Kind::FewestFitting;
  setFramesPerLine(doc, fewest);
  return choice;
}

namespace {

std::int16_t saturated(std::int64_t value) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, -32768, kMaxImageSide));
}

}  // namespace

bool layOutFrames(Document& doc) {
  if (doc.frames.length() < 2) return false;
  // A document file or a short image series can leave 0 frames per line; lay the frames out as
  // one column then rather than divide by zero.
  const std::int64_t columns = std::max<int>(1, doc.framesPerLine);
  for (std::int32_t i = 0; doc.namesFrame(i); ++i) {
    FrameEntry& entry = doc.frames[static_cast<std::size_t>(i)];
    // Each frame is placed by its own image size: at 4 per line, frame 6 lies 2 widths across and
    // 1 height down.
    entry.x = saturated(i % columns * widthOf(entry.image));
    entry.y = saturated(i / columns * heightOf(entry.image));
  }
  const SharedImage& first = doc.frames[0].image;
  const std::int64_t lines = (std::int64_t{doc.frameCount} - 1) / columns + 1;
  doc.sheetWidth = saturated(columns * widthOf(first));
  doc.sheetHeight = saturated(lines * heightOf(first));
  return true;
}

}  // namespace tessaly
