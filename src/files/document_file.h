// The Save document and Open document commands.
#pragma once

namespace tessaly {

struct Program;

void saveDocument(Program& program);
void openDocument(Program& program);

}  // namespace tessaly
