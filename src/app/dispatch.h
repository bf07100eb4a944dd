// The dispatch tables of the event loop: menu items run commands, control events store values
// into the Document and redraw, canvas mouse events move the centre, the box and the selection.
#pragma once

#include <string>
#include <vector>

namespace tessaly {

struct Program;
struct TimelineAction;

enum class MouseAction { None, LeftPress, RightPress, Move };

struct ControlEvent {
  int id = 0;
  // Canvases only: what the mouse did, where (drawing-area pixels), which buttons were held.
  MouseAction mouse = MouseAction::None;
  int mx = 0;
  int my = 0;
  bool leftHeld = false;
  bool rightHeld = false;
};

void runMenuCommand(Program& program, int item);
// Files dropped on the window: opened as the matching open command would, after the same
// question when work would be lost; anything else is refused with a message.
void openDroppedFiles(Program& program, const std::vector<std::string>& paths);
// Each runs as one undoable step when it changes a stored field or the frames, then shows the
// title and the Undo and Redo items.
void handleControlEvent(Program& program, const ControlEvent& event);
// An action of the timeline strip, as one undoable step when it changes the frames or tags.
void runTimelineAction(Program& program, const TimelineAction& action);
// One pass of the idle loop without its sleep: the animation tick while playing.
void idleStep(Program& program);
// The five lines of the About box, joined by CR characters.
std::string aboutText();

}  // namespace tessaly
