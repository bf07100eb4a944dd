// The export commands: the composed sheet as a transparent PNG, alone or with its atlas data.
#pragma once

namespace tessaly {

struct Program;

void exportSheet(Program& program);
// Asks for the PNG name and the data format, then writes the sheet as Export SpriteSheet does
// and its atlas data beside it (the PNG's name with the format's extension), both or neither;
// once written, the document's atlas settings record the format, both files and the sheet layout.
void exportAtlas(Program& program);

}  // namespace tessaly
