#include "sheet/sheet_picture.h"

#include <algorithm>

#include "raster/parallel_for.h"
#include "sheet/compose_sheet.h"
#include "sheet/shadow.h"

namespace tessaly {

namespace {

// The canvas in grey with the sheet area over it. The sheet area usually covers the canvas
// whole, so the grey goes only to the strips right of it and below it: the same picture as grey
// everywhere first, without writing the sheet's pixels twice on every redraw.
void drawBackgrounds(DrawingContext& context, const CanvasBuffer& canvas, const Document& doc) {
  const Colour grey = packRGB(120, 120, 120);
  const int sheetRight = std::clamp<int>(doc.sheetWidth, 0, canvas.width);
  const int sheetBottom = std::clamp<int>(doc.sheetHeight, 0, canvas.height);
  context.setDrawMode(DrawMode::Plain);
  context.drawBox(sheetRight, 0, canvas.width - sheetRight, canvas.height, grey);
  context.drawBox(0, sheetBottom, sheetRight, canvas.height - sheetBottom, grey);
  context.drawBox(0, 0, doc.sheetWidth, doc.sheetHeight, packRGB(90, 120, 120));
}

// Lines 0 .. count of the grid along one side; -1 (no lines) when the cell size is below 1.
int gridLineCount(int sheetSide, int cellSide) {
  return cellSide < 1 ? -1 : sheetSide / cellSide;
}

void drawGrid(DrawingContext& context, const Document& doc) {
  const int rows = gridLineCount(doc.sheetHeight, doc.frameH);
  const int columns = gridLineCount(doc.sheetWidth, doc.frameW);
  context.setDrawMode(DrawMode::Plain);
  for (int r = 0; r <= rows; ++r) {
    context.drawLine(0, r * doc.frameH, doc.sheetWidth, 1, doc.gridColour);
  }
  for (int c = 0; c <= columns; ++c) {
    context.drawLine(c * doc.frameW, 0, 1, doc.sheetHeight, doc.gridColour);
  }
}

// The frames chosen together, when there are several: each cell washed in blue.
void drawChosenFrames(DrawingContext& context, const Document& doc) {
  if (!severalChosen(doc)) return;
  context.setDrawMode(DrawMode::Blend);
  for (const std::int32_t index : doc.selection.indices()) {
    if (!doc.namesFrame(index)) continue;
    const FrameEntry& frame = doc.frames[static_cast<std::size_t>(index)];
    context.drawBox(frame.x, frame.y, doc.frameW, doc.frameH, kChosenFrameWash);
  }
}

void drawSelectedCell(DrawingContext& context, const Document& doc) {
  context.setDrawMode(DrawMode::Outline);
  context.drawBox(doc.selectedCellX, doc.selectedCellY, doc.frameW, doc.frameH,
                  packRGBA(250, 250, 250, 120));
  context.drawBox(doc.selectedCellX + 1, doc.selectedCellY + 1, doc.frameW - 2, doc.frameH - 2,
                  packRGBA(0, 0, 0, 120));
}

}  // namespace

bool drawSheetPicture(CanvasBuffer& canvas, Document& doc, PictureMarks marks) {
  const ShadowSize shadowSize = sheetViewShadowSize(doc);
  if (doc.shadowOn == 1) {
    releaseImage(doc.shadowScaled);
    doc.shadowScaled = scaledShadowCopy(doc, shadowSize);
  }

  if (canvas.rgb.empty() || canvas.height < 1) return false;
  // Horizontal bands, two per core, each drawn whole by its own context: every pixel gets the
  // same writes in the same order as on one context, so the picture is the same.
  const int workers = workerCount();
  const int bandRows = std::max(16, (canvas.height + 2 * workers - 1) / (2 * workers));
  const int bands = (canvas.height + bandRows - 1) / bandRows;
  const Document& drawn = doc;
  parallelFor(static_cast<std::size_t>(bands), workers, [&](std::size_t band) {
    const int firstRow = static_cast<int>(band) * bandRows;
    DrawingContext context;
    if (!context.beginDrawing(&canvas, firstRow, std::min(bandRows, canvas.height - firstRow))) {
      return;
    }
    drawBackgrounds(context, canvas, drawn);
    drawShadowsAndFrames(context, drawn, drawn.shadowScaled.get(), shadowSize);
    if (marks == PictureMarks::Drawn) {
      if (drawn.showGrid != 0) drawGrid(context, drawn);
      drawChosenFrames(context, drawn);
      drawSelectedCell(context, drawn);
    }
    context.endDrawing();
  });
  return true;
}

}  // namespace tessaly
