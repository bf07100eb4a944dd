/*
 * Maps the two canvas ids to their buffers, and resizes a canvas by letting its buffer settle the
 * size and then giving the control that size and telling the window the canvas changed.
 */
#include "app/program.h"

#include "app/ids.h"

namespace tessaly {

CanvasBuffer* Program::canvas(int id) {
  if (id == control::kPreviewCanvas) return &previewCanvas;
  if (id == control::kSheetCanvas) return &sheetCanvas;
  return nullptr;
}

void Program::resizeCanvas(int id, int controlWidth, int controlHeight) {
  CanvasBuffer* buffer = canvas(id);
  if (buffer == nullptr) return;
  buffer->resizeControl(controlWidth, controlHeight);
  Rect geometry = ui.controlGeometry(id);
  geometry.width = buffer->controlWidth;
  geometry.height = buffer->controlHeight;
  ui.setControlGeometry(id, geometry);
  ui.canvasUpdated(id);
}

}  // namespace tessaly
