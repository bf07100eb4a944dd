// Showing the document's values in the window's controls.
#pragma once

namespace tessaly {

struct Program;

// The values a document file stores that have a control: shadow, sheet placement, export size,
// centre, collision box and layout counts.
void showStoredValues(Program& program);
// Everything the window shows of the document after it was put back by an undo or a redo: every
// control, the sheet list, the layout and both views.
void showWholeDocument(Program& program);

}  // namespace tessaly
