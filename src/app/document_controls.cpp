/*
 * Copies the Document's fields into the window's controls, and refreshes the whole window after
 * the document was replaced or put back. showDocumentValues sets each value control from a table
 * of id and field pairs, then refills the sheet list and finally the animation drop-down.
 * showWholeDocument runs in a fixed order: the status bar, an optional layout, those values, a
 * relayout and a last preview draw.
 */
#include "app/document_controls.h"

#include <array>
#include <cstddef>
#include <utility>

#include "app/animation_choice.h"
#include "app/canvas_mouse.h"
#include "app/ids.h"
#include "app/program.h"
#include "app/window_layout.h"

namespace tessaly {

void showDocumentValues(Program& program) {
  const Document& doc = program.doc;
  Ui& ui = program.ui;
  // The pairs are read from the document as it now is; flags and the export mode enum go in as
  // plain ints.
  const std::array<std::pair<int, int>, 28> controls{{
      {control::kSheetX, doc.sheetX},
      {control::kSheetY, doc.sheetY},
      {control::kSheetAlpha, doc.sheetAlpha},
      {control::kSheetWidth, doc.sheetWidth},
      {control::kSheetHeight, doc.sheetHeight},
      {control::kFramesPerLine, doc.framesPerLine},
      {control::kLineCount, doc.lineCount},
      {control::kFrameW, doc.frameW},
      {control::kFrameH, doc.frameH},
      {control::kShowShadow, doc.shadowOn},
      {control::kShadowX, doc.shadowX},
      {control::kShadowY, doc.shadowY},
      {control::kShadowAlpha, doc.shadowAlpha},
      {control::kShadowSize, doc.shadowSize},
      {control::kCentreX, doc.centreX},
      {control::kCentreY, doc.centreY},
      {control::kBoxX0, doc.bboxX0},
      {control::kBoxY0, doc.bboxY0},
      {control::kBoxX1, doc.bboxX1},
      {control::kBoxY1, doc.bboxY1},
      {control::kPlay, doc.playing},
      {control::kPreviewStart, doc.previewStart},
      {control::kPreviewEnd, doc.previewEnd},
      {control::kCurrentFrame, doc.currentFrame},
      {control::kPreviewDelay, doc.previewDelay},
      {control::kExportW, doc.exportW},
      {control::kExportH, doc.exportH},
      {control::kExportMode, static_cast<int>(doc.exportMode)},
  }};
  for (const auto& [id, value] : controls)
    setControlIfPresent(ui, id, value);
  // The list is cleared before it is refilled, so sheets no longer in the document do not stay
  // listed; without the control nothing is touched.
  if (ui.hasControl(control::kSheetList)) {
    ui.clearList(control::kSheetList);
    for (std::size_t i = 0; i < doc.sheets.size(); ++i)
      ui.addListItem(control::kSheetList, doc.sheets[i].name);
  }
  showAnimationChoice(program);
}

void showWholeDocument(Program& program, Layout layout) {
  // With Layout::Redo the frames are laid out before the controls read the document, so the values
  // shown are the ones after the layout.
  showSelectionStatus(program);
  if (layout == Layout::Redo) layOutSheet(program);
  showDocumentValues(program);
  // The relayout sizes both canvases to the document and redraws the sheet view; the preview,
  // resized after that, is drawn again.
  relayoutWindow(program);
  drawPreview(program, Animation::Hold);
}

}  // namespace tessaly
