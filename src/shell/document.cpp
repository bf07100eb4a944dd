/*
 * Keeps the document's frame and sheet lists and brings a document back to its starting settings.
 * resetDocument empties both lists, restores each numeric field, reloads the default shadow from
 * the working directory and pushes the new values into whichever of the controls the window has.
 * initialiseDocument runs it, then loads the cross image and sets the preview delay.
 */
#include "shell/document.h"

#include <filesystem>
#include <system_error>

#include "files/image_io.h"
#include "render/shadow.h"
#include "shell/ids.h"
#include "shell/program.h"
#include "shell/ui.h"

namespace tessaly {

void FrameTable::erase(std::size_t index) {
  if (index >= entries_.size()) return;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
  // Erasing the last entry leaves one default entry rather than an empty table.
  if (entries_.empty()) entries_.resize(1);
}

SourceSheet& SourceSheetList::add() {
  // A new sheet goes just after the current one and becomes current: with sheet 1 of three
  // current, it is inserted at 2.
  const std::size_t at = entries_.empty() ? 0 : static_cast<std::size_t>(current_) + 1;
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), SourceSheet{});
  current_ = static_cast<int>(at);
  return entries_[at];
}

void setControlIfPresent(Ui& ui, int id, int value) {
  // A control the window does not have is skipped rather than set.
  if (ui.hasControl(id)) ui.setControlValue(id, value);
}

std::string workingDirectoryWithSeparator() {
  std::error_code error;
  std::string directory = std::filesystem::current_path(error).string();
  // Ensures a trailing '/' so file names can be appended; on error current_path yields an empty
  // path, which becomes just "/".
  if (directory.empty() || directory.back() != '/') directory += '/';
  return directory;
}

namespace {

void loadDefaultShadow(Program& program) {
  const std::string path = workingDirectoryWithSeparator() + "data/shado1.png";
  // A failed load is reported, and the reset goes on without it.
  if (!replaceShadowSource(program.doc, path)) {
    program.ui.messageBox("Error", "Unable to load the shadow (" + path + ")");
  }
}

}  // namespace

void resetDocument(Program& program) {
  Document& doc = program.doc;
  Ui& ui = program.ui;

  doc.frames.clear();
  doc.sheets.clear();

  doc.playing = 0;
  doc.frameCount = 0;
  setControlIfPresent(ui, control::kPlay, 0);

  doc.sheetWidth = 256;
  doc.sheetHeight = 256;
  doc.docType = 0;
  doc.exportW = 256;
  doc.exportH = 256;
  doc.lineCount = 4;
  doc.framesPerLine = 4;
  doc.frameW = 64;
  doc.frameH = 64;
  doc.previewEnd = 15;
  doc.previewStart = 0;
  doc.sheetAlpha = 255;
  doc.sheetX = 0;
  doc.sheetY = 0;
  doc.centreX = 0;
  doc.centreY = 0;
  doc.bboxX0 = 0;
  doc.bboxY0 = 0;
  doc.bboxY1 = 0;
  doc.bboxX1 = 0;
  doc.shadowAlpha = 255;
  doc.shadowX = 0;
  doc.shadowY = 0;
  doc.shadowSize = 100;

  loadDefaultShadow(program);

  doc.sourceFile.clear();
  doc.sourceDirectory.clear();
  doc.gridColour = packRGB(120, 0, 0);

  if (ui.hasControl(control::kSheetList)) ui.clearList(control::kSheetList);
  setControlIfPresent(ui, control::kPreviewEnd, doc.previewEnd);
  setControlIfPresent(ui, control::kPreviewStart, doc.previewStart);
  setControlIfPresent(ui, control::kFrameW, doc.frameW);
  setControlIfPresent(ui, control::kFrameH, doc.frameH);
  setControlIfPresent(ui, control::kExportW, doc.exportW);
  setControlIfPresent(ui, control::kExportH, doc.exportH);
}

void initialiseDocument(Program& program) {
  resetDocument(program);
  program.doc.crossImage = loadImage("data/cross1.png");
  program.doc.previewDelay = 30;
}

}  // namespace tessaly
