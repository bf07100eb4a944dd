// Saving without ever destroying the previous file: the new content goes to a temporary file in
// the target's directory, which is pushed to the disk and renamed over the target only when it
// is complete. A failed or abandoned save removes the temporary file and leaves the target as it
// was.
#pragma once

#include <cstdio>
#include <string>

namespace tessaly {

class ReplacementFile {
 public:
  ReplacementFile() = default;
  // Abandons a save that was not committed.
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Creates the temporary file beside path. False when path cannot be saved to: an empty path, a
  // missing directory, something that is not a regular file (a directory, a device), or an
  // existing file that may not be written. A symbolic link is followed, so the link survives, and
  // the new file keeps the permission bits of the file it replaces.
  bool begin(const std::string& path);
  // The temporary file, open for writing; null when no save is in progress.
  std::FILE* stream() const { return stream_; }
  // Flushes, syncs and closes the temporary file and renames it over the target. False when any
  // step fails; the temporary file is then removed and the target is untouched.
  bool commit();
  // Drops the temporary file.
  void abandon();

 private:
  std::FILE* stream_ = nullptr;
  std::string temporaryPath_;
  std::string targetPath_;
};

}  // namespace tessaly
