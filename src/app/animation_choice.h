// The animation drop-down of the preview (control 42): "(range)", the loop range as the spins
// set it, then one entry per tag in the order of their frames. What it selects is what the
// preview plays; the choice is the window's, never saved with the document.
#pragma once

#include <string>

namespace tessaly {

struct Program;

// The drop-down's first entry, the loop range.
inline constexpr const char* kRangeEntry = "(range)";

// The drop-down lists the document's tags (filled again only when they changed) and selects what
// the preview plays; a chosen tag that is gone leaves the preview playing the loop range.
void showAnimationChoice(Program& program);
// A document that took the place of the last one plays its first tag, or the loop range when it
// has none; the current frame stays until the preview plays.
void chooseFirstAnimation(Program& program);
// The drop-down's handler: the preview plays the entry chosen, a tag from its start (shown at
// once), and further changes of the delay spin no longer join the step of the ones before.
void onAnimationChoice(Program& program);

}  // namespace tessaly
