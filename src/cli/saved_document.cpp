#include "cli/saved_document.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "cli/cli_report.h"
#include "files/image_io.h"
#include "files/path_text.h"
#include "files/program_paths.h"
#include "model/document_file.h"
#include "sheet/frame_restore.h"
#include "sheet/shadow.h"
#include "sheet/sheet_layout.h"
#include "sheet/slicing.h"

namespace tessaly::cli {

namespace {

std::string sideText(const SheetExtent& extent) {
  return std::to_string(extent.width) + "x" + std::to_string(extent.height);
}

// The sheet image a document names, loaded, listed and cut into its frames; an empty text, or
// why it could not be.
std::string openDocumentSheet(Document& doc, const ImageLoader& load) {
  if (doc.sourceFile.empty()) return "the document names no sheet image";
  LoadProblem problem;
  SharedImage image = load(doc.sourceFile, &problem);
  if (!image) return loadFailureText(doc.sourceFile, problem);
  openSheetImage(doc, doc.sourceFile, std::move(image));
  if (doc.frameCount == 0) {
    return "the sheet " + doc.sourceFile + " is smaller than one frame of " +
           std::to_string(doc.frameW) + "x" + std::to_string(doc.frameH);
  }
  return {};
}

// The image folder a document names, loaded as a series; an empty text, or why it could not be.
std::string openDocumentSeries(Document& doc, const ImageLoader& loader) {
  if (!doc.sourceDirectory.empty()) {
    const std::string folder = directoryPart(doc.sourceDirectory);
    const ImageSeriesLoad load = loadImageSeries(doc, folder, SeriesTags::Automatic, loader);
    if (load.unlisted) return unlistedFolderText(load);
    if (load.files == 0) {
      return "the document's image folder " + doc.sourceDirectory + " holds no image";
    }
    if (load.unreadable > 0) return unreadSeriesText(load, doc.sourceDirectory);
  }
  fitFramesPerLineToLines(doc);
  return {};
}

}  // namespace

std::string unreadSeriesText(const ImageSeriesLoad& load, const std::string& folder) {
  return std::to_string(load.unreadable) + " of the " + std::to_string(load.files) +
         " image files in " + folder + " could not be read; the first: " +
         loadFailureText(folder + load.unreadableNames.front(), load.firstProblem);
}

std::string unlistedFolderText(const ImageSeriesLoad& load) {
  return "cannot read folder " + load.unlistedFolder + ": " + load.unlisted.message();
}

std::string layOut(Document& doc, const CliOptions& options) {
  if (options.lines) {
    const std::int64_t perLine = std::llround(double(doc.frameCount) / *options.lines);
    if (perLine > 255) {
      return "--lines " + std::to_string(*options.lines) + " would put " + std::to_string(perLine) +
             " frames on a line, more than 255: give more lines";
    }
    setLineCount(doc, static_cast<std::uint8_t>(*options.lines));
  } else if (options.perLine) {
    setFramesPerLine(doc, static_cast<std::uint8_t>(*options.perLine));
  }
  if (doc.framesPerLine == 0) setFramesPerLine(doc, 1);
  const SheetExtent extent = sheetExtentAt(doc, doc.framesPerLine);
  if (!extent.fits() && doc.frames.length() >= 2) {
    if (options.perLine || options.lines) {
      // The advice names the option that was given: fewer frames per line are more lines.
      const bool tooWide = extent.width > kMaxImageSide;
      const std::string advice =
          options.lines ? (tooWide ? "give more lines (--lines)" : "give fewer lines (--lines)")
                        : (tooWide ? "give fewer frames per line (--per-line)"
                                   : "give more frames per line (--per-line)");
      return "the sheet would be " + sideText(extent) +
             " pixels, more than 32767 a side: " + advice;
    }
    if (fitLayoutToSheetSize(doc).kind == LayoutChoice::Kind::NothingFits) {
      return std::to_string(doc.frameCount) + " frames of " +
             std::to_string(widthOf(doc.frames[0].image)) + "x" +
             std::to_string(heightOf(doc.frames[0].image)) +
             " do not fit a sheet of 32767 x 32767 pixels";
    }
  }
  layOutFrames(doc);
  return {};
}

int openSavedDocument(const std::string& path, Progress& progress, std::ostream& err,
                      NewDocument& opened, const ImageLoader& load) {
  opened.loadDefaultShadow();
  Document& doc = opened.doc;
  progress.show("opening " + path);
  DocumentFileExtras extras;
  if (!readDocumentFile(path, doc, &extras)) {
    progress.clear();
    return reportFailure(err, "cannot read document " + path + ": " + extras.failure);
  }
  // Any file reads as a document of defaults, which would pack whatever images lie in the working
  // directory: a file naming none of the keys is not taken for one.
  if (extras.knownKeys == 0) {
    return reportFailure(
        err, "cannot read document " + path + ": not a Tessaly document (none of its keys)");
  }
  const std::string failure = doc.docType != DocType::ImageSeries ? openDocumentSheet(doc, load)
                                                                  : openDocumentSeries(doc, load);
  progress.clear();
  if (!failure.empty()) return reportFailure(err, failure);
  if (const std::int32_t lost = restoreFrames(doc, extras.frames); lost > 0) {
    err << "tessaly-cli: warning: " << lost << " frames of " << path
        << " could not be restored: the images they came from are gone or the list is damaged\n";
  }
  // The delay, the tags and the frames' own values, over the frames just restored.
  if (const std::int32_t lost =
          restoreAnimations(doc, extras.animations) + extras.animations.damaged;
      lost > 0) {
    err << "tessaly-cli: warning: " << lost << " tags or frame values of " << path
        << " could not be restored: their frames are gone or their lines are damaged\n";
  }

  if (extras.atlasDamaged > 0) {
    err << "tessaly-cli: warning: " << extras.atlasDamaged << " lines of the atlas settings of "
        << path << " could not be read: they are damaged\n";
  }

  if (const std::string unfit = layOut(doc, CliOptions{}); !unfit.empty()) {
    return reportFailure(err, unfit);
  }
  // As in the window, the animation of an opened document runs over every frame it has.
  previewEveryFrame(doc);
  return kExitSuccess;
}

void warnOfMissingShadow(const NewDocument& opened, const std::string& written, std::ostream& err) {
  if (opened.doc.shadowOn == 1 && opened.shadowMissing) {
    err << "tessaly-cli: warning: unable to load the shadow (" << opened.shadowPath
        << "): " << written << " without shadows\n";
  }
}

}  // namespace tessaly::cli
