/*
 * Tells whether the document is modified by comparing the text Save would write now with the text
 * recorded at the last open or save, and shows that in the title with the Undo and Redo items.
 * markUnmodified records that text and ends undo merging, and confirmDiscardChanges asks before
 * modified work would be lost.
 */
#include "app/document_status.h"

#include "app/commands/document_commands.h"
#include "app/ids.h"
#include "app/program.h"
#include "files/path_text.h"
#include "model/document_file.h"

namespace tessaly {

namespace {

// "Undo Delete frame", enabled, or a plain "Undo", disabled, when there is no step to take.
void showHistoryItem(Ui& ui, int item, const std::string& verb, const std::string& label,
                     const std::string& shortcut) {
  // An empty label gives just the verb, disabled; otherwise, for example, "Undo Delete
  // frame\tCtrl+Z", enabled.
  ui.setMenuItem(item, (label.empty() ? verb : verb + " " + label) + "\t" + shortcut,
                 !label.empty());
}

}  // namespace

bool isModified(const Program& program) {
  const SavedAs& saved = program.shell.savedAs;
  return documentFileText(program.doc, saved.path) != saved.text;
}

void markUnmodified(Program& program, const std::string& path) {
  program.shell.savedAs = SavedAs{path, documentFileText(program.doc, path)};
  program.history.endMerge();
}

std::string documentName(const Program& program) {
  const std::string& path = program.shell.savedAs.path;
  return path.empty() ? std::string("untitled") : fileNamePart(path);
}

void showDocumentStatus(Program& program) {
  Ui& ui = program.ui;
  ui.setTitle("Tessaly 0.8.1 - " + documentName(program) + (isModified(program) ? " *" : ""));
  const History& history = program.history;
  showHistoryItem(ui, menu::kUndo, "Undo", history.undoLabel(), "Ctrl+Z");
  showHistoryItem(ui, menu::kRedo, "Redo", history.redoLabel(), "Ctrl+Shift+Z");
}

bool confirmDiscardChanges(Program& program) {
  if (!isModified(program)) return true;
  switch (program.ui.askToSave("Tessaly", "Save the changes to " + documentName(program) + "?")) {
    case SaveChoice::Save:
      // The pending work goes on only if saveDocument reports success; otherwise it stops as it
      // does on Cancel.
      return saveDocument(program);
    case SaveChoice::Discard:
      return true;
    case SaveChoice::Cancel:
      break;
  }
  return false;
}

}  // namespace tessaly
