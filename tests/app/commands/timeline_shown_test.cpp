/*
 * Checks that the timeline menu item toggles the strip and keeps that choice across starts.
 * restoreTimeline reads the "timeline" setting at start. Each run of the item flips the shell
 * flag, the shown strip and the check mark together, and writes "1" or "0" into the settings.
 */
#include "app/commands/timeline_shown.h"

#include <gtest/gtest.h>

#include "app/dispatch.h"
#include "app/ids.h"
#include "support/test_support.h"

namespace tessaly {
namespace {

using testing::TestProgram;

TEST(TimelineShown, TheMenuItemShowsAndHidesTheStripAndTheSettingRemembersIt) {
  TestProgram t;
  restoreTimeline(t.program);
  EXPECT_FALSE(t.ui.timelineShown) << "hidden the first time";
  EXPECT_FALSE(t.program.shell.timeline);

  runMenuCommand(t.program, menu::kTimeline);
  EXPECT_TRUE(t.program.shell.timeline);
  EXPECT_TRUE(t.ui.timelineShown);
  EXPECT_TRUE(t.ui.menuChecked[menu::kTimeline]);
  EXPECT_EQ(t.ui.settings["timeline"], "1");
  EXPECT_FALSE(t.program.history.canUndo()) << "a view, not an edit";

  // The next start shows it again.
  TestProgram next;
  // Copying the settings into a fresh program stands for a restart, so restoreTimeline must read
  // back the "1" the first program stored.
  next.ui.settings = t.ui.settings;
  restoreTimeline(next.program);
  EXPECT_TRUE(next.program.shell.timeline);
  EXPECT_TRUE(next.ui.timelineShown);
  EXPECT_TRUE(next.ui.menuChecked[menu::kTimeline]);

  // The second run goes back through the same item on the first program, so hiding must also reach
  // the settings and the check mark.
  runMenuCommand(t.program, menu::kTimeline);
  EXPECT_FALSE(t.program.shell.timeline);
  EXPECT_FALSE(t.ui.timelineShown);
  EXPECT_FALSE(t.ui.menuChecked[menu::kTimeline]);
  EXPECT_EQ(t.ui.settings["timeline"], "0");
}

}  // namespace
}  // namespace tessaly
