// The export commands: the composed sheet as a transparent PNG, alone or with its atlas data.
#pragma once

namespace tessaly {

struct Program;

void exportSheet(Program& program);
// Shows the atlas dialog with the document's atlas settings (or, for a document without, the
// sheet Export SpriteSheet would write in the format last chosen), then writes the atlas they
// describe as tessaly-cli build does: the sheet as Export SpriteSheet writes it, or the frames
// packed on a grid or with MaxRects, with its data; all files or none. Once written, the
// document's atlas settings are those chosen.
void exportAtlas(Program& program);

}  // namespace tessaly
