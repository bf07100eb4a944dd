#include "atlas/write_atlas.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "atlas/atlas_format.h"
#include "files/folder_lock.h"
#include "files/png_writer.h"
#include "files/replacement_file.h"
#include "files/same_file.h"

namespace tessaly {

namespace {

std::string systemCause() {
  return errno != 0 ? std::strerror(errno) : std::string();
}

}  // namespace

std::vector<std::string> atlasPagePaths(const std::string& pngPath, std::size_t pages,
                                        bool multipage) {
  if (!multipage) return {pngPath};
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < pages; ++i)
    paths.push_back(numberedPath(pngPath, int(i)));
  return paths;
}

std::optional<AtlasWriteFailure> writeAtlasFiles(const std::vector<const Image*>& pages,
                                                 const std::vector<std::string>& pagePaths,
                                                 const std::vector<AtlasDataFile>& data) {
  std::vector<std::string> paths = pagePaths;
  for (const AtlasDataFile& file : data)
    paths.push_back(file.path);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (sameFile(paths[i], paths[j])) {
        return AtlasWriteFailure{paths[i], "it is also where " + paths[j] + " goes"};
      }
    }
  }
  std::vector<std::string> folders;
  for (const std::string& path : paths)
    folders.push_back(folderOf(path));
  const FolderLock lock(folders);

  std::vector<std::unique_ptr<ReplacementFile>> files;
  std::vector<ReplacementFile*> all;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    files.push_back(std::make_unique<ReplacementFile>());
    ReplacementFile& file = *files.back();
    all.push_back(&file);
    errno = 0;
    if (!file.begin(paths[i])) return AtlasWriteFailure{paths[i], file.failure()};
    errno = 0;
    const bool written =
        i < pages.size()
            ? writePng(*pages[i], file.stream())
            : std::fwrite(data[i - pages.size()].text.data(), 1, data[i - pages.size()].text.size(),
                          file.stream()) == data[i - pages.size()].text.size();
    if (!written) return AtlasWriteFailure{paths[i], systemCause()};
  }
  if (!ReplacementFile::commitTogether(all)) {
    for (std::size_t i = 0; i < paths.size(); ++i) {
      if (!files[i]->failure().empty()) return AtlasWriteFailure{paths[i], files[i]->failure()};
    }
    return AtlasWriteFailure{paths.front(), {}};
  }
  return std::nullopt;
}

}  // namespace tessaly
