// View > Timeline: the strip of frames under the window's content, shown or hidden, and as it was
// left when the program starts again.
#pragma once

namespace tessaly {

struct Program;

// Shows the strip when it is hidden and hides it when it is shown; the menu item's check mark
// and the settings follow.
void toggleTimeline(Program& program);
// At start-up: the strip as the last run left it, hidden the first time.
void restoreTimeline(Program& program);

}  // namespace tessaly
