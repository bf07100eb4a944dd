#include "app/document_reset.h"

#include <string>

#include "app/ids.h"
#include "app/program.h"
#include "files/image_io.h"
#include "files/program_paths.h"
#include "sheet/shadow.h"

namespace tessaly {

void resetDocument(Program& program) {
  Document& doc = program.doc;
  Ui& ui = program.ui;

  resetDocumentFields(doc);
  setControlIfPresent(ui, control::kPlay, 0);

  const std::string shadowPath = defaultShadowPath();
  if (!replaceShadowSource(doc, shadowPath)) {
    ui.messageBox("Error", "Unable to load the shadow (" + shadowPath + ")");
  }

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
  program.doc.crossImage = loadImage(centreMarkerPath());
  program.doc.previewDelay = 30;
}

}  // namespace tessaly
