/*
 * Carries out the shadow tab's Load button: it asks for an image in the last shadow folder,
 * remembers that folder, and hands the path to replaceShadowSource.
 */
#include "app/commands/load_shadow.h"

#include <optional>
#include <string>

#include "app/program.h"
#include "app/remembered_places.h"
#include "sheet/shadow.h"

namespace tessaly {

void loadShadowImage(Program& program) {
  const std::optional<std::string> path = program.ui.fileRequester(
      FileRequest::Open, "Open an image for the shadow", lastFolder(program.ui, FileKind::Shadow),
      "Images |*.jpg;*.png;*.bmp");
  // On a cancel or an empty answer, the folder is not remembered.
  if (!path || path->empty()) return;
  rememberFolder(program.ui, FileKind::Shadow, *path);
  replaceShadowSource(program.doc, *path);
}

}  // namespace tessaly
