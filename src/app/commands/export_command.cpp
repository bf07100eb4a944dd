#include "app/commands/export_command.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/commands/export_outputs.h"
#include "app/program.h"
#include "app/remembered_places.h"
#include "atlas/atlas_format.h"
#include "atlas/atlas_outputs.h"
#include "atlas/describe_sheet.h"
#include "atlas/document_atlas.h"
#include "atlas/page_encoding.h"
#include "atlas/scale_variants.h"
#include "atlas/write_atlas.h"
#include "files/folder_lock.h"
#include "files/image_io.h"
#include "files/path_text.h"
#include "model/atlas_settings.h"
#include "sheet/export_picture.h"

namespace tessaly {

namespace {

// The format last chosen, remembered between runs; JSON hash at first.
AtlasFormat rememberedFormat(const Ui& ui) {
  return atlasFormatNamed(ui.setting("atlasFormat")).value_or(AtlasFormat::JsonHash);
}

// A path as the document holds its atlas files: absolute, so the document file can store it
// relative to wherever it is saved (an untitled document gets them when it is first saved).
std::string absolutePath(const std::string& path) {
  std::error_code error;
  return std::filesystem::absolute(path, error).lexically_normal().string();
}

// What the dialog offers first: the document's own settings, else those of a sheet written as
// Export SpriteSheet proposes, in the format last chosen.
AtlasSettings proposedSettings(const Program& program) {
  if (program.doc.atlas.present) return program.doc.atlas;
  AtlasSettings settings;
  settings.format = rememberedFormat(program.ui);
  settings.pageFile = absolutePath(proposedExportFile(program, "_sheet.png"));
  settings.dataFile = dataFileBeside(settings.pageFile, settings.format);
  return settings;
}

// The settings as chosen, completed: the page file with its image's extension, the data beside it
// when none was named, both absolute.
AtlasSettings completed(AtlasSettings settings) {
  settings.present = true;
  settings.pageFile = absolutePath(pageFilePath(settings.pageFile, atlasPageEncoding(settings)));
  settings.dataFile =
      absolutePath(settings.dataFile.empty() ? dataFileBeside(settings.pageFile, settings.format)
                                             : settings.dataFile);
  return settings;
}

// Writes the pages and the data in place of the earlier files, all or none, and lifts the busy
// cursor; true once written, else the failure is told.
bool writeAtlas(Ui& ui, const std::vector<const Image*>& pages, const AtlasOutputs& outputs,
                const AtlasSettings& settings) {
  if (!outputs.refusal.empty()) {
    ui.setBusy(false);
    ui.messageBox("Error", outputs.refusal);
    return false;
  }
  const auto failure = writeAtlasFiles(pages, outputs.pagePaths, outputs.data, outputs.stale,
                                       nullptr, atlasPageEncoding(settings));
  ui.setBusy(false);
  if (failure) ui.messageBox("Error", writeFailureText(failure->path, failure->cause));
  return !failure;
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
ExportPicture composeExport(Ui& ui, const Document& doc, ScaleFilter filter = ScaleFilter::Smooth) {
  ui.setBusy(true);
  ExportPicture picture = exportPicture(doc, filter);
  if (picture.cropFailed) showBusyError(ui, "unable to crop the image");
  if (picture.resizeFailed) showBusyError(ui, "Unable to resize image");
  return picture;
}

// The sheet layout: the composed sheet as Export SpriteSheet writes it, or scaled by the settings'
// scale with every pixel a block, and its description. After a failed crop the whole sheet is
// written, so the data describes the whole sheet.
bool writeSheetAtlas(Program& program, const AtlasSettings& settings) {
  Ui& ui = program.ui;
  std::optional<Document> scaled;
  if (settings.scale > 1) {
    scaled = program.doc;
    if (!exportScaled(*scaled, settings.scale)) {
      ui.messageBox("Error", "the sheet scaled by " + std::to_string(settings.scale) +
                                 " would be more than 32767 pixels a side");
      return false;
    }
  }
  const Document& shown = scaled ? *scaled : program.doc;
  const ExportPicture picture =
      composeExport(ui, shown, scaled ? ScaleFilter::Nearest : ScaleFilter::Smooth);
  // Without a picture there is nothing to describe either; a failed scale was reported.
  if (!picture.image || !picture.image->hasPicture()) {
    ui.setBusy(false);
    return false;
  }
  const Atlas atlas =
      describeSheet(shown, {}, picture.cropFailed ? ExportMode::Whole : shown.exportMode);
  return writeAtlas(ui, {picture.image.get()},
                    atlasOutputs(atlas, 1, settings.pageFile, settings.dataFile, settings.format,
                                 atlasPageEncoding(settings)),
                    settings);
}

// The grid and MaxRects layouts: the frames packed as tessaly-cli pack and build pack them, an
// atlas for each scale variant.
bool writePackedAtlas(Program& program, const AtlasSettings& settings) {
  Ui& ui = program.ui;
  ui.setBusy(true);
  std::vector<PackedAtlas> packed;
  if (const std::string error = packDocumentFrames(program.doc, settings, false, packed);
      !error.empty()) {
    ui.setBusy(false);
    ui.messageBox("Error", error);
    return false;
  }
  std::vector<Atlas> atlases;
  std::vector<const Image*> pages;
  for (const PackedAtlas& atlas : packed) {
    atlases.push_back(atlas.atlas);
    for (const ImageHandle& page : atlas.pages)
      pages.push_back(page.get());
  }
  return writeAtlas(ui, pages,
                    variantOutputs(atlases, settings.variants, settings.pageFile, settings.dataFile,
                                   settings.format, atlasPageEncoding(settings)),
                    settings);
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
  const auto preview = [doc = program.doc](const AtlasSettings& settings) {
    return atlasPreviewText(doc, settings);
  };
  const std::optional<AtlasSettings> chosen =
      ui.atlasRequester("Export atlas", proposedSettings(program), preview);
  if (!chosen || chosen->pageFile.empty()) return;
  const AtlasSettings settings = completed(*chosen);
  rememberFolder(ui, FileKind::ExportedSheet, settings.pageFile);
  ui.setSetting("atlasFormat", std::string(atlasFormatName(settings.format)));
  if (const std::string refusal = settingsRefusal(settings); !refusal.empty()) {
    ui.messageBox("Error", refusal);
    return;
  }
  if (refusedOverInput(program, {settings.pageFile, settings.dataFile})) return;
  const bool written = settings.layout == AtlasSettingsLayout::Sheet
                           ? writeSheetAtlas(program, settings)
                           : writePackedAtlas(program, settings);
  if (written) program.doc.atlas = settings;
}

}  // namespace tessaly
