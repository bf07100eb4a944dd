// The Save document and Open document commands.
#pragma once

namespace tessaly {

struct Program;

void saveDocument(Program& program);
// Resets the document, asks for a document file and opens its sources again.
void openDocument(Program& program);

}  // namespace tessaly
