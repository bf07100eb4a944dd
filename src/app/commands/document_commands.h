// The Save document, Save document as and Open document commands. A document saved or opened
// becomes the newest recent document.
#pragma once

#include <optional>
#include <string>

namespace tessaly {

struct Program;

// Saves the document to its own file, or asks for one when it has none; true once saved. Frames
// pasted from other images are told about, as they cannot come back when the file is opened.
bool saveDocument(Program& program);
// Asks for a file, proposing the document's own, and saves the document there.
bool saveDocumentAs(Program& program);
// Asks for a document file, then makes a new document of it, opening its sources again and
// restoring its edited frames (those that cannot be are told about); gives the file's path.
// Nothing when cancelled or when the file cannot be read (which is told); the document is then
// as it was.
std::optional<std::string> openDocument(Program& program);
// The same for the document file at path, asking nothing.
std::optional<std::string> openDocumentAt(Program& program, const std::string& path);

}  // namespace tessaly
