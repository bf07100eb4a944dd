#include "app/commands/export_command.h"

#include <string>

#include "app/program.h"
#include "app/remembered_places.h"
#include "files/folder_lock.h"
#include "files/image_io.h"
#include "files/path_text.h"
#include "sheet/export_picture.h"

namespace tessaly {

namespace {

// A message box is modal: the busy cursor is lifted while it shows.
void showError(Ui& ui, const std::string& text) {
  ui.setBusy(false);
  ui.messageBox("Error", text);
  ui.setBusy(true);
}

// In the folder of the last export, the document's name with "_sheet.png": never the name of a
// sheet image it may have been opened from.
std::string proposedSheetFile(const Program& program) {
  std::string name = fileNamePart(program.shell.savedAs.path);
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  return lastFolder(program.ui, FileKind::ExportedSheet) + (name.empty() ? "untitled" : name) +
         "_sheet.png";
}

}  // namespace

void exportSheet(Program& program) {
  Ui& ui = program.ui;
  const std::string chosen = ui.fileRequester(FileRequest::Save, "Export spritesheet",
                                              proposedSheetFile(program), "PNG Files (*.png)|*.png")
                                 .value_or("");
  if (chosen.empty()) return;
  rememberFolder(ui, FileKind::ExportedSheet, chosen);

  ui.setBusy(true);
  const ExportPicture picture = exportPicture(program.doc);
  if (!picture.image) {
    ui.setBusy(false);
    return;
  }
  const std::string path = withExtension(chosen, "png");
  // A failed crop writes the whole sheet; a failed resize leaves nothing to write.
  if (picture.cropFailed) showError(ui, "unable to crop the image");
  if (picture.resizeFailed) showError(ui, "Unable to resize image");
  bool written = false;
  {
    const FolderLock lock({folderOf(path)});
    written = savePng(picture.image.get(), path);
  }
  ui.setBusy(false);
  // An image left without a picture by a failed scale is not written, and that was reported.
  if (!written && imageExists(picture.image)) {
    ui.messageBox("Error", "Unable to write the file (" + path + ")");
  }
}

}  // namespace tessaly
