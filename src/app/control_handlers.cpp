/*
 * Handlers for panel control events. Most of them read values with valueOf, narrow them to the
 * widths of the Document fields, store them and redraw. Edits that move frames use Layout::Redo,
 * sheet looks use Layout::Keep, and preview-only fields use drawPreview with Animation::Hold so
 * that an edit never advances playback. Several handlers write a clamped value back to its spin so
 * the panel shows what was stored. The per-line and line-count handlers check the fit before they
 * touch the document.
 */
#include "app/control_handlers.h"

#include <cstdint>
#include <string>

#include "app/commands/load_shadow.h"
#include "app/commands/views.h"
#include "app/ids.h"
#include "app/program.h"
#include "files/path_text.h"
#include "sheet/preview_animation.h"
#include "sheet/sheet_layout.h"
#include "sheet/slicing.h"

namespace tessaly {

namespace {

int valueOf(const Program& program, int id) {
  return program.ui.controlValue(id);
}

// A spin value below 1 stores 1 and the spin shows it; otherwise its low 8 bits are stored.
std::uint8_t countFromSpin(Program& program, int id) {
  const int value = valueOf(program, id);
  if (value >= 1) return narrow<std::uint8_t>(value);
  // The spin is corrected so that it matches the stored value; 0 or -3 both store and show 1.
  setControlIfPresent(program.ui, id, 1);
  return 1;
}

// value limited to 0 .. frameCount - 1, and 0 when there are no frames.
std::int64_t clampToFrames(std::int64_t value, std::int32_t frameCount) {
  // Worked in 64 bits. The upper bound comes first, so with no frames the value goes to -1 and is
  // then raised to 0. With 10 frames, 15 gives 9 and -2 gives 0.
  const std::int64_t last = static_cast<std::int64_t>(frameCount) - 1;
  if (value > last) value = last;
  if (value < 0) value = 0;
  return value;
}

// An export side: negative becomes 16, above 2048 becomes 2048.
std::int16_t exportSide(int value) {
  // Zero is not negative, so it passes through as 0; -5 gives 16 and 3000 gives 2048.
  if (value < 0) return 16;
  if (value > 2048) return 2048;
  return narrow<std::int16_t>(value);
}

}  // namespace

void onSheetPlacement(Program& program) {
  Document& doc = program.doc;
  doc.sheetX = narrow<std::int16_t>(valueOf(program, control::kSheetX));
  doc.sheetY = narrow<std::int16_t>(valueOf(program, control::kSheetY));
  doc.sheetAlpha = narrow<std::uint8_t>(valueOf(program, control::kSheetAlpha));
  // Placement and alpha move no frames, so the layout is kept.
  drawSheetView(program, Layout::Keep);
}

namespace {

// The count that followed from the other one is shown in its spin, and the sheet laid out again.
void showDerivedCount(Program& program, int derivedSpin, std::uint8_t derived) {
  setControlIfPresent(program.ui, derivedSpin, derived);
  // A count change moves the frames, so the layout is redone.
  drawSheetView(program, Layout::Redo);
}

// False, with the spins back at the layout as it is and the reason in the status bar, when the
// sheet at perLine frames per line would pass 32767 pixels a side.
bool layoutFits(Program& program, std::uint8_t perLine) {
  const Document& doc = program.doc;
  const SheetExtent extent = sheetExtentAt(doc, perLine);
  // With fewer than two frames any count is accepted, whatever the extent.
  if (doc.frames.length() < 2 || extent.fits()) return true;
  // The document still holds the old layout here, because the setters have not run yet, so the
  // spins go back to it.
  setControlIfPresent(program.ui, control::kFramesPerLine, doc.framesPerLine);
  setControlIfPresent(program.ui, control::kLineCount, doc.lineCount);
  program.ui.setStatusText(status::kNote,
                           tooLargeSheetText(perLine, extent) + ", more than 32767: not changed");
  return false;
}

}  // namespace

void onFramesPerLine(Program& program) {
  const std::uint8_t perLine = countFromSpin(program, control::kFramesPerLine);
  // The check comes before setFramesPerLine, so a refused count never reaches the document.
  if (!layoutFits(program, perLine)) return;
  setFramesPerLine(program.doc, perLine);
  showDerivedCount(program, control::kLineCount, program.doc.lineCount);
}

void onLineCount(Program& program) {
  const std::uint8_t lines = countFromSpin(program, control::kLineCount);
  // A line count is checked through the per-line count it implies, roundedLayoutQuotient of the
  // frame count and lines.
  if (!layoutFits(program, roundedLayoutQuotient(program.doc.frameCount, lines))) return;
  setLineCount(program.doc, lines);
  showDerivedCount(program, control::kFramesPerLine, program.doc.framesPerLine);
}

void onFrameSize(Program& program) {
  Document& doc = program.doc;
  doc.frameW = narrow<std::int16_t>(valueOf(program, control::kFrameW));
  doc.frameH = narrow<std::int16_t>(valueOf(program, control::kFrameH));

  std::string& name = program.shell.selectedSheetName;
  // Kept in shell so the name outlives this call. The selected list item wins, and the file-name
  // part of sourceFile is the fallback.
  name = program.ui.selectedItemText(control::kSheetList);
  if (name.empty()) name = fileNamePart(doc.sourceFile);
  // A reslice needs both a name and at least one sheet. With no current sheet it gets a null
  // image.
  if (!name.empty() && !doc.sheets.empty()) {
    const SourceSheet* current = doc.sheets.current();
    resliceSheet(doc, name, current != nullptr ? current->image.get() : nullptr);
  }
  // Redone even without a reslice, because the frame size alone changes the layout.
  drawSheetView(program, Layout::Redo);
}

void onSheetListSelection(Program& program) {
  // No redraw: the name is only remembered for onFrameSize.
  program.shell.selectedSheetName = program.ui.selectedItemText(control::kSheetList);
}

void onShadowSettings(Program& program) {
  Document& doc = program.doc;
  doc.shadowOn = narrow<std::int16_t>(valueOf(program, control::kShowShadow));
  doc.shadowAlpha = narrow<std::int16_t>(valueOf(program, control::kShadowAlpha));
  doc.shadowSize = narrow<std::int16_t>(valueOf(program, control::kShadowSize));
  doc.shadowX = narrow<std::int16_t>(valueOf(program, control::kShadowX));
  doc.shadowY = narrow<std::int16_t>(valueOf(program, control::kShadowY));
  drawSheetView(program, Layout::Keep);
}

void onLoadShadow(Program& program) {
  loadShadowImage(program);
  drawSheetView(program, Layout::Keep);
}

void onNextFrame(Program& program) {
  Document& doc = program.doc;
  // Wraps after the last frame: with 5 frames, 4 goes to 0. With no frames the test is 0 < -1,
  // which is false, so the result stays 0.
  doc.currentFrame = doc.currentFrame < doc.frameCount - 1 ? doc.currentFrame + 1 : 0;
  drawPreview(program, Animation::Hold);
}

void onPreviousFrame(Program& program) {
  Document& doc = program.doc;
  // Wraps from 0 to the last frame: with 5 frames, 0 goes to 4. With no frames it stays 0.
  if (doc.currentFrame < 1) {
    doc.currentFrame = doc.frameCount > 0 ? doc.frameCount - 1 : 0;
  } else {
    doc.currentFrame -= 1;
  }
  drawPreview(program, Animation::Hold);
}

void onCentre(Program& program) {
  Document& doc = program.doc;
  doc.centreX = narrow<std::int16_t>(valueOf(program, control::kCentreX));
  doc.centreY = narrow<std::int16_t>(valueOf(program, control::kCentreY));
  drawPreview(program, Animation::Hold);
}

void onCollisionBox(Program& program) {
  Document& doc = program.doc;
  doc.bboxX0 = narrow<std::int16_t>(valueOf(program, control::kBoxX0));
  doc.bboxY0 = narrow<std::int16_t>(valueOf(program, control::kBoxY0));
  doc.bboxX1 = narrow<std::int16_t>(valueOf(program, control::kBoxX1));
  doc.bboxY1 = narrow<std::int16_t>(valueOf(program, control::kBoxY1));
  drawPreview(program, Animation::Hold);
}

void onPlay(Program& program) {
  Document& doc = program.doc;
  // The toggle's own state is not read: every press flips playing.
  doc.playing = narrow<std::uint8_t>(1 - doc.playing);
  // Only when playing starts. The spin follows only when replayFinishedTag returns true. Nothing
  // is drawn here; idleStep steps the preview while playing is 1.
  if (doc.playing == 1 && replayFinishedTag(doc, program.shell.play)) {
    setControlIfPresent(program.ui, control::kCurrentFrame, doc.currentFrame);
  }
}

void onPreviewRange(Program& program) {
  Document& doc = program.doc;
  // Start is clamped at both ends. End is capped at the last frame and then raised to start, so
  // end >= start. With 10 frames, start 12 and end 3 give 9 and 9; with no frames, 0 and 0.
  const std::int64_t start =
      clampToFrames(valueOf(program, control::kPreviewStart), doc.frameCount);
  std::int64_t end = valueOf(program, control::kPreviewEnd);
  if (end > static_cast<std::int64_t>(doc.frameCount) - 1) end = doc.frameCount - 1;
  if (end < start) end = start;
  doc.previewStart = narrow<std::int16_t>(start);
  doc.previewEnd = narrow<std::int16_t>(end);
  // The stored range is written back to both spins; nothing is redrawn.
  setControlIfPresent(program.ui, control::kPreviewStart, doc.previewStart);
  setControlIfPresent(program.ui, control::kPreviewEnd, doc.previewEnd);
}

void onCurrentFrame(Program& program) {
  Document& doc = program.doc;
  doc.currentFrame =
      narrow<std::int32_t>(clampToFrames(valueOf(program, control::kCurrentFrame), doc.frameCount));
  // The spin shows the clamped frame; with 4 frames, typing 9 shows 3.
  setControlIfPresent(program.ui, control::kCurrentFrame, doc.currentFrame);
  drawPreview(program, Animation::Hold);
}

void onPreviewDelay(Program& program) {
  setPlayedDelay(program.doc, program.shell.play,
                 narrow<std::int16_t>(valueOf(program, control::kPreviewDelay)));
}

void onExportSettings(Program& program) {
  Document& doc = program.doc;
  doc.exportMode = narrow<ExportMode>(valueOf(program, control::kExportMode));
  doc.exportW = exportSide(valueOf(program, control::kExportW));
  doc.exportH = exportSide(valueOf(program, control::kExportH));
  // Whole mode neither resizes the canvas nor redraws the view.
  if (pixelArtFactor(doc.exportMode) > 0) {
    // The scale modes export the whole sheet: the view shows it at its own size.
    program.resizeCanvas(control::kSheetCanvas, doc.sheetWidth, doc.sheetHeight);
    drawSheetView(program, Layout::Keep);
  } else if (doc.exportMode != ExportMode::Whole) {
    // Any other mode shows the canvas at the clamped export size.
    program.resizeCanvas(control::kSheetCanvas, doc.exportW, doc.exportH);
    drawSheetView(program, Layout::Keep);
  }
}

}  // namespace tessaly
