// The New command's reset, also run before every open command, and the start-up of the document.
#pragma once

namespace tessaly {

struct Program;

// Gives the document its first values and loads the default shadow (a message says when it
// cannot). The window shows the new document once the command that reset it is done with it.
void resetDocument(Program& program);
// Start-up: reset, load the centre marker, set the preview delay, and show the values in the
// controls the window has.
void initialiseDocument(Program& program);

}  // namespace tessaly
