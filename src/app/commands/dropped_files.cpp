/*
 * Decides what a drop or a start-up argument list opens, from the path text and a folder check
 * only, and returns a kind with a path or a refusal reason. Any relative path refuses the whole
 * drop. A single path opens as a folder, a document or an image. Several paths must all be images
 * in one folder, and that folder then opens as a series.
 */
#include "app/commands/dropped_files.h"

#include <filesystem>
#include <system_error>

#include "files/path_text.h"

namespace tessaly {

namespace {

bool isFolder(const std::string& path) {
  std::error_code error;
  // The error_code overload makes a missing or unreadable path count as not a folder instead of
  // throwing.
  return std::filesystem::is_directory(path, error);
}

// A local file is named by its file name; anything else (a web address) as it was given.
DroppedFiles refused(const std::string& path) {
  // Decides whether the message shows just the file name or the whole text as it was given.
  const bool local = std::filesystem::path(path).is_absolute();
  return {DroppedFiles::Kind::Refused,
          {},
          "Tessaly opens one image, the images of one folder, a folder of images or an .anf "
          "document: " +
              (local ? fileNamePart(path) : path) + " is none of these."};
}

DroppedFiles refusedWithOthers(const std::string& path) {
  return {DroppedFiles::Kind::Refused,
          {},
          "Tessaly opens a folder or an .anf document only when it is dropped alone: " +
              fileNamePart(path) + " came with other files."};
}

DroppedFiles refusedFolders(const std::string& folder, const std::string& other) {
  return {DroppedFiles::Kind::Refused,
          {},
          "The images come from more than one folder (" + folder + " and " + other +
              "): Tessaly opens the images of one folder as a series."};
}

}  // namespace

DroppedFiles whatDroppedFilesOpen(const std::vector<std::string>& paths) {
  // An empty list is refused, and the message names the empty path.
  if (paths.empty()) return refused("");
  for (const std::string& path : paths) {
    // A single non-absolute path refuses everything, even when the other paths are local.
    if (!std::filesystem::path(path).is_absolute()) return refused(path);
  }
  if (paths.size() == 1) {
    const std::string& path = paths.front();
    if (isFolder(path)) {
      // A trailing '/' is added when it is missing, so the series path ends in a separator as the
      // field requires.
      return {DroppedFiles::Kind::Series, path.ends_with('/') ? path : path + "/", {}};
    }
    if (hasExtensionInAnyCase(path, "anf")) return {DroppedFiles::Kind::Document, path, {}};
    if (isImageFileName(path)) return {DroppedFiles::Kind::SpriteSheet, path, {}};
    return refused(path);
  }
  // Several images open their folder as a series: they must all lie in that one folder.
  for (const std::string& path : paths) {
    // The paths are checked in order, so the first folder or document found names the refusal.
    if (isFolder(path) || hasExtensionInAnyCase(path, "anf")) return refusedWithOthers(path);
    if (!isImageFileName(path)) return refused(path);
  }
  const std::string folder = directoryPart(paths.front());
  for (const std::string& path : paths) {
    // The first path's folder is the reference. For example, images from two folders are refused
    // with both folders named.
    if (directoryPart(path) != folder) return refusedFolders(folder, directoryPart(path));
  }
  return {DroppedFiles::Kind::Series, folder, {}};
}

}  // namespace tessaly
