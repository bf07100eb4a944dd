// An output file written under a temporary name beside its final place and renamed over it only
// when everything succeeded, so a failed command leaves neither a partial nor a stale result.
#pragma once

#include <string>

namespace tessaly::cli {

class StagedFile {
 public:
  // finalPath is where the file goes; the temporary name keeps its extension (the export
  // command appends ".png" to any other name).
  explicit StagedFile(std::string finalPath);
  ~StagedFile();  // removes the temporary file unless committed
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  const std::string& stagingPath() const { return stagingPath_; }
  const std::string& finalPath() const { return finalPath_; }
  bool written() const;
  // Renames the temporary file to the final path; false when that fails.
  bool commit();

 private:
  std::string finalPath_;
  std::string stagingPath_;
  bool committed_ = false;
};

// Writes text to a staged file; false when it cannot be written completely.
bool writeStagedText(StagedFile& file, const std::string& text);

}  // namespace tessaly::cli
