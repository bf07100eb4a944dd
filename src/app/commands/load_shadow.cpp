#include "app/commands/load_shadow.h"

#include <optional>
#include <string>

#include "app/program.h"
#include "sheet/shadow.h"

namespace tessaly {

void loadShadowImage(Program& program) {
  const std::optional<std::string> path = program.ui.fileRequester(
      FileRequest::Open, "Open an image for the shadow", "", "Images |*.jpg;*.png;*.bmp");
  if (path && !path->empty()) replaceShadowSource(program.doc, *path);
}

}  // namespace tessaly
