/*
 * Cuts a sheet image into a grid of whole cells and turns each cell into a frame image. cellGrid
 * counts the cells, capped at kMaxSliceCells, and cellImage copies one cell by drawing the whole
 * sheet shifted so that the cell lands at the origin. fillFrames rebuilds the document's frame
 * table and its list of cell sources from those two. sliceSheet also sets the preview range,
 * openSheetImage first lists a newly loaded sheet, and resliceSheet picks an already listed sheet
 * by name.
 */
#include "sheet/slicing.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "files/path_text.h"
#include "sheet/sheet_layout.h"

namespace tessaly {

CellGrid cellGrid(const Image* sheet, int frameW, int frameH) {
  // A zero or negative frame side would divide by zero below, so it gives an empty grid.
  if (frameW < 1 || frameH < 1) return {};
  // Integer division drops partial cells: a 100-pixel-wide sheet cut into 32-pixel frames gives 3
  // columns.
  const int columns = widthOf(sheet) / frameW;
  const int lines = heightOf(sheet) / frameH;
  // Both factors are at most kMaxImageSide, so the product fits in 64 bits.
  const std::int64_t cells = std::int64_t{columns} * lines;
  // Only the cell count is capped; columns stays whole, so cell / columns still gives the right
  // line for every kept cell.
  return {columns, static_cast<std::int32_t>(std::min<std::int64_t>(cells, kMaxSliceCells))};
}

ImageHandle cellImage(const Image* sheet, const CellGrid& grid, std::int32_t cell, int frameW,
                      int frameH) {
  ImageHandle image = newZeroedImage(frameW, frameH, 32);
  DrawingContext context;
  if (context.beginDrawing(image.get())) {
    context.setDrawMode(DrawMode::Blend);
    context.blitImage(sheet, -(cell % grid.columns) * frameW, -(cell / grid.columns) * frameH, 255);
    context.endDrawing();
  }
  return image;
}

namespace {

// Makes one frame per whole cell of sheet, in line order, at the cell's position.
void fillFrames(Document& doc, const Image* sheet) {
  const int frameW = doc.frameW;
  const int frameH = doc.frameH;
  const CellGrid grid = cellGrid(sheet, frameW, frameH);
  doc.frameCount = grid.cells;
  replaceFrameTable(doc, static_cast<std::size_t>(grid.cells));
  // The cell sources are gathered in a separate list and handed over once the loop ends.
  auto sources = std::make_shared<std::vector<FrameSource>>();
  sources->reserve(static_cast<std::size_t>(grid.cells));
  for (std::int32_t i = 0; i < grid.cells; ++i) {
    const int column = i % grid.columns;
    const int line = i / grid.columns;
    FrameEntry& entry = doc.frames[static_cast<std::size_t>(i)];
    entry.image = cellImage(sheet, grid, i, frameW, frameH);
    entry.x = narrow<std::int16_t>(column * frameW);
    entry.y = narrow<std::int16_t>(line * frameH);
    entry.source = FrameSource{FrameSource::Kind::Cell, i};
    sources->push_back(entry.source);
  }
  // The frames now come from cells of one sheet, so the series file list is dropped.
  doc.seriesFiles.reset();
  doc.openedSources = std::move(sources);
}

}  // namespace

void sliceSheet(Document& doc, const Image* sheet) {
  fillFrames(doc, sheet);
  previewEveryFrame(doc);
}

void openSheetImage(Document& doc, const std::string& path, SharedImage image) {
  doc.sourceFile = path;
  doc.sourceDirectory = directoryPart(path);
  SourceSheet& sheet = doc.sheets.add();
  sheet.image = std::move(image);
  sheet.index = static_cast<std::int32_t>(doc.sheets.size()) - 1;
  sheet.width = narrow<std::int16_t>(widthOf(sheet.image));
  sheet.height = narrow<std::int16_t>(heightOf(sheet.image));
  sheet.name = fileNamePart(path);
  sliceSheet(doc, sheet.image.get());
  // The frames are laid out at the document's frames per line; the number of lines follows, as
  // when frames per line are chosen.
  setFramesPerLine(doc, doc.framesPerLine);
  doc.docType = DocType::SpriteSheet;
}

void resliceSheet(Document& doc, const std::string& sheetName, const Image* image) {
  SourceSheetList& sheets = doc.sheets;
  const std::string name = fileNamePart(sheetName);

  const Image* sheet = image;
  // When no listed name matches, the last listed sheet becomes current; a match below replaces
  // that choice.
  if (!sheets.empty()) sheets.setCurrentIndex(static_cast<int>(sheets.size()) - 1);
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    if (sheets[i].name == name) {
      sheets.setCurrentIndex(static_cast<int>(i));
      sheet = sheets[i].image.get();
      break;
    }
  }

  fillFrames(doc, sheet);
}

}  // namespace tessaly
