#include "app/document_controls.h"

#include <array>
#include <cstddef>
#include <utility>

#include "app/canvas_mouse.h"
#include "app/commands/views.h"
#include "app/ids.h"
#include "app/program.h"
#include "app/window_layout.h"

namespace tessaly {

namespace {

void showControls(Program& program, const std::pair<int, int>* controls, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    setControlIfPresent(program.ui, controls[i].first, controls[i].second);
}

}  // namespace

void showStoredValues(Program& program) {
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
  showControls(program, controls.data(), controls.size());
}

void showWholeDocument(Program& program) {
  showStoredValues(program);
  const Document& doc = program.doc;
  const std::array<std::pair<int, int>, 6> controls{{
      {control::kFrameW, doc.frameW},
      {control::kFrameH, doc.frameH},
      {control::kPreviewStart, doc.previewStart},
      {control::kPreviewEnd, doc.previewEnd},
      {control::kCurrentFrame, doc.currentFrame},
      {control::kExportMode, static_cast<int>(doc.exportMode)},
  }};
  Ui& ui = program.ui;
  if (ui.hasControl(control::kSheetList)) {
    ui.clearList(control::kSheetList);
    for (std::size_t i = 0; i < doc.sheets.size(); ++i)
      ui.addListItem(control::kSheetList, doc.sheets[i].name);
  }
  showControls(program, controls.data(), controls.size());
  showSelectionStatus(program);
  // The relayout sizes both canvases to the document and redraws the sheet view; the preview,
  // resized after that, is drawn again.
  relayoutWindow(program);
  drawPreview(program, Animation::Hold);
}

}  // namespace tessaly
