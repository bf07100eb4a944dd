// Showing the document in the window: every control that shows one of its fields, and then the
// whole window after the document was replaced or put back.
#pragma once

#include "app/commands/views.h"

namespace tessaly {

struct Program;

// Every control that shows a field of the document shows that field's value (the sheet list
// lists its sheets, the animation drop-down its tags); no control event is raised. Controls the
// window does not have yet are skipped, so it also serves at start-up.
void showDocumentValues(Program& program);
// Everything the window shows of the document after it was replaced (New, an open) or put back
// (undo, redo): the selection in the status bar, every control, the layout and both views. With
// Layout::Redo the frames are laid out first (a layout chosen to fit is told in the status bar).
void showWholeDocument(Program& program, Layout layout);

}  // namespace tessaly
