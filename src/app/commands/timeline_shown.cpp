/*
 * Shows or hides the timeline, keeping the shell flag, the menu check mark and the view in step,
 * and stores the choice as the setting "1" or "0".
 */
#include "app/commands/timeline_shown.h"

#include "app/ids.h"
#include "app/program.h"

namespace tessaly {

namespace {

constexpr const char* kTimelineKey = "timeline";

void showTimeline(Program& program, bool shown) {
  program.shell.timeline = shown;
  program.ui.setMenuChecked(menu::kTimeline, shown);
  program.ui.showTimeline(shown);
}

}  // namespace

void toggleTimeline(Program& program) {
  showTimeline(program, !program.shell.timeline);
  program.ui.setSetting(kTimelineKey, program.shell.timeline ? "1" : "0");
}

void restoreTimeline(Program& program) {
  // Only "1" shows the timeline; any other value, or none, leaves it as it is.
  if (program.ui.setting(kTimelineKey) == "1") showTimeline(program, true);
}

}  // namespace tessaly
