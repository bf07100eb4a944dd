#include "app/commands/undo_commands.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <utility>

#include "app/document_controls.h"
#include "app/program.h"
#include "model/document_file.h"

namespace tessaly {

namespace {

// True when both hold the same frames and tags: the same pictures from the same sources, with
// the same values of their own.
bool sameFrames(const Document& a, const Document& b) {
  if (a.frameCount != b.frameCount || a.tags != b.tags) return false;
  for (std::int32_t i = 0; a.namesFrame(i) && b.namesFrame(i); ++i) {
    const FrameEntry& x = a.frames[static_cast<std::size_t>(i)];
    const FrameEntry& y = b.frames[static_cast<std::size_t>(i)];
    if (x.image != y.image || x.source != y.source || x.mirrored != y.mirrored ||
        x.values != y.values) {
      return false;
    }
  }
  return true;
}

}  // namespace

void recordEdit(Program& program, const std::string& label, int mergeKey,
                const std::function<void()>& work) {
  Document before = program.doc;
  const SavedAs savedAsBefore = program.shell.savedAs;
  try {
    work();
  } catch (const std::bad_alloc&) {
    // A command that ran out of memory part-way is taken back whole, never left half-done.
    program.doc = std::move(before);
    program.shell.savedAs = savedAsBefore;
    showWholeDocument(program, Layout::Keep);
    program.ui.messageBox("Error",
                          "Not enough memory to finish the command; the document is as it was.");
    return;
  }
  // The stored fields, the frames and the preview delay are what Save writes, compared as they
  // are rather than as the text they would make.
  if (sameStoredFields(before, program.doc) && sameFrames(before, program.doc) &&
      before.previewDelay == program.doc.previewDelay) {
    return;
  }
  // An open also gives back what the document before it was saved as.
  const bool reopened = program.shell.savedAs != savedAsBefore;
  program.history.record(label, std::move(before),
                         reopened ? std::optional<SavedAs>(savedAsBefore) : std::nullopt, mergeKey,
                         program.doc);
}

void undoEdit(Program& program) {
  if (program.history.undo(program.doc, program.shell.savedAs)) {
    showWholeDocument(program, Layout::Keep);
  }
}

void redoEdit(Program& program) {
  if (program.history.redo(program.doc, program.shell.savedAs)) {
    showWholeDocument(program, Layout::Keep);
  }
}

}  // namespace tessaly
