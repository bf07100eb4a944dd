// The record a build leaves beside its outputs (PAGE.png.tessaly-build): what determined them
// (the program's version, the settings of the run, the document and every source) and what they
// were, so that a build with nothing changed can see so without decoding anything. A record
// that is damaged, truncated or from another program is never trusted: it only costs a full
// build.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/document.h"

namespace tessaly::cli {

// A file as the build saw it. A file that did not exist has size -1.
struct RecordedFile {
  std::string path;
  std::int64_t size = -1;
  std::int64_t modifiedNs = 0;  // not kept for outputs
  std::uint64_t hash = 0;       // FNV-1a 64 of the bytes
  bool operator==(const RecordedFile&) const = default;
};

struct BuildRecord {
  std::string version;   // the version line of the program that built
  std::string settings;  // the settings of the run, one text
  RecordedFile document;
  std::vector<RecordedFile> sources;  // the sheet image or the series' files, then the shadow
  std::vector<RecordedFile> outputs;  // the pages, then the data files
  bool operator==(const BuildRecord&) const = default;
};

// Where the record of the atlas whose page file is pagePath goes.
std::string buildRecordPath(const std::string& pagePath);

// The files a document's build reads besides the document: its sheet image, or the image files
// its series folder lists now, then the default shadow when it draws shadows.
std::vector<std::string> documentSources(const Document& doc);

// The record's inputs as they are now, each file stated and hashed (a missing one has size -1);
// no outputs yet. A file that previous records with the same size and modification time is not
// read again: it keeps its recorded hash.
BuildRecord recordInputs(const std::string& settings, const std::string& documentPath,
                         const std::vector<std::string>& sources,
                         const BuildRecord* previous = nullptr);
// The output of path with bytes.
RecordedFile recordedOutput(const std::string& path, const std::string& bytes);

std::string buildRecordText(const BuildRecord& record);
// The record the text holds, or nothing when it is not one written by buildRecordText.
std::optional<BuildRecord> parseBuildRecord(const std::string& text);
// The record of the file at path, or nothing when it is missing, unreadable, larger than a record
// can be or damaged.
std::optional<BuildRecord> readBuildRecord(const std::string& path);

// Whether a build with these settings, document and sources would make the recorded outputs
// again: the same version and settings, the document and sources the same (same size and
// modification time, or when the time differs, the same bytes), the same source paths in the same
// order, and every output still there with its recorded size and bytes.
bool stillUpToDate(const BuildRecord& recorded, const std::string& settings,
                   const std::string& documentPath, const std::vector<std::string>& sources);

}  // namespace tessaly::cli
