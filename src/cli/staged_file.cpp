#include "cli/staged_file.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>

namespace tessaly::cli {

namespace fs = std::filesystem;

StagedFile::StagedFile(std::string finalPath) : finalPath_(std::move(finalPath)) {
  const fs::path target(finalPath_);
  // Hidden, unique per process, and in the target's directory so the rename stays on one file
  // system.
  const std::string name = std::string(".") + target.stem().string() + ".partial-" +
                           std::to_string(getpid()) + target.extension().string();
  stagingPath_ = (target.parent_path() / name).string();
}

StagedFile::~StagedFile() {
  if (committed_) return;
  std::error_code ignored;
  fs::remove(stagingPath_, ignored);
}

bool StagedFile::written() const {
  std::error_code error;
  return fs::is_regular_file(stagingPath_, error);
}

bool StagedFile::commit() {
  std::error_code error;
  fs::rename(stagingPath_, finalPath_, error);
  committed_ = !error;
  return committed_;
}

bool writeStagedText(StagedFile& file, const std::string& text) {
  std::ofstream out(file.stagingPath(), std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  return !out.fail();
}

}  // namespace tessaly::cli
