/*
 * Carries out the clipboard menu commands on the document's frames and redraws after each change.
 * editFrame picks the branch by menu id: the two pastes go through paste, which inserts the
 * clipboard's frames and reports the frame limit when pasteFrames refuses; cut, copy and delete
 * act on framesActedOn when several frames are chosen, otherwise on the current frame alone. Every
 * branch, the "Open an image first" one included, ends by lowering the preview end and sending it
 * to its control.
 */
#include "app/commands/frame_clipboard.h"

#include <cstdint>
#include <string>
#include <vector>

#include "app/canvas_mouse.h"
#include "app/commands/views.h"
#include "app/ids.h"
#include "app/program.h"
#include "sheet/frame_edits.h"

namespace tessaly {

namespace {

// Puts the clipboard's frames before frame place, or tells why not.
void paste(Program& program, std::int32_t place) {
  Document& doc = program.doc;
  // A false result from pasteFrames is reported as the frame limit, with the clipboard's length as
  // the number of frames added.
  if (!pasteFrames(doc, place)) {
    program.ui.messageBox("Error", tooManyFramesText(doc, clipboardLength(doc)));
    return;
  }
  drawSheetView(program, Layout::Redo);
}

}  // namespace

// The sum is taken in 64 bits so it cannot overflow: 10 frames with 5 added reports 15.
std::string tooManyFramesText(const Document& doc, std::int64_t added) {
  return "A document holds at most " + std::to_string(kMaxFrames) + " frames; this would make " +
         std::to_string(std::int64_t{doc.frameCount} + added) + ".";
}

void showFramesRemoved(Program& program) {
  Document& doc = program.doc;
  // With no frame left there is no current frame cell to show, so the selected cell goes back to
  // 0,0.
  if (doc.frameCount < 1) {
    doc.selectedCellX = 0;
    doc.selectedCellY = 0;
    drawSheetView(program, Layout::Redo);
    return;
  }
  layOutSheet(program);
  showCurrentFrameCell(program, doc.currentFrame);
}

void editFrame(Program& program, int command) {
  Document& doc = program.doc;
  if (doc.frameCount <= 0) {
    program.ui.messageBox("Info", "Open an image first");
  } else if (command == menu::kPaste) {
    // Pasting at frameCount puts the clipboard after the last frame; at currentFrame, before the
    // current one.
    paste(program, doc.frameCount);
  } else if (command == menu::kPasteBefore) {
    paste(program, doc.currentFrame);
  } else if (severalChosen(doc)) {
    const std::vector<std::int32_t> chosen = framesActedOn(doc);
    // The two tests share commands: cut copies and then deletes, copy only copies, and delete only
    // deletes.
    if (command == menu::kCut || command == menu::kCopy) copyFrames(doc, chosen);
    if (command == menu::kCut || command == menu::kDelete) {
      deleteFrames(doc, chosen);
      showFramesRemoved(program);
    }
  } else {
    if (command == menu::kCut || command == menu::kCopy) copyCurrentFrame(doc);
    if (command == menu::kCut || command == menu::kDelete) {
      deleteCurrentFrame(doc);
      // The selection becomes the frame now at currentFrame, or is cleared with -1 when no frame
      // is left there, as after deleting the last one.
      doc.selection.selectOnly(doc.namesFrame(doc.currentFrame) ? doc.currentFrame : -1);
      drawSheetView(program, Layout::Redo);
    }
  }
  // Frames may have been removed, so the preview end is brought back into range and shown.
  lowerPreviewEnd(doc);
  setControlIfPresent(program.ui, control::kPreviewEnd, doc.previewEnd);
}

}  // namespace tessaly
