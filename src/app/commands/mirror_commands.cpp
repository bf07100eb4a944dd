#include "app/commands/mirror_commands.h"

#include <cstdint>
#include <vector>

#include "app/commands/views.h"
#include "app/program.h"
#include "sheet/frame_edits.h"

namespace tessaly {

namespace {

// Mirrors the current frame's image; false when the current frame names no frame with an image.
bool mirrorCurrentFrame(Program& program) {
  return mirrorFrameImage(program.doc, program.doc.currentFrame);
}

// With several frames chosen together, mirrors each of them and redraws once (true); false, with
// nothing done, when fewer are chosen.
bool mirrorChosenFrames(Program& program) {
  if (!severalChosen(program.doc)) return false;
  bool mirrored = false;
  for (const std::int32_t index : framesActedOn(program.doc))
    mirrored |= mirrorFrameImage(program.doc, index);
  if (mirrored) drawSheetView(program, Layout::Keep);
  return true;
}

}  // namespace

void mirrorFrame(Program& program) {
  if (mirrorChosenFrames(program)) return;
  if (mirrorCurrentFrame(program)) drawSheetView(program, Layout::Keep);
}

// Each mirrored frame is followed by a redraw of both views. The sheet view's canvas is covered
// whole by its background at every redraw and its scaled shadow is rebuilt from the same source,
// so only the last of those redraws can be seen: it is done once at the end, while the preview
// (which may tick the animation and keeps pixels outside the sheet area) is redrawn after every
// frame. The first frame gets the full redraw so the preview uses a fresh scaled shadow from the
// start. With several frames chosen together, those are mirrored instead of the preview range.
void mirrorSelectedFrames(Program& program) {
  if (mirrorChosenFrames(program)) return;
  Document& doc = program.doc;
  const std::int32_t saved = doc.currentFrame;
  int mirrored = 0;
  for (std::int32_t i = doc.previewStart; i <= doc.previewEnd; ++i) {
    doc.currentFrame = i;
    if (!mirrorCurrentFrame(program)) continue;
    if (mirrored++ == 0) drawSheetCanvas(program, Layout::Keep);
    drawPreview(program, playingAnimation(program));
  }
  if (mirrored > 1) drawSheetCanvas(program, Layout::Keep);
  doc.currentFrame = saved;
}

}  // namespace tessaly
