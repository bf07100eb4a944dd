#include "render/export_sheet.h"

#include <string>

#include "files/image_io.h"
#include "files/path_text.h"
#include "render/shadow.h"
#include "render/sheet_layers.h"
#include "shell/document.h"
#include "shell/program.h"

namespace tessaly {

namespace {

// A message box is modal: the busy cursor is lifted while it shows.
void showError(Ui& ui, const std::string& text) {
  ui.setBusy(false);
  ui.messageBox("Error", text);
  ui.setBusy(true);
}

// The image to write after cropping or scaling the composed sheet as exportMode asks.
const Image* imageToWrite(Ui& ui, const Document& doc, Image& sheet, ImageHandle& cropped) {
  if (doc.exportMode == 1) {
    cropped = cropImage(&sheet, doc.exportX, doc.exportY, doc.exportW, doc.exportH);
    if (cropped) return cropped.get();
    showError(ui, "unable to crop the image");
  } else if (doc.exportMode == 2) {
    // A failed scale leaves the sheet without a picture, so nothing is written.
    if (!scaleImage(&sheet, doc.exportW, doc.exportH)) showError(ui, "Unable to resize image");
  }
  return &sheet;
}

}  // namespace

ImageHandle composeSheet(const Document& doc) {
  ImageHandle sheet = newZeroedImage(doc.sheetWidth, doc.sheetHeight, 32);
  if (!sheet) return nullptr;

  const ShadowSize shadowSize = percentShadowSize(doc);
  ImageHandle shadow;
  if (doc.shadowOn == 1) shadow = scaledShadowCopy(doc, shadowSize);

  DrawingContext context;
  if (!context.beginDrawing(sheet.get())) return sheet;
  drawShadowsAndFrames(context, doc, shadow.get(), shadowSize);
  context.endDrawing();
  return sheet;
}

void exportSheet(Program& program) {
  Ui& ui = program.ui;
  const std::string chosen =
      ui.saveFileRequester("Export spritesheet", "", "PNG Files (*.png)|*.png", -1);
  if (chosen.empty()) return;

  ui.setBusy(true);
  ImageHandle sheet = composeSheet(program.doc);
  if (!sheet) {
    ui.setBusy(false);
    return;
  }
  const std::string path = withExtension(chosen, "png");
  ImageHandle cropped;
  const Image* image = imageToWrite(ui, program.doc, *sheet, cropped);
  const bool written = savePng(image, path);
  ui.setBusy(false);
  // An image left without a picture by a failed scale is not written, and that was reported.
  if (!written && imageExists(image)) {
    ui.messageBox("Error", "Unable to write the file (" + path + ")");
  }
}

}  // namespace tessaly
