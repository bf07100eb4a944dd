// The Save document and Open document commands.
#pragma once

#include <optional>
#include <string>

namespace tessaly {

struct Program;

// Asks for a file and saves the document there; true once saved. Frames pasted from other
// images are told about, as they cannot come back when the file is opened.
bool saveDocument(Program& program);
// Asks for a document file, then makes a new document of it, opening its sources again and
// restoring its edited frames (those that cannot be are told about); gives the file's path.
// Nothing when cancelled or when the file cannot be read (which is told); the document is then
// as it was.
std::optional<std::string> openDocument(Program& program);

}  // namespace tessaly
