#include "app/animation_choice.h"

#include <cstddef>
#include <string>
#include <vector>

#include "app/commands/views.h"
#include "app/ids.h"
#include "app/program.h"
#include "sheet/preview_animation.h"

namespace tessaly {

namespace {

// The entry of the tag named name among tags, or 0, the loop range's, when none has that name.
int entryOf(const AnimationTagList& tags, const std::string& name) {
  if (name.empty()) return 0;
  const std::vector<AnimationTag> listed = tags.all();
  for (std::size_t i = 0; i < listed.size(); ++i) {
    if (listed[i].name == name) return static_cast<int>(i) + 1;
  }
  return 0;
}

}  // namespace

void showAnimationChoice(Program& program) {
  const Document& doc = program.doc;
  ShellState& shell = program.shell;
  Ui& ui = program.ui;
  if (playedTag(doc, shell.play) == nullptr) shell.play = PreviewPlay{};
  if (!ui.hasControl(control::kAnimationChoice)) return;
  if (!(shell.listedTags == doc.tags)) {
    ui.clearList(control::kAnimationChoice);
    ui.addListItem(control::kAnimationChoice, kRangeEntry);
    for (const AnimationTag& tag : doc.tags.all())
      ui.addListItem(control::kAnimationChoice, tag.name);
    shell.listedTags = doc.tags;
  }
  ui.setControlValue(control::kAnimationChoice, entryOf(doc.tags, shell.play.tag));
}

void chooseFirstAnimation(Program& program) {
  const std::vector<AnimationTag> tags = program.doc.tags.all();
  program.shell.play = PreviewPlay{};
  if (!tags.empty()) program.shell.play.tag = tags.front().name;
}

void onAnimationChoice(Program& program) {
  Document& doc = program.doc;
  ShellState& shell = program.shell;
  // The entries are those listed, which the document's tags replace only after this event.
  const int entry = program.ui.controlValue(control::kAnimationChoice);
  const std::vector<AnimationTag> listed = shell.listedTags.all();
  const bool isTag = entry >= 1 && static_cast<std::size_t>(entry) <= listed.size();
  playAnimation(doc, shell.play, isTag ? listed[static_cast<std::size_t>(entry) - 1].name : "");
  showAnimationChoice(program);
  // A tag starts at its first frame; the loop range leaves the current frame and its spin alone.
  if (playedTag(doc, shell.play) != nullptr) {
    setControlIfPresent(program.ui, control::kCurrentFrame, doc.currentFrame);
  }
  // The delay spin sets the durations of what is played: its changes for this animation are a
  // step of their own.
  program.history.endMerge();
  drawPreview(program, Animation::Hold);
}

}  // namespace tessaly
