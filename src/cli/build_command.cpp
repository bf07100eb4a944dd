#include "cli/build_command.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "cli/build_cache.h"
#include "cli/build_record.h"
#include "cli/cached_pictures.h"
#include "cli/cli_report.h"
#include "cli/output_guard.h"
#include "cli/progress.h"
#include "cli/run_summary.h"
#include "cli/saved_document.h"
#include "cli/sheet_commands.h"
#include "files/path_text.h"
#include "model/atlas_settings.h"
#include "model/document_file.h"

namespace tessaly::cli {

namespace {

// The options only a packed atlas takes: a sheet is written as it is laid out.
constexpr std::string_view kPackOptions[] = {"--trim",      "--pot",     "--dedupe",
                                             "--padding",   "--extrude", "--max-size",
                                             "--multipack", "--names",   "--variants"};

// The document's settings, those the command line gives in their place.
CliOptions settingsWithOverrides(const AtlasSettings& stored, const CliOptions& given,
                                 const std::string& document) {
  CliOptions options;
  options.command = Command::Build;
  options.input = document;
  options.given = given.given;
  options.check = given.check;
  options.maxPixels = given.maxPixels;
  options.output = gave(given, "-o") ? given.output : stored.pageFile;
  options.data = gave(given, "--data") ? given.data : stored.dataFile;
  if (gave(given, "--format")) {
    options.format = given.format;
  } else if (!options.data.empty()) {
    options.format = stored.format;
  }
  options.layout = gave(given, "--layout")                          ? given.layout
                   : stored.layout == AtlasSettingsLayout::MaxRects ? AtlasLayout::MaxRects
                                                                    : AtlasLayout::Grid;
  options.scale = gave(given, "--scale") ? given.scale.value_or(1) : stored.scale;
  if (options.scale == 1) options.scale.reset();  // as without --scale: nothing resized
  options.pages.image = gave(given, "--image") ? given.pages.image : stored.image;
  // A stored quality is that of WebP pages: PNG pages have none.
  options.pages.webpQuality = gave(given, "--webp-quality")            ? given.pages.webpQuality
                              : options.pages.image == PageImage::Webp ? stored.webpQuality
                                                                       : std::nullopt;
  options.pages.premultiply = given.pages.premultiply || stored.premultiply;
  options.pages.bleed = given.pages.bleed || stored.bleed;
  options.pages.pngLevel = gave(given, "--png-level") ? given.pages.pngLevel : stored.pngLevel;
  options.pages.png = gave(given, "--png") ? given.pages.png : stored.png;
  // The variants give the scales in place of the stored one.
  options.variants = gave(given, "--variants") ? given.variants : stored.variants;
  if (!options.variants.empty() && !gave(given, "--scale")) options.scale.reset();
  if (stored.layout == AtlasSettingsLayout::Sheet && !gave(given, "--layout")) return options;

  options.trim = given.trim || stored.trim;
  options.dedupe = given.dedupe || stored.dedupe;
  options.padding = gave(given, "--padding") ? *given.padding : stored.padding;
  options.extrude = gave(given, "--extrude") ? given.extrude : stored.extrude;
  options.sourceNames =
      gave(given, "--names") ? given.sourceNames : stored.names == AtlasFrameNames::Source;
  if (options.layout == AtlasLayout::MaxRects) {
    options.maxSize = gave(given, "--max-size") ? *given.maxSize : stored.maxPageSide;
    options.powerOfTwo = given.powerOfTwo || stored.powerOfTwo;
    options.multipack = given.multipack || stored.multipage;
  } else {
    options.maxSize = given.maxSize;
    options.powerOfTwo = given.powerOfTwo;
    options.multipack = given.multipack;
  }
  return options;
}

// Why the document cannot be built with options; empty when it can.
std::string unusable(const CliOptions& options, bool sheet, bool hasSettings) {
  if (options.output.empty()) {
    return hasSettings ? "its atlas settings name no page file: give -o PAGE.png"
                       : "it has no atlas settings: give -o PAGE.png (and --format F --data FILE "
                         "for the atlas data)";
  }
  if (sheet) {
    for (const std::string_view option : kPackOptions) {
      if (gave(options, option)) {
        return std::string(option) +
               " goes with --layout grid or maxrects (its atlas is its sheet as laid out)";
      }
    }
    if (!options.variants.empty()) {
      return "its atlas settings give scale variants, which go with the layouts grid and "
             "maxrects: give --layout grid or maxrects";
    }
  }
  if (std::string error = checkAtlasOptions(options); !error.empty()) return error;
  return outputsRefused(options);
}

// The settings of a run as one text: a build with other settings makes other outputs.
std::string settingsText(const CliOptions& options, bool sheet) {
  std::ostringstream text;
  text << "sheet=" << sheet << " output=" << options.output << " data=" << options.data
       << " format=" << (options.format ? int(*options.format) : -1)
       << " layout=" << int(options.layout) << " scale=" << options.scale.value_or(1)
       << " trim=" << options.trim << " dedupe=" << options.dedupe
       << " padding=" << options.padding.value_or(-1) << " extrude=" << options.extrude
       << " max-size=" << options.maxSize.value_or(-1) << " pot=" << options.powerOfTwo
       << " multipack=" << options.multipack << " names=" << options.sourceNames
       << " max-pixels=" << options.maxPixels.value_or(-1) << " image=" << int(options.pages.image)
       << " webp-quality=" << options.pages.webpQuality.value_or(-1)
       << " premultiply=" << options.pages.premultiply << " bleed=" << options.pages.bleed
       << " png-level=" << options.pages.pngLevel << " png=" << int(options.pages.png)
       << " variants=";
  for (const ScaleVariant& variant : options.variants)
    text << scaleText(variant) << ':' << variant.suffix << ',';
  return text.str();
}

// What the build of a document will be, as its file alone tells: the settings of the run, where
// its record and cache go and the sources it will read.
struct PlannedBuild {
  std::string settings;
  std::string recordPath;
  std::string cachePath;
  std::vector<std::string> sources;
};

// Nothing when the document cannot be read or built with these options (opening it reports why).
std::optional<PlannedBuild> planBuild(const std::string& document, const CliOptions& given) {
  NewDocument peeked;
  if (!readDocumentFile(document, peeked.doc)) return std::nullopt;
  const AtlasSettings& stored = peeked.doc.atlas;
  const bool sheet = stored.layout == AtlasSettingsLayout::Sheet && !gave(given, "--layout");
  const CliOptions options = settingsWithOverrides(stored, given, document);
  if (!unusable(options, sheet, stored.present).empty()) return std::nullopt;
  const std::string page = pagePath(options);
  return PlannedBuild{settingsText(options, sheet), buildRecordPath(page), buildCachePath(page),
                      documentSources(peeked.doc)};
}

// The record written with the outputs: the inputs as they were, and the outputs' sizes and
// hashes. The pages take the compressed blocks of pageBlocks where they can, which then become
// theirs.
AtlasRecord recordOf(const std::string& path, BuildRecord inputs,
                     std::vector<std::vector<DeflatedBlock>>& pageBlocks) {
  return {path,
          [inputs = std::move(inputs)](const std::vector<std::string>& paths,
                                       const std::vector<std::string>& bytes) {
            BuildRecord made = inputs;
            for (std::size_t i = 0; i < paths.size(); ++i)
              made.outputs.push_back(recordedOutput(paths[i], bytes[i]));
            return buildRecordText(made);
          },
          &pageBlocks};
}

// Opens the document and builds its atlas, or with --check finds which outputs would change;
// nothing at all when its record shows the outputs up to date. A build writes a fresh record
// with its outputs, then its cache: the pictures it decoded and the packing it did, which the
// next build takes for the files that stay as they were.
int buildDocument(const std::string& document, const CliOptions& given, std::ostream& err,
                  RunSummary& summary) {
  const std::optional<PlannedBuild> plan = planBuild(document, given);
  std::optional<AtlasRecord> record;
  BuildCache cache;
  std::optional<CachedPictures> pictures;
  if (plan) {
    const std::optional<BuildRecord> recorded = readBuildRecord(plan->recordPath);
    if (recorded && stillUpToDate(*recorded, plan->settings, document, plan->sources)) {
      summary.upToDate = true;
      return kExitSuccess;
    }
    // The inputs are stated and hashed before they are read for the build: one that changes
    // during it shows as changed next time.
    BuildRecord inputs =
        recordInputs(plan->settings, document, plan->sources, recorded ? &*recorded : nullptr);
    cache = readBuildCache(plan->cachePath).value_or(BuildCache{});
    pictures.emplace(std::move(cache.pictures), inputs.sources);
    record = recordOf(plan->recordPath, std::move(inputs), cache.pageBlocks);
  }
  // Progress lines of documents built at once would overwrite each other.
  Progress progress(err, false);
  NewDocument opened;
  if (const int status = openSavedDocument(document, progress, err, opened,
                                           pictures ? pictures->loader() : ImageLoader(loadImage));
      status != kExitSuccess) {
    return status;
  }
  const AtlasSettings& stored = opened.doc.atlas;
  const bool sheet = stored.layout == AtlasSettingsLayout::Sheet && !gave(given, "--layout");
  const CliOptions options = settingsWithOverrides(stored, given, document);
  if (const std::string error = unusable(options, sheet, stored.present); !error.empty()) {
    return reportUsage(err, error, helpCommand(Command::Build));
  }
  const AtlasRecord* written = record ? &*record : nullptr;
  const int status = sheet ? exportDocument(opened, options, progress, err, summary, written)
                           : packDocument(opened, options, std::nullopt, progress, err, summary,
                                          written, plan ? &cache.layout : nullptr);
  if (status == kExitSuccess && plan && !options.check) {
    writeBuildCache(plan->cachePath,
                    {pictures->given(), std::move(cache.layout), std::move(cache.pageBlocks)});
  }
  return status;
}

// Every line of the program's own ("tessaly-cli: ...") named after the document.
std::string namingDocument(const std::string& messages, const std::string& document) {
  constexpr std::string_view kProgram = "tessaly-cli: ";
  std::istringstream lines(messages);
  std::string named;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(kProgram)) line.insert(kProgram.size(), document + ": ");
    named += line + '\n';
  }
  return named;
}

// How bad a status is: usage, then failure, then outputs that would change, then success.
int severity(int status) {
  switch (status) {
    case kExitUsage:
      return 3;
    case kExitFailure:
      return 2;
    case kExitOutOfDate:
      return 1;
    default:
      return 0;
  }
}

}  // namespace

DocumentBuild buildOneDocument(const std::string& document, const CliOptions& options,
                               bool terminal) {
  DocumentBuild result;
  std::ostringstream err;
  RunSummary summary;
  const auto start = std::chrono::steady_clock::now();
  try {
    result.status = buildDocument(document, options, err, summary);
  } catch (const std::bad_alloc&) {
    result.status = reportFailure(err, "not enough memory to finish the command");
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  result.seconds = took.count();
  result.upToDate = summary.upToDate;
  if (result.status == kExitSuccess) {
    for (const std::string& path : summary.changed)
      result.out += path + '\n';
    if (!summary.changed.empty()) result.status = kExitOutOfDate;
    if (terminal) err << summaryLine(summary, result.seconds) << '\n';
  }
  result.err = namingDocument(err.str(), document);
  return result;
}

int runBuild(const CliOptions& options, std::ostream& out, std::ostream& err, bool terminal) {
  const std::vector<std::string>& documents = options.documents;
  std::vector<std::optional<DocumentBuild>> builds(documents.size());
  std::mutex mutex;
  std::condition_variable finished;
  std::atomic<std::size_t> next = 0;
  const auto work = [&] {
    for (std::size_t i = next++; i < documents.size(); i = next++) {
      DocumentBuild result = buildOneDocument(documents[i], options, terminal);
      {
        const std::lock_guard lock(mutex);
        builds[i] = std::move(result);
      }
      finished.notify_all();
    }
  };
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::jthread> workers;
  try {
    while (workers.size() < std::min(cores, documents.size()))
      workers.emplace_back(work);
  } catch (const std::system_error&) {
    // No more threads to be had: those started do the work, or this one alone.
    if (workers.empty()) work();
  }

  // Each document's messages once it is done, in the order the documents were given.
  int status = kExitSuccess;
  for (std::size_t i = 0; i < documents.size(); ++i) {
    std::unique_lock lock(mutex);
    finished.wait(lock, [&] { return builds[i].has_value(); });
    const DocumentBuild& result = *builds[i];
    lock.unlock();
    out << result.out << std::flush;
    err << result.err << std::flush;
    if (severity(result.status) > severity(status)) status = result.status;
  }
  return status;
}

}  // namespace tessaly::cli
