#include "cli/watch_command.h"

#include <chrono>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/build_command.h"
#include "cli/build_record.h"
#include "cli/cli_report.h"
#include "cli/saved_document.h"
#include "files/folder_watch.h"
#include "files/path_text.h"
#include "model/document_file.h"

namespace tessaly::cli {

namespace {

// Long enough for an editor's save (a temporary written, then renamed) or an exporter writing a
// whole series to come as one burst; short enough not to be felt.
constexpr std::chrono::milliseconds kSettle{200};

// What a document's build reads, as the watch names it.
struct WatchedInputs {
  std::set<std::string> files;    // the document, its sheet image, the shadow
  std::set<std::string> folders;  // the series folder and its subfolders: any change counts
};

// Read again at each round: the document may name other sources now, and a series folder may
// hold other files.
WatchedInputs inputsOf(const std::string& document) {
  WatchedInputs inputs;
  inputs.files.insert(watchedFileKey(document));
  NewDocument peeked;
  if (!readDocumentFile(document, peeked.doc)) return inputs;
  const Document& doc = peeked.doc;
  const bool series = doc.docType == DocType::ImageSeries && !doc.sourceDirectory.empty();
  const std::string seriesFolder = series ? directoryPart(doc.sourceDirectory) : std::string();
  if (series) inputs.folders.insert(watchedFolderKey(seriesFolder));
  for (const std::string& source : documentSources(doc)) {
    if (series && source.starts_with(seriesFolder)) {
      inputs.folders.insert(watchedFolderKey(directoryPart(source)));
    } else {
      inputs.files.insert(watchedFileKey(source));
    }
  }
  return inputs;
}

std::string folderOf(const std::string& fileKey) {
  return fileKey.substr(0, fileKey.rfind('/'));
}

std::set<std::string> foldersToWatch(const std::vector<WatchedInputs>& inputs) {
  std::set<std::string> folders;
  for (const WatchedInputs& document : inputs) {
    folders.insert(document.folders.begin(), document.folders.end());
    for (const std::string& file : document.files)
      folders.insert(folderOf(file));
  }
  return folders;
}

bool concerns(const FolderChanges& changes, const WatchedInputs& inputs) {
  if (changes.overflowed) return true;
  for (const std::string& path : changes.paths) {
    if (inputs.files.contains(path) || inputs.folders.contains(folderOf(path))) return true;
  }
  return false;
}

// The first of the program's own lines of messages, without "tessaly-cli: DOC: " and
// "error: ".
std::string firstReason(const std::string& messages, const std::string& document) {
  const std::string named = "tessaly-cli: " + document + ": ";
  constexpr std::string_view kError = "error: ";
  std::istringstream lines(messages);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with(named)) continue;
    line.erase(0, named.size());
    if (line.starts_with(kError)) line.erase(0, kError.size());
    return line;
  }
  return "it failed";
}

// One line for the round of a document: how long its build took, that it was up to date, or why
// it waits (its warnings before it).
void reportRound(const std::string& document, const DocumentBuild& result, std::ostream& err) {
  if (result.status != kExitSuccess) {
    err << "tessaly-cli: " << document << ": not rebuilt, waiting for its files to be complete ("
        << firstReason(result.err, document) << ")\n"
        << std::flush;
    return;
  }
  err << result.err;
  if (result.upToDate) {
    err << "tessaly-cli: " << document << ": up to date\n" << std::flush;
    return;
  }
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.2f", result.seconds);
  err << "tessaly-cli: " << document << ": rebuilt in " << seconds << " s\n" << std::flush;
}

std::vector<WatchedInputs> inputsOfAll(const std::vector<std::string>& documents) {
  std::vector<WatchedInputs> inputs;
  for (const std::string& document : documents)
    inputs.push_back(inputsOf(document));
  return inputs;
}

}  // namespace

int runWatch(const CliOptions& options, std::ostream& out, std::ostream& err, bool terminal) {
  FolderWatch watch;
  if (!watch.failure().empty()) {
    return reportFailure(err, "cannot watch for changes: " + watch.failure());
  }
  // Watched before the first build, so that a change during it is built next.
  std::vector<WatchedInputs> inputs = inputsOfAll(options.documents);
  watch.watchFolders(foldersToWatch(inputs));
  runBuild(options, out, err, terminal);
  err << "tessaly-cli: watching for changes (Ctrl+C stops)\n" << std::flush;
  for (;;) {
    const FolderChanges changes = watch.waitForChanges(kSettle);
    if (changes.paths.empty() && !changes.overflowed) {
      return reportFailure(err, "cannot watch for changes any longer");
    }
    // The files are found again and watched before the builds read them: a document may name
    // other sources now, and whatever changes after this is seen in the next round.
    std::vector<WatchedInputs> now = inputsOfAll(options.documents);
    watch.watchFolders(foldersToWatch(now));
    for (std::size_t i = 0; i < options.documents.size(); ++i) {
      if (concerns(changes, inputs[i]) || concerns(changes, now[i])) {
        reportRound(options.documents[i], buildOneDocument(options.documents[i], options, false),
                    err);
      }
    }
    inputs = std::move(now);
  }
}

}  // namespace tessaly::cli
