/*
 * Moves the chosen frames and puts loaded image files in as new frames, then lays the sheet out
 * again and selects the current frame's cell through showRearranged. moveChosenFrames reports a
 * refusal from moveFrames as a tag conflict. shiftChosenFrames turns a one-step move into a place
 * and passes it to moveChosenFrames. insertImageFiles checks the frame limit and loads every file
 * before inserting any of them.
 */
#include "app/commands/frame_moves.h"

#include <algorithm>
#include <utility>

#include "app/canvas_mouse.h"
#include "app/commands/frame_clipboard.h"
#include "app/commands/views.h"
#include "app/program.h"
#include "files/image_io.h"
#include "sheet/frame_edits.h"

namespace tessaly {

namespace {

// The frames moved or put in are laid out again and shown, the current frame's cell selected.
void showRearranged(Program& program) {
  layOutSheet(program);
  showCurrentFrameCell(program, program.doc.currentFrame);
}

}  // namespace

void moveChosenFrames(Program& program, std::int32_t place) {
  Document& doc = program.doc;
  const std::vector<std::int32_t> moved = framesActedOn(doc);
  // With nothing to act on, no move is tried and nothing is redrawn.
  if (moved.empty()) return;
  if (!moveFrames(doc, moved, place)) {
    program.ui.messageBox("Error",
                          "Frames that carry a whole tag cannot go inside another tag; "
                          "tags never share frames.");
    return;
  }
  showRearranged(program);
}

void shiftChosenFrames(Program& program, int step) {
  const std::vector<std::int32_t> moved = framesActedOn(program.doc);
  if (moved.empty()) return;
  // Back: before the frame before the first; on: before the frame two after the last.
  const std::int32_t place = step < 0 ? moved.front() - 1 : moved.back() + 2;
  // Place -1 or anything beyond frameCount means the frames are already at an end, so nothing
  // moves.
  if (place < 0 || place > program.doc.frameCount) return;
  moveChosenFrames(program, place);
}

void insertImageFiles(Program& program, std::int32_t place, const std::vector<std::string>& paths) {
  Document& doc = program.doc;
  // The sum is taken in 64 bits, so a very long list of paths cannot overflow it.
  if (std::int64_t{doc.frameCount} + std::int64_t(paths.size()) > kMaxFrames) {
    program.ui.messageBox("Error", tooManyFramesText(doc, std::int64_t(paths.size())));
    return;
  }
  std::vector<FrameEntry> entries;
  entries.reserve(paths.size());
  for (const std::string& path : paths) {
    LoadProblem problem;
    ImageHandle image = loadImage(path, &problem);
    // Returning here puts no frame in; the images already loaded are dropped with entries.
    if (!image) {
      program.ui.messageBox("Error", "No frame was added: " + loadFailureText(path, problem));
      return;
    }
    FrameEntry entry;
    entry.image = std::move(image);
    entries.push_back(std::move(entry));
  }
  // An empty paths list, or a refusal from insertFrames, ends without a message or a redraw.
  if (entries.empty() || !insertFrames(doc, place, std::move(entries))) return;
  showRearranged(program);
}

}  // namespace tessaly
