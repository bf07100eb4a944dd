/*
 * Writes, reads and checks the build record as lines of text: a fixed first line, a version and a
 * settings line, one "document", "source" or "output" line per file (size, time, hex hash, escaped
 * path), then "end". recordInputs states and hashes the inputs, reusing a previous record's hash
 * where size and time still match, and recordedOutput hashes bytes already in memory.
 * buildRecordText writes the record and parseBuildRecord refuses any text not shaped as it writes.
 * stillUpToDate first compares the cheap parts with the planned run, then the files on disk:
 * inputs are hashed again only when their time changed, outputs always.
 */
#include "cli/build_record.h"

#include <charconv>
#include <cstdio>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include "cli/cli_args.h"
#include "files/file_stamp.h"
#include "files/path_text.h"
#include "files/program_paths.h"
#include "files/whole_file.h"
#include "sheet/image_series.h"

namespace tessaly::cli {

namespace {

// parseBuildRecord requires this exact line, so any change to it makes every earlier record be
// ignored.
constexpr std::string_view kFirstLine = "tessaly build record 1";
// A record names each source once: far below this even for a series of a million files.
constexpr std::uintmax_t kLargestRecord = std::uintmax_t{256} << 20;

// Trailing line breaks are trimmed, and both recordInputs and stillUpToDate use this, so the
// stored and current versions are compared as the same text.
std::string programVersion() {
  std::string version = versionText();
  while (!version.empty() && version.back() == '\n')
    version.pop_back();
  return version;
}

// A text on one line: backslashes and line breaks escaped.
std::string escaped(std::string_view text) {
  // Only backslash and line break are escaped: a path a\b followed by a break becomes a\\b\n,
  // which unescaped turns back into the same text.
  std::string line;
  for (const char c : text) {
    if (c == '\\') {
      line += "\\\\";
    } else if (c == '\n') {
      line += "\\n";
    } else {
      line += c;
    }
  }
  return line;
}

std::optional<std::string> unescaped(std::string_view line) {
  std::string text;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '\\') {
      text += line[i];
      continue;
    }
    if (++i == line.size()) return std::nullopt;
    if (line[i] == '\\') {
      text += '\\';
    } else if (line[i] == 'n') {
      text += '\n';
    } else {
      return std::nullopt;
    }
  }
  return text;
}

std::string hexText(std::uint64_t value) {
  char text[17];
  // Sixteen digits plus the terminator fill the 17 chars; the padding keeps the width fixed, and
  // takeNumber reads it back in base 16.
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

// The next space-ended field of line, taken off it.
template <typename Number>
bool takeNumber(std::string_view& line, Number& value, int base = 10) {
  const std::size_t space = line.find(' ');
  // The field must end in a space and be nonempty, and from_chars must use all of it: "12x 5"
  // fails because parsing stops at the x.
  if (space == std::string_view::npos || space == 0) return false;
  const auto [end, problem] = std::from_chars(line.data(), line.data() + space, value, base);
  if (problem != std::errc() || end != line.data() + space) return false;
  line.remove_prefix(space + 1);
  return true;
}

// "SIZE TIME HASH PATH" as fileLine writes it.
std::optional<RecordedFile> parseFile(std::string_view line) {
  RecordedFile file;
  // The size may be -1, the mark of a missing file, but nothing lower; the path is whatever
  // follows the third field, so it may hold spaces.
  if (!takeNumber(line, file.size) || file.size < -1 || !takeNumber(line, file.modifiedNs) ||
      !takeNumber(line, file.hash, 16)) {
    return std::nullopt;
  }
  std::optional<std::string> path = unescaped(line);
  if (!path || path->empty()) return std::nullopt;
  file.path = std::move(*path);
  return file;
}

std::string fileLine(std::string_view kind, const RecordedFile& file) {
  return std::string(kind) + ' ' + std::to_string(file.size) + ' ' +
         std::to_string(file.modifiedNs) + ' ' + hexText(file.hash) + ' ' + escaped(file.path) +
         '\n';
}

// The file at path stated, and hashed unless known as it was recorded: the same size and time.
RecordedFile recordedInput(const std::string& path, const RecordedFile* known) {
  // A file that cannot be stated or hashed keeps size -1, time 0 and hash 0, and is recorded as
  // missing.
  RecordedFile file{path};
  const std::optional<FileStamp> stamp = fileStamp(path);
  // The earlier hash is reused only when both size and time match, so an edit that keeps the size
  // still shows through its time.
  if (stamp && known && known->size == stamp->size && known->modifiedNs == stamp->modifiedNs) {
    return *known;
  }
  const std::optional<std::uint64_t> hash = stamp ? fileContentHash(path) : std::nullopt;
  if (!stamp || !hash) return file;
  file.size = stamp->size;
  file.modifiedNs = stamp->modifiedNs;
  file.hash = *hash;
  return file;
}

// Whether the input at file.path is as recorded, read again only when its time changed.
bool inputUnchanged(const RecordedFile& file) {
  const std::optional<FileStamp> stamp = fileStamp(file.path);
  // A file missing now counts as unchanged only if it was also recorded as missing.
  if (!stamp) return file.size == -1;
  if (stamp->size != file.size) return false;
  // When only the time moved, equal bytes still count as unchanged; the record keeps its old time,
  // so the file is hashed again on each later check.
  return stamp->modifiedNs == file.modifiedNs || fileContentHash(file.path) == file.hash;
}

bool outputUnchanged(const RecordedFile& file) {
  // Outputs keep no time (recordedOutput stores 0), so each one is hashed every time.
  const std::optional<FileStamp> stamp = fileStamp(file.path);
  return stamp && stamp->size == file.size && fileContentHash(file.path) == file.hash;
}

}  // namespace

std::string buildRecordPath(const std::string& pagePath) {
  return pagePath + ".tessaly-build";
}

std::vector<std::string> documentSources(const Document& doc) {
  std::vector<std::string> sources;
  if (doc.docType != DocType::ImageSeries) {
    sources.push_back(doc.sourceFile);
  } else if (!doc.sourceDirectory.empty()) {
    const std::string folder = directoryPart(doc.sourceDirectory);
    for (const std::string& name : listImageSeries(folder, SeriesTags::Automatic).names)
      sources.push_back(folder + name);
  }
  // The shadow comes after the other sources, so its place in the list is part of what
  // stillUpToDate compares.
  if (doc.shadowOn == 1) sources.push_back(defaultShadowPath());
  return sources;
}

BuildRecord recordInputs(const std::string& settings, const std::string& documentPath,
                         const std::vector<std::string>& sources, const BuildRecord* previous) {
  // The keys view strings inside previous; if a path appears twice, emplace keeps the first entry.
  std::unordered_map<std::string_view, const RecordedFile*> known;
  if (previous) {
    known.emplace(previous->document.path, &previous->document);
    for (const RecordedFile& source : previous->sources)
      known.emplace(source.path, &source);
  }
  const auto recorded = [&](const std::string& path) {
    const auto found = known.find(path);
    return recordedInput(path, found == known.end() ? nullptr : found->second);
  };
  // Outputs stay empty here; they are added once the output bytes exist.
  BuildRecord record{programVersion(), settings, recorded(documentPath), {}, {}};
  for (const std::string& source : sources)
    record.sources.push_back(recorded(source));
  return record;
}

RecordedFile recordedOutput(const std::string& path, const std::string& bytes) {
  return {path, std::int64_t(bytes.size()), 0, contentHash(bytes)};
}

std::string buildRecordText(const BuildRecord& record) {
  std::string text = std::string(kFirstLine) + '\n';
  text += "version " + escaped(record.version) + '\n';
  text += "settings " + escaped(record.settings) + '\n';
  text += fileLine("document", record.document);
  for (const RecordedFile& source : record.sources)
    text += fileLine("source", source);
  for (const RecordedFile& output : record.outputs)
    text += fileLine("output", output);
  return text + "end\n";
}

std::optional<BuildRecord> parseBuildRecord(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line != kFirstLine) return std::nullopt;
  BuildRecord record;
  bool version = false, settings = false, document = false, ended = false;
  while (std::getline(lines, line)) {
    // Any line after "end" refuses the record, so leftover text cannot pass as part of it.
    if (ended) return std::nullopt;  // nothing after the end
    const std::string_view view(line);
    const std::size_t space = view.find(' ');
    const std::string_view kind = view.substr(0, space);
    const std::string_view rest = space == std::string_view::npos ? "" : view.substr(space + 1);
    // "end" counts only as a whole line with no space; "end x" falls through and is refused as a
    // file line.
    if (kind == "end" && space == std::string_view::npos) {
      ended = true;
      continue;
    }
    if (kind == "version" || kind == "settings") {
      std::optional<std::string> value = unescaped(rest);
      bool& seen = kind == "version" ? version : settings;
      // A second version or settings line refuses the record.
      if (!value || seen) return std::nullopt;
      seen = true;
      (kind == "version" ? record.version : record.settings) = std::move(*value);
      continue;
    }
    std::optional<RecordedFile> file = parseFile(rest);
    if (!file) return std::nullopt;
    // A second document line, like any unknown kind, reaches the final else and refuses the
    // record.
    if (kind == "document" && !document) {
      document = true;
      record.document = std::move(*file);
    } else if (kind == "source") {
      record.sources.push_back(std::move(*file));
    } else if (kind == "output") {
      record.outputs.push_back(std::move(*file));
    } else {
      return std::nullopt;
    }
  }
  // A record cut short lacks its last line, "end".
  if (!version || !settings || !document || !ended || record.outputs.empty()) return std::nullopt;
  // A record with no outputs is refused along with one cut short, since stillUpToDate would then
  // have no output to check.
  return record;
}

std::optional<BuildRecord> readBuildRecord(const std::string& path) {
  FileReadFailure failure;
  const std::optional<std::vector<std::uint8_t>> bytes =
      readWholeFile(path, kLargestRecord, failure);
  // A file that is missing, unreadable or larger than kLargestRecord gives nothing, and the reason
  // is dropped.
  if (!bytes) return std::nullopt;
  return parseBuildRecord(std::string(bytes->begin(), bytes->end()));
}

bool stillUpToDate(const BuildRecord& recorded, const std::string& settings,
                   const std::string& documentPath, const std::vector<std::string>& sources) {
  // These comparisons touch no file, so a changed setting or source count ends the check before
  // anything is stated or hashed.
  if (recorded.version != programVersion() || recorded.settings != settings ||
      recorded.document.path != documentPath || recorded.sources.size() != sources.size()) {
    return false;
  }
  for (std::size_t i = 0; i < sources.size(); ++i) {
    // The same paths in another order also count as out of date.
    if (recorded.sources[i].path != sources[i]) return false;
  }
  if (!inputUnchanged(recorded.document)) return false;
  for (const RecordedFile& source : recorded.sources) {
    if (!inputUnchanged(source)) return false;
  }
  for (const RecordedFile& output : recorded.outputs) {
    if (!outputUnchanged(output)) return false;
  }
  return true;
}

}  // namespace tessaly::cli
