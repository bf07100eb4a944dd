/*
 * Finds the program's own folder, the installed data folder and the resource images. A folder
 * given to useProgramFolder takes precedence over the /proc/self/exe link. The data folder is that
 * folder joined with TESSALY_DATA_FROM_BIN and normalised. Each resource path tries the
 * working-directory file, then the installed one, then falls back to the working-directory path.
 * Filesystem errors go into error_code, so a failed lookup gives an empty or fallback path rather
 * than an exception.
 */
#include "files/program_paths.h"

#include <filesystem>
#include <system_error>

#ifndef TESSALY_DATA_FROM_BIN
// Relative to the program's folder; a build may define another value.
#define TESSALY_DATA_FROM_BIN "../share/tessaly"
#endif

namespace tessaly {

namespace {

namespace fs = std::filesystem;

std::string& givenProgramFolder() {
  // Shared state: useProgramFolder writes it and programFolder reads it; empty means none was
  // given.
  static std::string folder;
  return folder;
}

std::string withSeparator(std::string folder) {
  // An empty folder stays empty, so "" still means unknown rather than "/".
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

bool isFile(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// The working-directory path when that file exists, else the installed one when it exists, else
// the working-directory path again.
std::string resourcePath(const std::string& inWorkingDirectory, const std::string& name) {
  if (isFile(inWorkingDirectory)) return inWorkingDirectory;
  const std::string installed = installedDataFolder();
  if (!installed.empty() && isFile(installed + name)) return installed + name;
  return inWorkingDirectory;
}

}  // namespace

std::string workingDirectoryWithSeparator() {
  std::error_code error;
  std::string directory = fs::current_path(error).string();
  // current_path gives an empty path on error, so a failed lookup yields "/".
  if (directory.empty() || directory.back() != '/') directory += '/';
  return directory;
}

std::string programFolder() {
  if (!givenProgramFolder().empty()) return givenProgramFolder();
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error || !program.has_parent_path()) return "";
  return withSeparator(program.parent_path().string());
}

void useProgramFolder(const std::string& folder) {
  givenProgramFolder() = withSeparator(folder);
}

std::string installedDataFolder() {
  const std::string folder = programFolder();
  if (folder.empty()) return "";
  // For example, "/usr/bin/" joined with "../share/tessaly" normalises to "/usr/share/tessaly",
  // which gets its trailing separator here.
  return withSeparator((fs::path(folder) / TESSALY_DATA_FROM_BIN).lexically_normal().string());
}

std::string defaultShadowPath() {
  return resourcePath(workingDirectoryWithSeparator() + "data/shado1.png", "shado1.png");
}

std::string centreMarkerPath() {
  // Unlike the shadow, the working-directory candidate is relative, so the result may be relative
  // too.
  return resourcePath("data/cross1.png", "cross1.png");
}

}  // namespace tessaly
