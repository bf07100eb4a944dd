/*
 * Opens the images of one folder as the document's frames, either as a new document or by scanning
 * again a folder that a document file named. loadImageSeries does the scan and returns counts and
 * problems, and the show helpers turn those into messages. For a new document the images load into
 * a separate Document first. The current document is reset and handed the series through
 * takeImageSeries only when at least one image loaded. Both paths end by fitting the frames per
 * line to the lines.
 */
#include "app/commands/open_image_series.h"

#include <cstddef>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "app/document_reset.h"
#include "app/program.h"
#include "app/remembered_places.h"
#include "files/image_io.h"
#include "files/path_text.h"
#include "sheet/image_series.h"
#include "sheet/sheet_layout.h"

namespace tessaly {

namespace {

void showNoImage(Ui& ui) {
  ui.messageBox("info", "Not image found in the directory");
}

void showUnlisted(Ui& ui, const std::string& dir, const std::error_code& error) {
  ui.messageBox("Error", "Unable to read the folder (" + dir + "): " + error.message());
}

// One message for the frames left without the tag their subfolder or name would give them.
void showUntagged(Ui& ui, const ImageSeriesLoad& load, const std::string& dir) {
  if (load.untagged.empty()) return;
  std::string text;
  for (const UntaggedFrames& frames : load.untagged)
    text += (text.empty() ? "" : "\n") + untaggedFramesText(frames, dir);
  text[0] = 'T';
  ui.messageBox("info", text);
}

// One message for the files that did not load, naming the first few.
void showUnreadable(Ui& ui, const ImageSeriesLoad& load) {
  std::string names;
  for (const std::string& name : load.unreadableNames)
    names += (names.empty() ? "" : ", ") + name;
  // When more files failed than were named, ", ..." stands for the rest: 7 unreadable with 5 names
  // lists the 5 and then ", ...".
  if (static_cast<std::size_t>(load.unreadable) > load.unreadableNames.size()) names += ", ...";
  ui.messageBox("Error", "Unable to load " + std::to_string(load.unreadable) + " of the " +
                             std::to_string(load.files) + " images (" + names +
                             "): " + loadProblemReason(load.firstProblem));
}

}  // namespace

bool openImageSeries(Program& program, OpenMode mode, const std::string& directory) {
  Document& doc = program.doc;
  bool everyImageRead = true;
  // Reopen loads straight into the open document, so after a failure it keeps whatever
  // loadImageSeries put in it.
  if (mode == OpenMode::Reopen) {
    doc.docType = DocType::ImageSeries;
    const std::string dir = directoryPart(directory);
    // An empty directory skips the scan, and everyImageRead stays true.
    if (!directory.empty()) {
      const ImageSeriesLoad load = loadImageSeries(doc, dir);
      if (load.unlisted)
        showUnlisted(program.ui, load.unlistedFolder, load.unlisted);
      else if (load.files == 0)
        showNoImage(program.ui);
      else if (load.unreadable > 0)
        showUnreadable(program.ui, load);
      // False when no file was found or when any file failed to load.
      everyImageRead = load.files > 0 && load.unreadable == 0;
    }
  } else {
    // The folder is asked for and its images loaded before the document is dropped, so a
    // cancel or a folder without a single image that loads leaves it as it was.
    const bool folder = mode == OpenMode::AskFolder;
    const std::string path =
        mode == OpenMode::Given
            ? directory
            : program.ui
                  .fileRequester(folder ? FileRequest::Folder : FileRequest::OpenFiles, "Open",
                                 lastFolder(program.ui, FileKind::SeriesImage), folder ? "" : "*.*")
                  .value_or("");
    // A cancelled requester gives an empty path, and the document is left as it was.
    if (path.empty()) return false;
    rememberFolder(program.ui, FileKind::SeriesImage, path);
    const std::string dir = directoryPart(path);
    Document series;
    const ImageSeriesLoad load = loadImageSeries(series, dir);
    if (load.unlisted) {
      showUnlisted(program.ui, load.unlistedFolder, load.unlisted);
      return false;
    }
    // This also catches a folder with no files at all (0 equals 0): nothing loaded, so nothing is
    // dropped.
    if (load.unreadable == load.files) {
      showNoImage(program.ui);
      return false;
    }
    // The reset comes only after the load is known to have produced frames, so a failed open
    // leaves the old document whole.
    resetDocument(program);
    doc.docType = DocType::ImageSeries;
    doc.sourceDirectory = dir;
    takeImageSeries(doc, std::move(series));
    // Partial failures are told only once the new document is in place.
    if (load.unreadable > 0) showUnreadable(program.ui, load);
    showUntagged(program.ui, load, dir);
  }

  fitFramesPerLineToLines(doc);
  return everyImageRead;
}

}  // namespace tessaly
