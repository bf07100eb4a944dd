#include "app/commands/undo_commands.h"

#include <optional>
#include <utility>

#include "app/document_controls.h"
#include "app/program.h"
#include "model/document_file.h"

namespace tessaly {

void recordEdit(Program& program, const std::string& label, int mergeKey,
                const std::function<void()>& work) {
  Document before = program.doc;
  const SavedAs savedAsBefore = program.shell.savedAs;
  const std::string textBefore = documentFileText(before);
  work();
  if (documentFileText(program.doc) == textBefore) return;
  // An open also gives back what the document before it was saved as.
  const bool reopened = program.shell.savedAs != savedAsBefore;
  program.history.record(label, std::move(before),
                         reopened ? std::optional<SavedAs>(savedAsBefore) : std::nullopt, mergeKey,
                         program.doc);
}

void undoEdit(Program& program) {
  if (program.history.undo(program.doc, program.shell.savedAs)) showWholeDocument(program);
}

void redoEdit(Program& program) {
  if (program.history.redo(program.doc, program.shell.savedAs)) showWholeDocument(program);
}

}  // namespace tessaly
