/*
 * Saves the document to an .anf file and opens one again, either through a requester or from a
 * given path. Every save goes through saveTo, which writes under a lock on the target folder, then
 * marks the document unmodified and makes it the newest recent document. Opening reads the file
 * into a separate Document first. Only once that read succeeds does it reset the program's
 * document, copy the stored fields in, reopen the sources by document type and restore frames and
 * tags from the file's extras. Each kind of loss is told in its own message.
 */
#include "app/commands/document_commands.h"

#include <cstdint>
#include <optional>
#include <string>

#include "app/commands/open_image_series.h"
#include "app/commands/open_sprite_sheet.h"
#include "app/document_reset.h"
#include "app/document_status.h"
#include "app/program.h"
#include "app/remembered_places.h"
#include "files/folder_lock.h"
#include "files/path_text.h"
#include "model/document_file.h"
#include "sheet/frame_restore.h"

namespace tessaly {

namespace {

// Used as the requester pattern both for saving and for opening, so only .anf names are offered.
constexpr const char* kPattern = " (*.anf)|*.anf";

// Frames pasted from other sources have nothing a document file can name them by.
std::int32_t framesWithoutSource(const Document& doc) {
  // Only frames whose saved kind is Pasted are counted; every other kind adds nothing.
  std::int32_t count = 0;
  for (const SavedFrame& frame : savedFrames(doc))
    count += frame.kind == SavedFrame::Kind::Pasted ? 1 : 0;
  return count;
}

}  // namespace

namespace {

bool saveTo(Program& program, std::string path) {
  // The adjusted path is the one that is locked, written, marked and remembered, so all four use
  // the same name.
  path = withExtension(path, "anf");
  bool written = false;
  std::string cause;
  {
    // The lock lives only inside the inner block, so it is released before any message box is
    // shown.
    const FolderLock lock({folderOf(path)});
    written = writeDocumentFile(program.doc, path, &cause);
  }
  // On failure the document keeps its modified state, and the writer's cause is added only when it
  // gave one.
  if (!written) {
    program.ui.messageBox("Error", "Unable to save the document (" + path + ")" +
                                       (cause.empty() ? "" : ": " + cause));
    return false;
  }
  markUnmodified(program, path);
  rememberDocument(program.ui, path);
  // For example, a document holding 3 pasted frames is still saved and true is returned, but one
  // info message reports those 3 frames.
  if (const std::int32_t lost = framesWithoutSource(program.doc); lost > 0) {
    program.ui.messageBox("Info", "The document is saved. " + std::to_string(lost) +
                                      " frames pasted from other images will not come back "
                                      "when it is opened again (an export keeps them).");
  }
  return true;
}

}  // namespace

bool saveDocumentAs(Program& program) {
  const std::string& own = program.shell.savedAs.path;
  // An untitled document proposes untitled.anf in the folder last used for documents.
  const std::string proposed =
      own.empty() ? lastFolder(program.ui, FileKind::Document) + "untitled.anf" : own;
  const std::string path =
      program.ui.fileRequester(FileRequest::Save, "Save Document", proposed, kPattern).value_or("");
  // Cancelling yields no value, which becomes empty, so nothing is saved or remembered and false
  // is returned.
  if (path.empty()) return false;
  rememberFolder(program.ui, FileKind::Document, path);
  return saveTo(program, path);
}

bool saveDocument(Program& program) {
  const std::string& own = program.shell.savedAs.path;
  // An empty own path means the document has no file yet, so the user is asked for one.
  return own.empty() ? saveDocumentAs(program) : saveTo(program, own);
}

std::optional<std::string> openDocument(Program& program) {
  const std::string path = program.ui
                               .fileRequester(FileRequest::Open, "Open Document",
                                              lastFolder(program.ui, FileKind::Document), kPattern)
                               .value_or("");
  if (path.empty()) return std::nullopt;
  rememberFolder(program.ui, FileKind::Document, path);
  return openDocumentAt(program, path);
}

std::optional<std::string> openDocumentAt(Program& program, const std::string& path) {
  // The file is read before the document is dropped, so one that cannot be read leaves it.
  Document read;
  // The reader fills extras with the frames, animations, damage counts and failure text that the
  // restore steps below use.
  DocumentFileExtras extras;
  // Only read has been filled at this point, so on failure the program's document is untouched.
  if (!readDocumentFile(path, read, &extras)) {
    program.ui.messageBox("Error", "Unable to open the document (" + path + "): " + extras.failure);
    return std::nullopt;
  }

  // From here the previous document is replaced, even when the sources fail to reopen.
  resetDocument(program);
  Document& doc = program.doc;
  copyStoredFields(read, doc);
  // Every type other than ImageSeries reopens as a sprite sheet, while a series reopens from the
  // stored source directory. The result gates the restore messages, because those calls already
  // report failed sources.
  const bool sourcesRead = doc.docType != DocType::ImageSeries
                               ? openSpriteSheet(program, OpenMode::Reopen)
                               : openImageSeries(program, OpenMode::Reopen, doc.sourceDirectory);
  // Frames lost with sources that could not be read were told of with them: one message a cause.
  if (const std::int32_t lost = restoreFrames(doc, extras.frames); lost > 0 && sourcesRead) {
    program.ui.messageBox("Info", std::to_string(lost) +
                                      " frames of the document could not be restored: the "
                                      "images they came from are gone or the list is damaged.");
  }
  // Tags and frame values that could not be restored are added to the lines the reader found
  // damaged. For example, 2 lost tags and 1 damaged line give one message of 3.
  if (const std::int32_t lost =
          restoreAnimations(doc, extras.animations) + extras.animations.damaged;
      lost > 0 && sourcesRead) {
    program.ui.messageBox("Info", std::to_string(lost) +
                                      " tags or frame values of the document could not be "
                                      "restored: their frames are gone or their lines are "
                                      "damaged.");
  }
  // This message does not depend on the sources, so it is shown even when they failed to reopen.
  if (extras.atlasDamaged > 0) {
    program.ui.messageBox("Info", std::to_string(extras.atlasDamaged) +
                                      " lines of the document's atlas settings could not be "
                                      "read: they are damaged.");
  }
  // The path is remembered and returned even when frames or sources were lost, because the
  // document now belongs to this file.
  rememberDocument(program.ui, path);
  return path;
}

}  // namespace tessaly
