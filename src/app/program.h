// The whole state of the running program: the Document, the shell's own state and the two canvas
// buffers, with the window interface it talks through. Every command and handler takes it.
#pragma once

#include <cstdint>
#include <string>

#include "app/history.h"
#include "app/ui.h"
#include "model/document.h"
#include "raster/raster.h"
#include "sheet/preview_animation.h"

namespace tessaly {

inline constexpr int kPanelWidth = 200;

struct ShellState {
  bool quitRequested = false;
  std::string selectedSheetName;
  std::int32_t boxDragOriginX = 0;
  std::int32_t boxDragOriginY = 0;
  // What the document was last opened or saved as; it is modified while Save would write
  // something else.
  SavedAs savedAs;
  // The undo merge key of the mouse drag on the preview under way (one step per drag).
  int dragKey = 0;
  // How many screen pixels a side each picture pixel of both views takes (1 to 16).
  int zoom = 1;
  // What the preview plays, as chosen in the animation drop-down; a view setting, never saved.
  PreviewPlay play;
  // The frames before and after the current one show faintly in the preview (View > Onion Skin).
  bool onionSkin = false;
  // The timeline strip is shown under the window's content (View > Timeline).
  bool timeline = false;
  // The tags the animation drop-down lists, so that it is filled again only when they change.
  AnimationTagList listedTags;
};

struct Program {
  explicit Program(Ui& window) : ui(window) {}

  Ui& ui;
  Document doc;
  ShellState shell;
  History history;
  CanvasBuffer previewCanvas{true, 256, 256};  // control 20, sunken border
  CanvasBuffer sheetCanvas{false, 256, 256};   // control 41

  // The buffer of canvas control id, or null for another id.
  CanvasBuffer* canvas(int id);
  // Resizes canvas control id (its buffer and the control itself).
  void resizeCanvas(int id, int controlWidth, int controlHeight);
};

}  // namespace tessaly
