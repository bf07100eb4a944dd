#include "app/commands/export_command.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/commands/export_outputs.h"
#include "app/program.h"
#include "app/remembered_places.h"
#include "atlas/atlas_format.h"
#include "atlas/describe_sheet.h"
#include "atlas/write_atlas.h"
#include "files/folder_lock.h"
#include "files/image_io.h"
#include "files/path_text.h"
#include "model/atlas_settings.h"
#include "sheet/export_picture.h"

namespace tessaly {

namespace {

// The data formats as the format question lists them, in kAtlasFormats order.
std::vector<std::string> formatChoices() {
  std::vector<std::string> choices;
  for (const AtlasFormat format : kAtlasFormats)
    choices.emplace_back(atlasFormatLabel(format));
  return choices;
}

// The format last chosen, remembered between runs; JSON hash at first.
int rememberedFormat(const Ui& ui) {
  const auto format = atlasFormatNamed(ui.setting("atlasFormat"));
  return format ? static_cast<int>(*format) : 0;
}

// The document keeps what an atlas export of its sheet wrote, so it can be built again; its other
// atlas settings stay as they were. The files are held absolute: the document file stores them
// relative to wherever it is saved, so an untitled document gets them when it is first saved.
void rememberAtlasExport(AtlasSettings& settings, AtlasFormat format, const std::string& pagePath,
                         const std::string& dataPath) {
  const auto absolute = [](const std::string& path) {
    std::error_code error;
    return std::filesystem::absolute(path, error).lexically_normal().string();
  };
  settings.present = true;
  settings.format = format;
  settings.layout = AtlasSettingsLayout::Sheet;
  settings.pageFile = absolute(pagePath);
  settings.dataFile = absolute(dataPath);
}

// The PNG name chosen in the save requester of an export; empty when cancelled.
std::string askSheetFile(Program& program, const std::string& title) {
  return program.ui
      .fileRequester(FileRequest::Save, title, proposedExportFile(program, "_sheet.png"),
                     "PNG Files (*.png)|*.png")
      .value_or("");
}

// The picture an export writes, composed with the busy cursor on (the caller lifts it). A failed
// crop leaves the whole sheet to write and a failed resize nothing; both are reported.
ExportPicture composeExport(Ui& ui, const Document& doc) {
  ui.setBusy(true);
  ExportPicture picture = exportPicture(doc);
  if (picture.cropFailed) showBusyError(ui, "unable to crop the image");
  if (picture.resizeFailed) showBusyError(ui, "Unable to resize image");
  return picture;
}

}  // namespace

void exportSheet(Program& program) {
  Ui& ui = program.ui;
  const std::string chosen = askSheetFile(program, "Export spritesheet");
  if (chosen.empty()) return;
  rememberFolder(ui, FileKind::ExportedSheet, chosen);
  const std::string path = withExtension(chosen, "png");
  if (refusedOverInput(program, {path})) return;

  const ExportPicture picture = composeExport(ui, program.doc);
  if (!picture.image) {
    ui.setBusy(false);
    return;
  }
  bool written = false;
  std::string cause;
  {
    const FolderLock lock({folderOf(path)});
    written = savePng(picture.image.get(), path, &cause);
  }
  ui.setBusy(false);
  // An image left without a picture by a failed scale is not written, and that was reported.
  if (!written && imageExists(picture.image)) ui.messageBox("Error", writeFailureText(path, cause));
}

void exportAtlas(Program& program) {
  Ui& ui = program.ui;
  const std::string chosen = askSheetFile(program, "Export atlas");
  if (chosen.empty()) return;
  const auto choice = ui.choiceRequester("Export atlas", "Atlas data format", formatChoices(),
                                         rememberedFormat(ui));
  if (!choice || *choice < 0 || *choice >= static_cast<int>(std::size(kAtlasFormats))) return;
  const AtlasFormat format = kAtlasFormats[*choice];
  rememberFolder(ui, FileKind::ExportedSheet, chosen);
  ui.setSetting("atlasFormat", std::string(atlasFormatName(format)));
  const std::string path = withExtension(chosen, "png");
  const std::string dataPath =
      std::filesystem::path(path).replace_extension(dataExtension(format)).string();
  if (refusedOverInput(program, {path, dataPath})) return;

  const ExportPicture picture = composeExport(ui, program.doc);
  // Without a picture there is nothing to describe either; a failed scale was reported.
  if (!picture.image || !picture.image->hasPicture()) {
    ui.setBusy(false);
    return;
  }
  // After a failed crop the whole sheet is written, so the data describes the whole sheet.
  const Atlas atlas =
      describeSheet(program.doc, std::filesystem::path(path).stem().string(),
                    picture.cropFailed ? ExportMode::Whole : program.doc.exportMode);
  const AtlasData data = atlasDataFiles(atlas, format, dataPath, {path});
  if (!data.refusal.empty()) {
    ui.setBusy(false);
    ui.messageBox("Error", data.refusal);
    return;
  }
  const auto failure = writeAtlasFiles({picture.image.get()}, {path}, data.files);
  ui.setBusy(false);
  if (failure) {
    ui.messageBox("Error", writeFailureText(failure->path, failure->cause));
    return;
  }
  rememberAtlasExport(program.doc.atlas, format, path, dataPath);
}

}  // namespace tessaly
