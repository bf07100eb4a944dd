#include "app/dispatch.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/animation_choice.h"
#include "app/canvas_mouse.h"
#include "app/commands/document_commands.h"
#include "app/commands/dropped_files.h"
#include "app/commands/export_animation.h"
#include "app/commands/export_command.h"
#include "app/commands/frame_clipboard.h"
#include "app/commands/frame_moves.h"
#include "app/commands/mirror_commands.h"
#include "app/commands/open_image_series.h"
#include "app/commands/open_sprite_sheet.h"
#include "app/commands/tag_edits.h"
#include "app/commands/timeline_shown.h"
#include "app/commands/undo_commands.h"
#include "app/commands/views.h"
#include "app/control_handlers.h"
#include "app/document_controls.h"
#include "app/document_reset.h"
#include "app/document_status.h"
#include "app/ids.h"
#include "app/program.h"
#include "app/remembered_places.h"
#include "app/timeline_action.h"
#include "app/zoom.h"

namespace tessaly {

namespace {

void toggleOnionSkin(Program& program) {
  program.shell.onionSkin = !program.shell.onionSkin;
  program.ui.setMenuChecked(menu::kOnionSkin, program.shell.onionSkin);
  drawPreview(program, Animation::Hold);
}

void toggleGrid(Program& program) {
  Document& doc = program.doc;
  doc.showGrid = narrow<std::uint8_t>(1 - doc.showGrid);
  program.ui.setMenuChecked(menu::kShowGrid, doc.showGrid == 1);
  drawSheetView(program, Layout::Keep);
}

// New and every open end here: the document that took the place of the one before plays its
// first tag, is laid out and shown whole, every control with its value, and is what was last
// opened, from path ("" for New, an image or a folder of images).
void showReplacingDocument(Program& program, const std::string& path) {
  chooseFirstAnimation(program);
  showWholeDocument(program, Layout::Redo);
  markUnmodified(program, path);
}

// A document that opened (nothing when the open was cancelled or failed before replacing it)
// previews every frame it has: no document stores a range.
void showOpened(Program& program, std::optional<std::string> path) {
  if (!path) return;
  previewEveryFrame(program.doc);
  showReplacingDocument(program, *path);
}

// The path of a recent document, or nothing when the list has no such entry or the file is gone;
// a file that is gone leaves the list, and the user is told.
std::optional<std::string> recentDocumentThere(Program& program, int index) {
  const std::vector<std::string> recent = recentDocuments(program.ui);
  if (index >= int(recent.size())) return std::nullopt;
  const std::string& path = recent[std::size_t(index)];
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    program.ui.messageBox("Error", "The document " + path +
                                       " is no longer there; it leaves the "
                                       "list of recent files.");
    forgetDocument(program.ui, path);
    return std::nullopt;
  }
  return path;
}

// The commands that replace the document, which ask about unsaved changes before their step.
bool replacesDocument(int item) {
  return item == menu::kNew || item == menu::kOpenDocument || item == menu::kOpenSeries ||
         item == menu::kOpenSpriteSheet || item == menu::kOpenFolder;
}

// After every command and control event: the animation drop-down follows the tags (an edit of
// the frames may have taken one away), the title and the Undo and Redo items the document.
void showAfterEvent(Program& program) {
  showAnimationChoice(program);
  showDocumentStatus(program);
}

std::optional<std::string> untitledWhen(bool opened) {
  return opened ? std::optional<std::string>("") : std::nullopt;
}

void runCommand(Program& program, int item) {
  switch (item) {
    case menu::kNew:
      resetDocument(program);
      showReplacingDocument(program, "");
      break;
    case menu::kOpenDocument:
      showOpened(program, openDocument(program));
      break;
    case menu::kOpenSeries:
      showOpened(program, untitledWhen(openImageSeries(program, OpenMode::Ask, "")));
      break;
    case menu::kOpenFolder:
      showOpened(program, untitledWhen(openImageSeries(program, OpenMode::AskFolder, "")));
      break;
    case menu::kOpenSpriteSheet:
      showOpened(program, untitledWhen(openSpriteSheet(program, OpenMode::Ask)));
      break;
    case menu::kSaveDocument:
      saveDocument(program);
      break;
    case menu::kSaveDocumentAs:
      saveDocumentAs(program);
      break;
    case menu::kExport:
      exportSheet(program);
      break;
    case menu::kExportAtlas:
      exportAtlas(program);
      break;
    case menu::kExportAnimation:
      exportAnimation(program);
      break;
    case menu::kQuit:
      program.shell.quitRequested = confirmDiscardChanges(program);
      break;
    case menu::kCut:
    case menu::kCopy:
    case menu::kPaste:
    case menu::kPasteBefore:
    case menu::kDelete:
      editFrame(program, item);
      break;
    case menu::kSelectAll:
      selectAllFrames(program);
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
    case menu::kOnionSkin:
      toggleOnionSkin(program);
      break;
    case menu::kTimeline:
      toggleTimeline(program);
      break;
    case menu::kZoomIn:
      setZoom(program, program.shell.zoom + 1);
      break;
    case menu::kZoomOut:
      setZoom(program, program.shell.zoom - 1);
      break;
    case menu::kActualSize:
      setZoom(program, 1);
      break;
    case menu::kZoomToFit:
      setZoom(program, fittingZoom(program));
      break;
    case menu::kAbout:
      program.ui.messageBox("About", aboutText());
      break;
    case menu::kUndo:
      undoEdit(program);
      break;
    case menu::kRedo:
      redoEdit(program);
      break;
  }
}

// What the Undo item names a command's step.
std::string menuEditLabel(int item) {
  switch (item) {
    case menu::kNew:
      return "New";
    case menu::kOpenDocument:
      return "Open document";
    case menu::kOpenSeries:
      return "Open serie of Images";
    case menu::kOpenFolder:
      return "Open Folder of Images";
    case menu::kOpenSpriteSheet:
      return "Open SpriteSheet";
    case menu::kCut:
      return "Cut frame";
    case menu::kPaste:
    case menu::kPasteBefore:
      return "Paste frame";
    case menu::kDelete:
      return "Delete frame";
    case menu::kMirrorFrame:
      return "Mirror frame";
    case menu::kMirrorSelected:
      return "Mirror selected frames";
    case menu::kExportAtlas:
      return "Export Atlas";
    default:
      return menu::isRecentItem(item) ? "Open document" : "Change";
  }
}

// What the Undo item names the step of a control or a drag on the preview.
std::string controlEditLabel(const ControlEvent& event) {
  using namespace control;
  switch (event.id) {
    case kSheetX:
    case kSheetY:
      return "Sheet position";
    case kSheetAlpha:
      return "Sheet alpha";
    case kFramesPerLine:
      return "Frames per line";
    case kLineCount:
      return "Lines";
    case kFrameW:
    case kFrameH:
      return "Frame size";
    case kShowShadow:
    case kShadowX:
    case kShadowY:
    case kShadowAlpha:
    case kShadowSize:
      return "Shadow";
    case kCentreX:
    case kCentreY:
      return "Centre";
    case kBoxX0:
    case kBoxY0:
    case kBoxX1:
    case kBoxY1:
      return "Collision box";
    case kExportW:
    case kExportH:
      return "Export size";
    case kPreviewDelay:
      return "Preview delay";
    case kPreviewCanvas:
      return event.mouse == MouseAction::RightPress || event.rightHeld ? "Collision box" : "Centre";
    default:
      return "Change";
  }
}

// The merge key of a control event: changes of one control join one step, and so do the moves
// of one drag on the preview, which each press starts anew.
int mergeKeyOf(Program& program, const ControlEvent& event) {
  if (event.id != control::kPreviewCanvas) return event.id;
  if (event.mouse == MouseAction::LeftPress || event.mouse == MouseAction::RightPress) {
    program.shell.dragKey = program.shell.dragKey <= -1000000 ? -1 : program.shell.dragKey - 1;
  }
  return program.shell.dragKey;
}

}  // namespace

void openDroppedFiles(Program& program, const std::vector<std::string>& paths) {
  const DroppedFiles dropped = whatDroppedFilesOpen(paths);
  using Kind = DroppedFiles::Kind;
  if (dropped.kind == Kind::Refused) {
    program.ui.messageBox("Error", dropped.reason);
    return;
  }
  // The step is named as the menu command that opens the same kind of file.
  const int item = dropped.kind == Kind::Document      ? menu::kOpenDocument
                   : dropped.kind == Kind::SpriteSheet ? menu::kOpenSpriteSheet
                                                       : menu::kOpenSeries;
  // The question comes before the step, so a save it makes is not taken back by an undo.
  if (!confirmDiscardChanges(program)) {
    showAfterEvent(program);
    return;
  }
  recordEdit(program, menuEditLabel(item), 0, [&program, &dropped] {
    switch (dropped.kind) {
      case Kind::Document:
        showOpened(program, openDocumentAt(program, dropped.path));
        break;
      case Kind::SpriteSheet:
        showOpened(program, untitledWhen(openSpriteSheet(program, OpenMode::Given, dropped.path)));
        break;
      case Kind::Series:
        showOpened(program, untitledWhen(openImageSeries(program, OpenMode::Given, dropped.path)));
        break;
      case Kind::Refused:
        break;
    }
  });
  showAfterEvent(program);
}

void runMenuCommand(Program& program, int item) {
  // The unsaved-changes question comes before the step, so a save it makes is not taken back by
  // an undo; a recent document that is gone is told of before it.
  if (item == menu::kUndo || item == menu::kRedo) {
    runCommand(program, item);
  } else if (menu::isRecentItem(item)) {
    const auto path = recentDocumentThere(program, item - menu::kRecentFirst);
    if (path && confirmDiscardChanges(program)) {
      recordEdit(program, menuEditLabel(item), 0,
                 [&] { showOpened(program, openDocumentAt(program, *path)); });
    }
  } else if (!replacesDocument(item) || confirmDiscardChanges(program)) {
    recordEdit(program, menuEditLabel(item), 0, [&] { runCommand(program, item); });
  }
  showAfterEvent(program);
}

namespace {

void dispatchControlEvent(Program& program, const ControlEvent& event) {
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
    case kAnimationChoice:
      onAnimationChoice(program);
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

}  // namespace

void handleControlEvent(Program& program, const ControlEvent& event) {
  recordEdit(program, controlEditLabel(event), mergeKeyOf(program, event),
             [&] { dispatchControlEvent(program, event); });
  showAfterEvent(program);
}

namespace {

// What the Undo item names the step of a timeline action.
std::string timelineEditLabel(const TimelineAction& action) {
  using Kind = TimelineAction::Kind;
  switch (action.kind) {
    case Kind::Move:
    case Kind::Shift:
      return "Move frames";
    case Kind::InsertFiles:
      return "Add frames";
    case Kind::EditDuration:
      return "Frame duration";
    case Kind::NewTag:
      return "New tag";
    case Kind::RenameTag:
      return "Rename tag";
    case Kind::TagDirection:
      return "Tag direction";
    case Kind::TagRepeat:
      return "Tag repeat";
    case Kind::DeleteTag:
      return "Delete tag";
    case Kind::Pick:
      break;
  }
  return "Change";
}

void doTimelineAction(Program& program, const TimelineAction& action) {
  using Kind = TimelineAction::Kind;
  switch (action.kind) {
    case Kind::Pick:
      pickFrame(program, action.frame, action.how);
      break;
    case Kind::Move:
      moveChosenFrames(program, action.place);
      break;
    case Kind::Shift:
      shiftChosenFrames(program, action.step);
      break;
    case Kind::InsertFiles:
      insertImageFiles(program, action.place, action.paths);
      break;
    case Kind::EditDuration:
      editFrameDurations(program, action.frame);
      break;
    case Kind::NewTag:
      newTagFromSelection(program);
      break;
    case Kind::RenameTag:
      renameTag(program, action.tag);
      break;
    case Kind::TagDirection:
      setTagDirection(program, action.tag, action.direction);
      break;
    case Kind::TagRepeat:
      setTagRepeat(program, action.tag);
      break;
    case Kind::DeleteTag:
      deleteTag(program, action.tag);
      break;
  }
}

}  // namespace

void runTimelineAction(Program& program, const TimelineAction& action) {
  recordEdit(program, timelineEditLabel(action), 0, [&] { doTimelineAction(program, action); });
  showAfterEvent(program);
}

void idleStep(Program& program) {
  if (!program.shell.quitRequested && program.doc.playing == 1)
    drawPreview(program, Animation::Step);
}

}  // namespace tessaly
