#include "app/commands/document_commands.h"

#include <array>
#include <string>
#include <utility>

#include "app/commands/open_image_series.h"
#include "app/commands/open_sprite_sheet.h"
#include "app/document_reset.h"
#include "app/ids.h"
#include "app/program.h"
#include "app/window_layout.h"
#include "files/path_text.h"
#include "model/document_file.h"

namespace tessaly {

namespace {

constexpr const char* kPattern = " (*.anf)|*.anf";

void showDocumentInControls(Program& program) {
  const Document& doc = program.doc;
  const std::array<std::pair<int, int>, 18> controls{{
      {control::kShowShadow, doc.shadowOn},
      {control::kShadowAlpha, doc.shadowAlpha},
      {control::kShadowX, doc.shadowX},
      {control::kShadowY, doc.shadowY},
      {control::kShadowSize, doc.shadowSize},
      {control::kSheetX, doc.sheetX},
      {control::kSheetY, doc.sheetY},
      {control::kSheetAlpha, doc.sheetAlpha},
      {control::kExportW, doc.exportW},
      {control::kExportH, doc.exportH},
      {control::kCentreX, doc.centreX},
      {control::kCentreY, doc.centreY},
      {control::kBoxX0, doc.bboxX0},
      {control::kBoxY0, doc.bboxY0},
      {control::kBoxX1, doc.bboxX1},
      {control::kBoxY1, doc.bboxY1},
      {control::kLineCount, doc.lineCount},
      {control::kFramesPerLine, doc.framesPerLine},
  }};
  for (const auto& [id, value] : controls)
    setControlIfPresent(program.ui, id, value);
}

}  // namespace

void saveDocument(Program& program) {
  std::string path =
      program.ui.fileRequester(FileRequest::Save, "Save Document", "", kPattern).value_or("");
  if (path.empty()) return;
  path = withExtension(path, "anf");
  if (!writeDocumentFile(program.doc, path)) {
    program.ui.messageBox("Error", "Unable to save the document (" + path + ")");
  }
}

void openDocument(Program& program) {
  resetDocument(program);
  const std::string path =
      program.ui.fileRequester(FileRequest::Open, "Open Document", "", kPattern).value_or("");
  if (readDocumentFile(path, program.doc)) {
    showDocumentInControls(program);
    if (program.doc.docType != DocType::ImageSeries) {
      openSpriteSheet(program, OpenMode::Reopen);
    } else {
      openImageSeries(program, OpenMode::Reopen, program.doc.sourceDirectory);
    }
  }
  relayoutWindow(program);
}

}  // namespace tessaly
