#include "render/sheet_view.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "render/preview.h"
#include "raster/raster.h"
#include "render/shadow.h"
#include "render/sheet_layers.h"
#include "shell/document.h"
#include "shell/ids.h"
#include "shell/program.h"

namespace tessaly {

namespace {

// A document file or a short image series can leave 0 frames per line; lay the frames out as
// one column then rather than divide by zero.
int columnsOfLayout(const Document& doc) {
  return std::max<int>(1, doc.framesPerLine);
}

// Places every frame by its index and its own image size, and sizes the sheet by frame 0.
void layOutFrames(Program& program) {
  Document& doc = program.doc;
  const std::int64_t columns = columnsOfLayout(doc);
  for (std::int32_t i = 0; doc.namesFrame(i); ++i) {
    FrameEntry& entry = doc.frames[static_cast<std::size_t>(i)];
    entry.x = narrow<std::int16_t>(i % columns * widthOf(entry.image));
    entry.y = narrow<std::int16_t>(i / columns * heightOf(entry.image));
  }
  const ImageHandle& first = doc.frames[0].image;
  const std::int64_t lines = (std::int64_t{doc.frameCount} - 1) / columns + 1;
  doc.sheetWidth = narrow<std::int16_t>(columns * widthOf(first));
  doc.sheetHeight = narrow<std::int16_t>(lines * heightOf(first));

  Ui& ui = program.ui;
  setControlIfPresent(ui, control::kSheetWidth, doc.sheetWidth);
  setControlIfPresent(ui, control::kSheetHeight, doc.sheetHeight);
  ui.setScrollInnerSize(control::kScrollArea, doc.sheetWidth + 100, doc.sheetHeight + 100);
  program.resizeCanvas(control::kSheetCanvas, doc.sheetWidth, doc.sheetHeight);
  program.resizeCanvas(control::kPreviewCanvas, doc.frameW + 5, doc.frameH + 5);
}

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

void drawSelectedCell(DrawingContext& context, const Document& doc) {
  context.setDrawMode(DrawMode::Outline);
  context.drawBox(doc.selectedCellX, doc.selectedCellY, doc.frameW, doc.frameH,
                  packRGBA(250, 250, 250, 120));
  context.drawBox(doc.selectedCellX + 1, doc.selectedCellY + 1, doc.frameW - 2, doc.frameH - 2,
                  packRGBA(0, 0, 0, 120));
}

}  // namespace

void drawSheetCanvas(Program& program, bool relayout) {
  Document& doc = program.doc;
  if (relayout && doc.frames.length() >= 2) layOutFrames(program);
  if (!program.showsCanvases) return;

  const ShadowSize shadowSize = sheetViewShadowSize(doc);
  if (doc.shadowOn == 1) {
    releaseImage(doc.shadowScaled);
    doc.shadowScaled = scaledShadowCopy(doc, shadowSize);
  }

  CanvasBuffer& canvas = program.sheetCanvas;
  DrawingContext context;
  if (context.beginDrawing(&canvas)) {
    drawBackgrounds(context, canvas, doc);
    drawShadowsAndFrames(context, doc, doc.shadowScaled.get(), shadowSize);
    if (doc.showGrid != 0) drawGrid(context, doc);
    drawSelectedCell(context, doc);
    context.endDrawing();
    program.ui.canvasUpdated(control::kSheetCanvas);
  }
}

void drawSheetView(Program& program, bool relayout) {
  drawSheetCanvas(program, relayout);
  drawPreview(program, program.doc.playing == 1);
}

}  // namespace tessaly
