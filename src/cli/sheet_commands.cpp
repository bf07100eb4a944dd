#include "cli/sheet_commands.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "atlas/atlas_outputs.h"
#include "atlas/describe_sheet.h"
#include "atlas/pack_atlas.h"
#include "atlas/pack_frames.h"
#include "atlas/scale_variants.h"
#include "atlas/write_atlas.h"
#include "cli/cli_report.h"
#include "cli/progress.h"
#include "cli/saved_document.h"
#include "files/image_io.h"
#include "files/path_text.h"
#include "files/program_paths.h"
#include "model/document.h"
#include "model/document_file.h"
#include "sheet/export_picture.h"
#include "sheet/frame_restore.h"
#include "sheet/image_series.h"
#include "sheet/shadow.h"
#include "sheet/sheet_layout.h"
#include "sheet/slicing.h"

namespace tessaly::cli {

namespace {

namespace fs = std::filesystem;

// Why the laid-out sheet cannot be scaled by --scale K (more than 32767 pixels a side); empty
// when it can.
std::string scaledSheetTooLarge(const Document& doc, const CliOptions& options) {
  if (!options.scale) return {};
  const std::int64_t width = std::int64_t{doc.sheetWidth} * *options.scale;
  const std::int64_t height = std::int64_t{doc.sheetHeight} * *options.scale;
  if (width > kMaxImageSide || height > kMaxImageSide) {
    return "the sheet scaled by " + std::to_string(*options.scale) + " would be " +
           std::to_string(width) + "x" + std::to_string(height) +
           " pixels, more than 32767 a side: give a smaller --scale";
  }
  return {};
}

// --scale K exports the laid-out sheet K times larger, each pixel a K x K block; gives an empty
// text, or why the sheet cannot be scaled so.
std::string applyScale(Document& doc, const CliOptions& options) {
  if (!options.scale || exportScaled(doc, *options.scale)) return {};
  return scaledSheetTooLarge(doc, options);
}

// Writes the pages, and the atlas data when asked for, in place of the earlier files: all are
// replaced, or (on any failure) none, the record with them when given. With options.check, lists
// in summary.changed the files that would change instead.
// With --variants, atlases holds the atlas of each variant and pages all their pages in turn.
int writeOutputs(std::vector<Atlas> atlases, const std::vector<const Image*>& pages,
                 const CliOptions& options, const std::string& pageFile, Progress& progress,
                 std::ostream& err, RunSummary& summary, const AtlasRecord* record) {
  summary = summaryOf(atlases[largestVariant(options.variants)]);
  const PageEncoding encoding = pageEncoding(options);
  const AtlasOutputs outputs = variantOutputs(atlases, options.variants, pageFile,
                                              dataPath(options), dataFormat(options), encoding);
  progress.show("writing " + filesText(outputs.pagePaths));
  if (!outputs.refusal.empty()) return reportFailure(err, outputs.refusal);
  if (options.check) {
    summary.changed =
        changedAtlasFiles(pages, outputs.pagePaths, outputs.data, outputs.stale, encoding);
    return kExitSuccess;
  }
  if (const auto failure = writeAtlasFiles(pages, outputs.pagePaths, outputs.data, outputs.stale,
                                           record, encoding)) {
    return reportFailure(err, cannotWrite(failure->path, failure->cause));
  }
  return kExitSuccess;
}

int exportWithAtlas(const NewDocument& opened, const CliOptions& options, Progress& progress,
                    std::ostream& err, RunSummary& summary, const AtlasRecord* record) {
  const Document& doc = opened.doc;
  const std::string pageFile = pagePath(options);
  progress.show("exporting " + pageFile);
  // --scale samples the nearest pixel, so each becomes an exact block.
  const ScaleFilter filter =
      options.scale ? ScaleFilter::Nearest : options.filter.value_or(ScaleFilter::Smooth);
  const ExportPicture picture = exportPicture(doc, filter);
  progress.clear();
  if (doc.sheetWidth < 1 || doc.sheetHeight < 1) {
    return reportFailure(err, "the sheet is " + std::to_string(doc.sheetWidth) + "x" +
                                  std::to_string(doc.sheetHeight) + " pixels: nothing to write");
  }
  // A crop or a scale of a valid size fails only for want of memory.
  const std::string why = doc.exportW >= 1 && doc.exportH >= 1
                              ? ": not enough memory"
                              : ": the size must be at least 1 x 1";
  if (picture.cropFailed) {
    return reportFailure(err, "unable to crop the sheet to " + std::to_string(doc.exportX) + "," +
                                  std::to_string(doc.exportY) + "," + std::to_string(doc.exportW) +
                                  "," + std::to_string(doc.exportH) + why);
  }
  if (picture.resizeFailed) {
    return reportFailure(err, "unable to resize the sheet to " + std::to_string(doc.exportW) + "x" +
                                  std::to_string(doc.exportH) + why);
  }
  if (!picture.image) return reportFailure(err, "not enough memory to compose the sheet");
  const int status = writeOutputs({describeSheet(doc, {})}, {picture.image.get()}, options,
                                  pageFile, progress, err, summary, record);
  progress.clear();
  if (status != kExitSuccess) return status;
  warnOfMissingShadow(opened, "the sheet is exported", err);
  return kExitSuccess;
}

}  // namespace

int runPack(const CliOptions& options, std::ostream& err, bool showProgress, RunSummary& summary) {
  std::error_code error;
  if (!fs::is_directory(options.input, error)) {
    return reportFailure(
        err, "cannot open folder " + options.input +
                 (fs::exists(options.input, error) ? ": not a folder" : ": no such folder"));
  }
  Progress progress(err, showProgress);
  NewDocument opened;
  Document& doc = opened.doc;
  std::string folder = options.input;
  if (folder.back() != '/') folder += '/';
  doc.sourceDirectory = folder;
  progress.show("reading " + folder);
  const ImageSeriesLoad load = loadImageSeries(doc, folder, options.tags);
  progress.clear();
  if (load.unlisted) return reportFailure(err, unlistedFolderText(load));
  if (load.files == 0) return reportFailure(err, "no .png, .jpg, .jpeg or .bmp file in " + folder);
  if (load.unreadable > 0) return reportFailure(err, unreadSeriesText(load, folder));
  for (const UntaggedFrames& untagged : load.untagged)
    err << "tessaly-cli: warning: " << untaggedFramesText(untagged, folder) << '\n';
  if (options.layout == AtlasLayout::Grid) {
    fitFramesPerLineToLines(doc);
    if (const std::string unfit = layOut(doc, options); !unfit.empty()) {
      return reportFailure(err, unfit);
    }
  }

  return packDocument(opened, options, options.durationMs, progress, err, summary);
}

int packDocument(const NewDocument& opened, const CliOptions& options,
                 std::optional<int> durationMs, Progress& progress, std::ostream& err,
                 RunSummary& summary, const AtlasRecord* record, PackMemo* memo) {
  const Document& doc = opened.doc;
  AtlasPackOptions pack;
  pack.layout = options.layout;
  pack.trim = options.trim;
  pack.dedupe = options.dedupe;
  pack.padding = options.padding.value_or(options.layout == AtlasLayout::Grid ? kGridPadding
                                                                              : kMaxRectsPadding);
  pack.extrude = options.extrude;
  pack.maxSize = options.maxSize.value_or(kDefaultAtlasPageSide);
  pack.powerOfTwo = options.powerOfTwo;
  pack.multipage = options.multipack;
  pack.scale = options.scale.value_or(1);
  if (options.layout == AtlasLayout::Grid) {
    if (const std::string unscaled = scaledSheetTooLarge(doc, options); !unscaled.empty()) {
      return reportFailure(err, unscaled);
    }
    pack.columns = std::max<int>(1, doc.framesPerLine);
  }
  std::vector<PackFrame> frames;
  if (const std::string unnamed = packFramesOf(doc, options.sourceNames, frames);
      !unnamed.empty()) {
    return reportFailure(err, unnamed + " (--names source)");
  }
  if (durationMs) {
    for (PackFrame& frame : frames)
      frame.values.durationMs = *durationMs;
  }

  progress.show("packing " + std::to_string(frames.size()) + " frames");
  std::vector<PackedAtlas> packed;
  const std::string error =
      packEveryVariant(frames, pack, doc, options.variants, memo, false, packed);
  progress.clear();
  if (!error.empty()) return reportFailure(err, error);
  std::vector<Atlas> atlases;
  std::vector<const Image*> pages;
  for (PackedAtlas& variant : packed) {
    atlases.push_back(std::move(variant.atlas));
    for (const ImageHandle& page : variant.pages)
      pages.push_back(page.get());
  }
  const int status = writeOutputs(std::move(atlases), pages, options, pagePath(options), progress,
                                  err, summary, record);
  progress.clear();
  return status;
}

int runExport(const CliOptions& options, std::ostream& err, bool showProgress,
              RunSummary& summary) {
  Progress progress(err, showProgress);
  NewDocument opened;
  if (const int status = openSavedDocument(options.input, progress, err, opened);
      status != kExitSuccess) {
    return status;
  }
  return exportDocument(opened, options, progress, err, summary);
}

int exportDocument(NewDocument& opened, const CliOptions& options, Progress& progress,
                   std::ostream& err, RunSummary& summary, const AtlasRecord* record) {
  Document& doc = opened.doc;
  // The export size spins stop at 2048; the command line takes any size a sheet can have.
  if (options.crop) {
    doc.exportMode = ExportMode::Crop;
    doc.exportX = narrow<std::int16_t>(options.crop->x);
    doc.exportY = narrow<std::int16_t>(options.crop->y);
    doc.exportW = narrow<std::int16_t>(options.crop->width);
    doc.exportH = narrow<std::int16_t>(options.crop->height);
  } else if (options.resize) {
    doc.exportMode = ExportMode::Resize;
    doc.exportW = narrow<std::int16_t>(options.resize->width);
    doc.exportH = narrow<std::int16_t>(options.resize->height);
  }
  if (const std::string unscaled = applyScale(doc, options); !unscaled.empty()) {
    return reportFailure(err, unscaled);
  }
  if (const std::string tooLarge = exportPastPixelLimit(doc); !tooLarge.empty()) {
    return reportFailure(err, tooLarge);
  }
  return exportWithAtlas(opened, options, progress, err, summary, record);
}

}  // namespace tessaly::cli
