#include "app/commands/export_command.h"

#include <filesystem>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/remembered_places.h"
#include "atlas/atlas_format.h"
#include "atlas/describe_sheet.h"
#include "atlas/write_atlas.h"
#include "files/folder_lock.h"
#include "files/image_io.h"
#include "files/path_text.h"
#include "files/same_file.h"
#include "sheet/export_picture.h"

namespace tessaly {

namespace {

// A message box is modal: the busy cursor is lifted while it shows.
void showError(Ui& ui, const std::string& text) {
  ui.setBusy(false);
  ui.messageBox("Error", text);
  ui.setBusy(true);
}

// The message of a write that failed, with the system's reason when there is one.
std::string writeFailureText(const std::string& path, const std::string& cause) {
  return "Unable to write the file (" + path + ")" + (cause.empty() ? "" : ": " + cause);
}

// In the folder of the last export, the document's name with "_sheet.png": never the name of a
// sheet image it may have been opened from.
std::string proposedSheetFile(const Program& program) {
  std::string name = fileNamePart(program.shell.savedAs.path);
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  return lastFolder(program.ui, FileKind::ExportedSheet) + (name.empty() ? "untitled" : name) +
         "_sheet.png";
}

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

// The PNG name chosen in the save requester of an export; empty when cancelled.
std::string askSheetFile(Program& program, const std::string& title) {
  return program.ui
      .fileRequester(FileRequest::Save, title, proposedSheetFile(program),
                     "PNG Files (*.png)|*.png")
      .value_or("");
}

// The picture an export writes, composed with the busy cursor on (the caller lifts it). A failed
// crop leaves the whole sheet to write and a failed resize nothing; both are reported.
ExportPicture composeExport(Ui& ui, const Document& doc) {
  ui.setBusy(true);
  ExportPicture picture = exportPicture(doc);
  if (picture.cropFailed) showError(ui, "unable to crop the image");
  if (picture.resizeFailed) showError(ui, "Unable to resize image");
  return picture;
}

// The files the document is made from: its sheet image or the images of its series, and the
// document file itself. An export over one of them would change what opening the document
// again gives, so it is refused (the Save requester has already asked about replacing a file).
KnownFiles documentInputs(const Program& program) {
  const Document& doc = program.doc;
  KnownFiles inputs;
  if (!program.shell.savedAs.path.empty()) inputs.add(program.shell.savedAs.path);
  if (doc.docType == DocType::SpriteSheet) {
    if (!doc.sourceFile.empty()) inputs.add(doc.sourceFile);
  } else if (doc.seriesFiles) {
    const std::string folder = directoryPart(doc.sourceDirectory);
    for (const std::string& name : *doc.seriesFiles)
      inputs.add(folder + name);
  }
  return inputs;
}

// True, after saying so, when one of outputs is a file the document is made from.
bool refusedOverInput(Program& program, const std::vector<std::string>& outputs) {
  const KnownFiles inputs = documentInputs(program);
  for (const std::string& output : outputs) {
    if (const auto input = inputs.find(output)) {
      program.ui.messageBox("Error", writeFailureText(output, "it is " + *input +
                                                                  ", which the document is made "
                                                                  "from: choose another name"));
      return true;
    }
  }
  return false;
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
  if (failure) ui.messageBox("Error", writeFailureText(failure->path, failure->cause));
}

}  // namespace tessaly
