// What the export commands share about the files they write: the name proposed, the refusal of
// an output that is one of the document's own files, and how a failure is told.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

struct Program;
class Ui;

// In the folder of the last export, the document's name followed by suffix ("_sheet.png"):
// never the name of a sheet image the document may have been opened from.
std::string proposedExportFile(const Program& program, std::string_view suffix);

// True, after saying so, when one of outputs is a file the document is made from.
bool refusedOverInput(Program& program, const std::vector<std::string>& outputs);

// The message of a write that failed, with the system's reason when there is one.
std::string writeFailureText(const std::string& path, const std::string& cause);

// An "Error" box shown during long work: the busy cursor is lifted while it shows.
void showBusyError(Ui& ui, const std::string& text);

}  // namespace tessaly
