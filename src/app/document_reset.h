// The New command's reset, also run before every open command, and the start-up of the document.
#pragma once

namespace tessaly {

struct Program;

// Gives the document its first values, loads the default shadow (a message says when it cannot)
// and shows the new values in the controls.
void resetDocument(Program& program);
// Start-up: reset, load the centre marker, set the preview delay.
void initialiseDocument(Program& program);

}  // namespace tessaly
