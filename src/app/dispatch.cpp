#include "app/dispatch.h"

#include "app/canvas_mouse.h"
#include "app/commands/document_commands.h"
#include "app/commands/export_command.h"
#include "app/commands/frame_clipboard.h"
#include "app/commands/mirror_commands.h"
#include "app/commands/open_image_series.h"
#include "app/commands/open_sprite_sheet.h"
#include "app/commands/views.h"
#include "app/control_handlers.h"
#include "app/document_reset.h"
#include "app/ids.h"
#include "app/program.h"
#include "app/window_layout.h"

namespace tessaly {

namespace {

void toggleGrid(Program& program) {
  Document& doc = program.doc;
  doc.showGrid = narrow<std::uint8_t>(1 - doc.showGrid);
  program.ui.setMenuChecked(menu::kShowGrid, doc.showGrid == 1);
  drawSheetView(program, Layout::Keep);
}

}  // namespace

void runMenuCommand(Program& program, int item) {
  switch (item) {
    case menu::kNew:
      resetDocument(program);
      relayoutWindow(program);
      drawSheetView(program, Layout::Keep);
      break;
    case menu::kOpenDocument:
      openDocument(program);  // resets the document itself
      drawSheetView(program, Layout::Redo);
      break;
    case menu::kOpenSeries:
      resetDocument(program);
      openImageSeries(program, OpenMode::Ask, "");
      drawSheetView(program, Layout::Redo);
      break;
    case menu::kOpenSpriteSheet:
      resetDocument(program);
      openSpriteSheet(program, OpenMode::Ask);
      drawSheetView(program, Layout::Redo);
      break;
    case menu::kSaveDocument:
      saveDocument(program);
      break;
    case menu::kExport:
      exportSheet(program);
      break;
    case menu::kQuit:
      program.shell.quitRequested = true;
      break;
    case menu::kCut:
    case menu::kCopy:
    case menu::kPaste:
    case menu::kDelete:
      editFrame(program, item);
      break;
    case menu::kMirrorFrame:
      mirrorFrame(program);
      break;
    case menu::kMirrorSelected:
      mirrorSelectedFrames(program);
      break;
    case menu::kShowGrid:
      toggleGrid(program);
      break;
    case menu::kAbout:
      program.ui.messageBox("About", aboutText());
      break;
    default:
      break;
  }
}

void handleControlEvent(Program& program, const ControlEvent& event) {
  using namespace control;
  switch (event.id) {
    case kSheetX:
    case kSheetY:
    case kSheetAlpha:
      onSheetPlacement(program);
      break;
    case kFramesPerLine:
      onFramesPerLine(program);
      break;
    case kLineCount:
      onLineCount(program);
      break;
    case kFrameW:
    case kFrameH:
      onFrameSize(program);
      break;
    case kSheetList:
      onSheetListSelection(program);
      break;
    case kShowShadow:
    case kShadowX:
    case kShadowY:
    case kShadowAlpha:
    case kShadowSize:
      onShadowSettings(program);
      break;
    case kLoadShadow:
      onLoadShadow(program);
      break;
    case kPreviewCanvas:
      onPreviewCanvasMouse(program, event);
      break;
    case kNextFrame:
      onNextFrame(program);
      break;
    case kPreviousFrame:
      onPreviousFrame(program);
      break;
    case kCentreX:
    case kCentreY:
      onCentre(program);
      break;
    case kBoxX0:
    case kBoxY0:
    case kBoxX1:
    case kBoxY1:
      onCollisionBox(program);
      break;
    case kPlay:
      onPlay(program);
      break;
    case kPreviewStart:
    case kPreviewEnd:
      onPreviewRange(program);
      break;
    case kCurrentFrame:
      onCurrentFrame(program);
      break;
    case kPreviewDelay:
      onPreviewDelay(program);
      break;
    case kExportW:
    case kExportH:
    case kExportMode:
      onExportSettings(program);
      break;
    case kSheetCanvas:
      onSheetViewMouse(program, event);
      break;
    default:
      // The panel, spins 4 and 5, "Self Shadow", the centre list and the scroll area have no
      // action; nor have unknown ids.
      break;
  }
}

void idleStep(Program& program) {
  if (!program.shell.quitRequested && program.doc.playing == 1)
    drawPreview(program, Animation::Step);
}

}  // namespace tessaly
