#include "cli/sheet_commands.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "cli/atlas_json.h"
#include "cli/headless_program.h"
#include "cli/progress.h"
#include "cli/staged_file.h"
#include "files/document_file.h"
#include "files/path_text.h"
#include "frames/open_image_series.h"
#include "render/export_sheet.h"
#include "render/sheet_view.h"
#include "shell/dispatch.h"
#include "shell/ids.h"

namespace tessaly::cli {

namespace {

namespace fs = std::filesystem;

// The user sets a control and the window dispatches its event.
void setControl(HeadlessProgram& headless, int id, int value) {
  headless.ui.userSets(id, value);
  handleControlEvent(headless.program, ControlEvent{id});
}

// An image series counts every file that passes the name test, loaded or not; frames left
// without an image mean a file would not decode.
std::string unreadSeriesFiles(const Document& doc, const std::string& folder) {
  int unread = 0;
  for (int i = 0; i < doc.frameCount; ++i) {
    if (doc.frameImage(i) == nullptr) ++unread;
  }
  if (unread == 0) return {};
  return std::to_string(unread) + " of the " + std::to_string(doc.frameCount) + " image files in " +
         folder + " could not be read (damaged or not an image)";
}

void layOut(HeadlessProgram& headless, const CliOptions& options) {
  if (options.perLine) {
    setControl(headless, control::kFramesPerLine, *options.perLine);
  } else if (options.lines) {
    setControl(headless, control::kLineCount, *options.lines);
  } else if (headless.program.doc.frames.length() >= 2) {
    // A table of one entry is not laid out again, and the open command has drawn the view.
    drawSheetView(headless.program, true);
  }
  // Fewer frames than half the lines round to 0 frames per line; one per line is the sheet
  // that makes sense then.
  if (headless.program.doc.framesPerLine == 0) setControl(headless, control::kFramesPerLine, 1);
}

// A series keeps the preview range of a new document (0 to 15); like a sliced sheet, the atlas
// animation should run over every frame.
void previewEveryFrame(HeadlessProgram& headless) {
  headless.ui.userSets(control::kPreviewStart, 0);
  setControl(headless, control::kPreviewEnd, headless.program.doc.frameCount - 1);
}

std::string whyNotWritten(const Document& doc, const std::string& path) {
  if (doc.sheetWidth < 1 || doc.sheetHeight < 1) {
    return "the sheet is " + std::to_string(doc.sheetWidth) + "x" +
           std::to_string(doc.sheetHeight) + " pixels: nothing to write";
  }
  std::error_code error;
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty() && !fs::is_directory(parent, error)) {
    return "cannot write " + path + ": no such folder " + parent.string();
  }
  return "cannot write " + path;
}

// The sheet as the atlas file refers to it: relative to the atlas file's folder.
std::string imageReference(const std::string& pngPath, const std::string& jsonPath) {
  std::error_code error;
  const fs::path png = fs::absolute(pngPath, error);
  const fs::path base = fs::absolute(jsonPath, error).parent_path();
  const fs::path relative = png.lexically_relative(base);
  return (relative.empty() ? png : relative).generic_string();
}

int exportWithAtlas(HeadlessProgram& headless, const CliOptions& options, Progress& progress,
                    std::ostream& err) {
  const Document& doc = headless.program.doc;
  const std::string pngPath = withExtension(options.output, "png");
  StagedFile png(pngPath);
  headless.ui.saveAnswers["Export spritesheet"] = png.stagingPath();
  headless.ui.showPathAs(png.stagingPath(), pngPath);
  progress.show("exporting " + pngPath);
  exportSheet(headless.program);
  progress.clear();
  if (!png.written()) return reportFailure(err, whyNotWritten(doc, pngPath));
  if (headless.ui.failureReported()) return kExitFailure;

  std::optional<StagedFile> json;
  if (!options.json.empty()) {
    json.emplace(options.json);
    const Atlas atlas = describeAtlas(doc, imageReference(pngPath, options.json),
                                      fs::path(pngPath).stem().string());
    if (!writeStagedText(*json, atlasJson(atlas))) {
      return reportFailure(err, "cannot write " + options.json);
    }
  }
  if (!png.commit()) return reportFailure(err, "cannot write " + pngPath);
  if (json && !json->commit()) {
    std::error_code ignored;
    fs::remove(pngPath, ignored);
    return reportFailure(err, "cannot write " + options.json);
  }
  if (doc.shadowOn == 1) headless.ui.printHeldWarnings();
  return kExitSuccess;
}

}  // namespace

int runPack(const CliOptions& options, std::ostream& err, bool showProgress) {
  std::error_code error;
  if (!fs::is_directory(options.input, error)) {
    return reportFailure(
        err, "cannot open folder " + options.input +
                 (fs::exists(options.input, error) ? ": not a folder" : ": no such folder"));
  }
  Progress progress(err, showProgress);
  HeadlessProgram headless(err);
  const Document& doc = headless.program.doc;
  std::string folder = options.input;
  if (folder.back() != '/') folder += '/';
  // The series requester returns a file of the folder; only its folder part is used.
  headless.ui.openFilesAnswers["Open"] = folder;
  progress.show("reading " + folder);
  openImageSeries(headless.program, false, "");
  progress.clear();
  if (headless.ui.failureReported()) {
    return reportFailure(err, "no .png, .jpg, .jpeg or .bmp file in " + folder);
  }
  if (const std::string unread = unreadSeriesFiles(doc, folder); !unread.empty()) {
    return reportFailure(err, unread);
  }
  layOut(headless, options);
  previewEveryFrame(headless);
  return exportWithAtlas(headless, options, progress, err);
}

int runExport(const CliOptions& options, std::ostream& err, bool showProgress) {
  std::error_code error;
  if (!fs::is_regular_file(options.input, error)) {
    return reportFailure(err, "cannot open document " + options.input + ": no such file");
  }
  Progress progress(err, showProgress);
  HeadlessProgram headless(err);
  Document& doc = headless.program.doc;
  headless.ui.openAnswers["Open Document"] = options.input;
  progress.show("opening " + options.input);
  openDocument(headless.program);
  progress.clear();
  if (headless.ui.failureReported()) {
    return reportFailure(err,
                         "the document's image folder " + doc.sourceDirectory + " holds no image");
  }
  if (doc.docType != 0) {
    const SourceSheet* sheet = doc.sheets.current();
    if (doc.sourceFile.empty()) return reportFailure(err, "the document names no sheet image");
    if (sheet == nullptr || !imageExists(sheet->image)) {
      return reportFailure(err, unreadableImageText(doc.sourceFile));
    }
    if (doc.frameCount == 0) {
      return reportFailure(err, "the sheet " + doc.sourceFile + " is smaller than one frame of " +
                                    std::to_string(doc.frameW) + "x" + std::to_string(doc.frameH));
    }
  } else if (const std::string unread = unreadSeriesFiles(doc, doc.sourceDirectory);
             !unread.empty()) {
    return reportFailure(err, unread);
  }
  layOut(headless, CliOptions{});
  if (doc.docType == 0) previewEveryFrame(headless);
  // The export size spins stop at 2048; the command line takes any size a sheet can have.
  if (options.crop) {
    doc.exportMode = 1;
    doc.exportX = narrow<std::int16_t>(options.crop->x);
    doc.exportY = narrow<std::int16_t>(options.crop->y);
    doc.exportW = narrow<std::int16_t>(options.crop->width);
    doc.exportH = narrow<std::int16_t>(options.crop->height);
  } else if (options.resize) {
    doc.exportMode = 2;
    doc.exportW = narrow<std::int16_t>(options.resize->width);
    doc.exportH = narrow<std::int16_t>(options.resize->height);
  }
  return exportWithAtlas(headless, options, progress, err);
}

}  // namespace tessaly::cli
