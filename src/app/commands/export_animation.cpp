/*
 * Exports the animation the preview plays as an animated GIF or WebP. The path's extension picks
 * the format before anything else is asked. A scale from 1x up to kLargestAnimationScale is then
 * chosen, and the frames are composed from the preview's play state at that scale, encoded and
 * saved. The busy cursor is lifted on every exit after composing starts.
 */
#include "app/commands/export_animation.h"

#include <optional>
#include <string>
#include <vector>

#include "app/commands/export_outputs.h"
#include "app/program.h"
#include "app/remembered_places.h"
#include "files/animation_file.h"
#include "sheet/animation_frames.h"

namespace tessaly {

namespace {

constexpr const char* kTitle = "Export animation";

// "1x" .. "8x".
std::vector<std::string> scaleChoices() {
  std::vector<std::string> choices;
  // One entry for each scale, so an entry's index is one less than its scale.
  for (int scale = 1; scale <= kLargestAnimationScale; ++scale)
    choices.push_back(std::to_string(scale) + "x");
  return choices;
}

}  // namespace

void exportAnimation(Program& program) {
  Ui& ui = program.ui;
  const std::optional<std::string> path =
      ui.fileRequester(FileRequest::Save, kTitle, proposedExportFile(program, "_animation.gif"),
                       "GIF|*.gif|WebP|*.webp");
  if (!path || path->empty()) return;
  // Any extension other than .gif or .webp is refused before the folder is remembered or a scale
  // is asked.
  const std::optional<AnimationFormat> format = animationFormatOf(*path);
  if (!format) {
    ui.messageBox("Error", writeFailureText(*path,
                                            "an animation is written as GIF or WebP: give "
                                            "the name the extension .gif or .webp"));
    return;
  }
  rememberFolder(ui, FileKind::ExportedSheet, *path);
  // Stops when the chosen file would overwrite one of the document's inputs.
  if (refusedOverInput(program, {*path})) return;
  const std::optional<int> choice = ui.choiceRequester(kTitle, "Scale", scaleChoices(), 0);
  // A cancelled or out-of-range choice writes nothing.
  if (!choice || *choice < 0 || *choice >= kLargestAnimationScale) return;

  ui.setBusy(true);
  // The choice is an index, so picking "3x" gives 2, and the frames are composed at scale 3.
  const ComposedAnimation composed = composeAnimation(program.doc, program.shell.play, *choice + 1);
  if (!composed.error.empty()) {
    ui.setBusy(false);
    ui.messageBox("Error", composed.error);
    return;
  }
  // Encoding only runs when composing succeeded; each stage reports its own error text.
  const EncodedAnimation encoded = encodeAnimation(composed.pictures, *format);
  if (!encoded.error.empty()) {
    ui.setBusy(false);
    ui.messageBox("Error", encoded.error);
    return;
  }
  std::string cause;
  // A failure to save is reported with the file's path and the cause the writer gave.
  const bool saved = saveAnimationFile(encoded.bytes, *path, cause);
  ui.setBusy(false);
  if (!saved) ui.messageBox("Error", writeFailureText(*path, cause));
}

}  // namespace tessaly
