#include "atlas/write_atlas.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>

#include "atlas/atlas_format.h"
#include "files/folder_lock.h"
#include "files/replacement_file.h"
#include "files/same_file.h"

namespace tessaly {

namespace {

std::string systemCause() {
  return errno != 0 ? std::strerror(errno) : std::string();
}

// The existing files of the stale series, less those about to be written.
std::vector<std::string> staleFiles(const std::vector<NumberedFiles>& stale,
                                    const std::vector<std::string>& written) {
  std::vector<std::string> found;
  for (const NumberedFiles& series : stale) {
    for (const std::string& path : existingNumberedFiles(series)) {
      if (std::none_of(written.begin(), written.end(),
                       [&](const std::string& other) { return sameFile(path, other); })) {
        found.push_back(path);
      }
    }
  }
  return found;
}

// The cause of a failed commit, followed by what became of the targets that could not be given
// their earlier content back (all the others have it).
std::string commitFailureCause(const std::vector<std::unique_ptr<ReplacementFile>>& files,
                               const std::vector<std::string>& paths, std::string cause) {
  std::string unrestored;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string& kept = files[i]->earlierKeptAs();
    if (kept.empty()) continue;
    std::error_code error;
    unrestored +=
        "; " + paths[i] +
        (std::filesystem::exists(paths[i], error) ? " holds the new file" : " is missing") +
        " and its earlier content is kept as " + kept;
  }
  if (unrestored.empty()) return cause;
  return cause + unrestored + "; every other file keeps its earlier content";
}

// The bytes of path, or nullopt when it cannot be read.
std::optional<std::string> fileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream bytes;
  bytes << file.rdbuf();
  if (file.bad()) return std::nullopt;
  return std::move(bytes).str();
}

// The file writePage makes of image (with the blocks kept, when given), or nullopt when it could
// not be encoded.
std::optional<std::string> pageFileBytes(const Image& image, const PageEncoding& encoding,
                                         std::vector<DeflatedBlock>* kept = nullptr) {
  char* buffer = nullptr;
  std::size_t size = 0;
  FILE* stream = open_memstream(&buffer, &size);
  if (stream == nullptr) return std::nullopt;
  const bool written = writePage(image, encoding, stream, kept);
  std::fclose(stream);
  std::optional<std::string> bytes;
  if (written) bytes.emplace(buffer, size);
  std::free(buffer);
  return bytes;
}

}  // namespace

std::vector<std::string> existingNumberedFiles(const NumberedFiles& files) {
  namespace fs = std::filesystem;
  // numberedPath puts the number in one place: where the names of 0 and 1 differ.
  const std::string zero = fs::path(numberedPath(files.path, 0)).filename().string();
  const std::string one = fs::path(numberedPath(files.path, 1)).filename().string();
  const std::size_t at =
      std::size_t(std::mismatch(zero.begin(), zero.end(), one.begin()).first - zero.begin());
  const std::string before = zero.substr(0, at);
  const std::string after = zero.substr(at + 1);
  const fs::path folder = fs::path(numberedPath(files.path, 0)).parent_path();

  std::vector<std::string> found;
  std::error_code error;
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error);
       !error && it != fs::directory_iterator(); it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= before.size() + after.size() || !name.starts_with(before) ||
        !name.ends_with(after)) {
      continue;
    }
    const std::string_view digits(name.data() + before.size(),
                                  name.size() - before.size() - after.size());
    std::size_t number = 0;
    const auto [end, problem] =
        std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (problem == std::errc() && end == digits.data() + digits.size() && number >= files.from &&
        std::to_string(number) == digits) {
      found.push_back((folder / name).string());
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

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
                                                 const std::vector<AtlasDataFile>& data,
                                                 const std::vector<NumberedFiles>& stale,
                                                 const AtlasRecord* record,
                                                 const PageEncoding& encoding) {
  std::vector<std::string> paths = pagePaths;
  for (const AtlasDataFile& file : data)
    paths.push_back(file.path);
  // A record describes the pages by their bytes: only then are they encoded before the writing.
  std::vector<std::string> pageBytes;
  std::string recordText;
  if (record != nullptr) {
    std::vector<std::string> contents;
    if (record->pageBlocks != nullptr) record->pageBlocks->resize(pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
      errno = 0;
      std::optional<std::string> bytes = pageFileBytes(
          *pages[i], encoding, record->pageBlocks ? &(*record->pageBlocks)[i] : nullptr);
      if (!bytes) return AtlasWriteFailure{paths[i], systemCause()};
      contents.push_back(std::move(*bytes));
    }
    for (const AtlasDataFile& file : data)
      contents.push_back(file.text);
    recordText = record->text(paths, contents);
    contents.resize(pages.size());
    pageBytes = std::move(contents);
    paths.push_back(record->path);
  }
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
    const auto writeText = [&file](const std::string& text) {
      return std::fwrite(text.data(), 1, text.size(), file.stream()) == text.size();
    };
    bool written = false;
    if (i >= pages.size()) {
      written =
          writeText(i < pages.size() + data.size() ? data[i - pages.size()].text : recordText);
    } else {
      written = pageBytes.empty() ? writePage(*pages[i], encoding, file.stream())
                                  : writeText(pageBytes[i]);
    }
    if (!written) return AtlasWriteFailure{paths[i], systemCause()};
  }
  if (!ReplacementFile::commitTogether(all, staleFiles(stale, paths))) {
    for (std::size_t i = 0; i < paths.size(); ++i) {
      if (!files[i]->failure().empty()) {
        return AtlasWriteFailure{paths[i], commitFailureCause(files, paths, files[i]->failure())};
      }
    }
    return AtlasWriteFailure{paths.front(), commitFailureCause(files, paths, {})};
  }
  return std::nullopt;
}

std::vector<std::string> changedAtlasFiles(const std::vector<const Image*>& pages,
                                           const std::vector<std::string>& pagePaths,
                                           const std::vector<AtlasDataFile>& data,
                                           const std::vector<NumberedFiles>& stale,
                                           const PageEncoding& encoding) {
  std::vector<std::string> changed;
  std::vector<std::string> paths = pagePaths;
  for (std::size_t i = 0; i < pagePaths.size(); ++i) {
    const std::optional<std::string> made = pageFileBytes(*pages[i], encoding);
    if (!made || fileBytes(pagePaths[i]) != made) changed.push_back(pagePaths[i]);
  }
  for (const AtlasDataFile& file : data) {
    paths.push_back(file.path);
    if (fileBytes(file.path) != file.text) changed.push_back(file.path);
  }
  for (const std::string& path : staleFiles(stale, paths))
    changed.push_back(path);
  return changed;
}

}  // namespace tessaly
