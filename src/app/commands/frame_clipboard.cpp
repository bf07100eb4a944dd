#include "app/commands/frame_clipboard.h"

#include "app/commands/views.h"
#include "app/ids.h"
#include "app/program.h"
#include "sheet/frame_edits.h"

namespace tessaly {

void editFrame(Program& program, int command) {
  Document& doc = program.doc;
  if (doc.frameCount <= 0) {
    program.ui.messageBox("Info", "Open an image first");
  } else {
    if (command == menu::kCut || command == menu::kCopy) copyCurrentFrame(doc);
    if (command == menu::kCut || command == menu::kDelete) {
      deleteCurrentFrame(doc);
      drawSheetView(program, Layout::Redo);
    }
    if (command == menu::kPaste) {
      pasteFrame(doc);
      drawSheetView(program, Layout::Redo);
    }
  }
  lowerPreviewEnd(doc);
  setControlIfPresent(program.ui, control::kPreviewEnd, doc.previewEnd);
}

}  // namespace tessaly
