#include "app/commands/export_outputs.h"

#include "app/program.h"
#include "app/remembered_places.h"
#include "files/path_text.h"
#include "files/same_file.h"

namespace tessaly {

namespace {

// The files the document is made from: its sheet image or the images of its series, and the
// document file itself. An export over one of them would change what opening the document
// again gives, so it is refused (the Save requester has already asked about replacing a file).
KnownFiles documentInputs(const Program& program) {
  const Document& doc = program.doc;
  KnownFiles inputs;
  if (!program.shell.savedAs.path.empty()) inputs.add(program.shell.savedAs.path);
  if (doc.docType == DocType::SpriteSheet) {
    if (!doc.sourceFile.empty()) inputs.add(doc.sourceFile);
  } else if (doc.seriesFiles) {
    const std::string folder = directoryPart(doc.sourceDirectory);
    for (const std::string& name : *doc.seriesFiles)
      inputs.add(folder + name);
  }
  return inputs;
}

}  // namespace

std::string proposedExportFile(const Program& program, std::string_view suffix) {
  std::string name = fileNamePart(program.shell.savedAs.path);
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  return lastFolder(program.ui, FileKind::ExportedSheet) + (name.empty() ? "untitled" : name) +
         std::string(suffix);
}

bool refusedOverInput(Program& program, const std::vector<std::string>& outputs) {
  const KnownFiles inputs = documentInputs(program);
  for (const std::string& output : outputs) {
    if (const auto input = inputs.find(output)) {
      program.ui.messageBox("Error", writeFailureText(output, "it is " + *input +
                                                                  ", which the document is made "
                                                                  "from: choose another name"));
      return true;
    }
  }
  return false;
}

std::string writeFailureText(const std::string& path, const std::string& cause) {
  return "Unable to write the file (" + path + ")" + (cause.empty() ? "" : ": " + cause);
}

void showBusyError(Ui& ui, const std::string& text) {
  ui.setBusy(false);
  ui.messageBox("Error", text);
  ui.setBusy(true);
}

}  // namespace tessaly
