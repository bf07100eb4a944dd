// Cutting a sheet image into frames of frameW x frameH cells, line by line.
#pragma once

#include <cstdint>
#include <string>

#include "model/document.h"

namespace tessaly {

// At most this many cells become frames (the first ones, line by line): a sheet cut into tiny
// cells would otherwise make one image per pixel, far past what the views can show.
inline constexpr std::int32_t kMaxSliceCells = kMaxFrames;

// The largest frame side a sheet is cut into, as the frame-size questions and spins allow.
inline constexpr int kLargestFrameSide = 2048;

// The whole cells of frameW x frameH of a sheet: how many per line, and how many in all (at most
// kMaxSliceCells); none for a frame size below 1 x 1 or a missing sheet.
struct CellGrid {
  int columns = 0;
  std::int32_t cells = 0;
};
CellGrid cellGrid(const Image* sheet, int frameW, int frameH);
// Cell `cell` of the grid, counted line by line, as a frame: a transparent 32-bit image with the
// sheet drawn over it. Null when the image cannot be made. Reads the sheet only, so cells may be
// made on several threads at once.
ImageHandle cellImage(const Image* sheet, const CellGrid& grid, std::int32_t cell, int frameW,
                      int frameH);

// Fills the frame table with the whole cells of sheet, each a transparent 32-bit image with the
// cell drawn over it, placed at the cell's position, and sets the preview range over them. A
// frame size below 1 x 1 or a missing sheet gives no cells (and a preview range of 0 .. 0).
void sliceSheet(Document& doc, const Image* sheet);
// Makes image, loaded from path, the document's sheet: its source file and folder, a new current
// entry of the sheet list, and the frames cut from it, with the number of lines that follows from
// the frames per line; the document becomes a sheet document. A missing image is listed too and
// gives no frames.
void openSheetImage(Document& doc, const std::string& path, SharedImage image);
// Releases every frame and slices the listed sheet named like sheetName's file-name part again
// (image when no sheet has that name), making it current; the preview range stays.
void resliceSheet(Document& doc, const std::string& sheetName, const Image* image);

}  // namespace tessaly
