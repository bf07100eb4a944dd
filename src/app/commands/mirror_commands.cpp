#include "app/commands/mirror_commands.h"

#include <cstdint>

#include "app/commands/views.h"
#include "app/program.h"
#include "sheet/frame_edits.h"

namespace tessaly {

namespace {

// Mirrors the current frame's image; false when the current frame names no frame with an image.
bool mirrorCurrentFrame(Program& program) {
  return mirrorFrameImage(program.doc, program.doc.currentFrame);
}

}  // namespace

void mirrorFrame(Program& program) {
  if (mirrorCurrentFrame(program)) drawSheetView(program, Layout::Keep);
}

// Each mirrored frame is followed by a redraw of both views. The sheet view's canvas is covered
// whole by its background at every redraw and its scaled shadow is rebuilt from the same source,
// so only the last of those redraws can be seen: it is done once at the end, while the preview
// (which may tick the animation and keeps pixels outside the sheet area) is redrawn after every
// frame. The first frame gets the full redraw so the preview uses a fresh scaled shadow from the
// start.
void mirrorSelectedFrames(Program& program) {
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
