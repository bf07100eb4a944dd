/*
 * Puts the document into its starting state: resetDocument sets its first field values and reloads
 * the default shadow, reporting a failed load in a message box. initialiseDocument adds the centre
 * marker and the start-up preview delay, then shows the values.
 */
#include "app/document_reset.h"

#include <string>

#include "app/document_controls.h"
#include "app/program.h"
#include "files/image_io.h"
#include "files/program_paths.h"
#include "sheet/shadow.h"

namespace tessaly {

void resetDocument(Program& program) {
  Document& doc = program.doc;
  resetDocumentFields(doc);
  const std::string shadowPath = defaultShadowPath();
  if (!replaceShadowSource(doc, shadowPath)) {
    program.ui.messageBox("Error", "Unable to load the shadow (" + shadowPath + ")");
  }
}

void initialiseDocument(Program& program) {
  resetDocument(program);
  program.doc.crossImage = loadImage(centreMarkerPath());
  program.doc.previewDelay = kStartUpPreviewDelay;
  showDocumentValues(program);
}

}  // namespace tessaly
