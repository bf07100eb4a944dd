// Whether the document holds work that is not saved, and what the window shows of it: the title
// and the Undo and Redo items.
#pragma once

#include <string>

namespace tessaly {

struct Program;

// True when Save would write something else than what was last opened or saved.
bool isModified(const Program& program);
// The document as it now is becomes the one opened or saved, under path ("" when untitled).
void markUnmodified(Program& program, const std::string& path);
// The name the title and the questions give the document: its file name, or "untitled".
std::string documentName(const Program& program);
// Shows the title ("Tessaly 0.8.1 - NAME", with " *" while modified) and the Undo and Redo items.
void showDocumentStatus(Program& program);
// Before work that would drop the document: when it is modified, asks whether to save it first.
// True when the work may go on (saved, discarded, or nothing to lose).
bool confirmDiscardChanges(Program& program);

}  // namespace tessaly
