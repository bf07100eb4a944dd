// The pictures of a build's sources: for a file whose size, modification time and hash are those
// the build recorded for it and a cached picture was kept under, that picture, which is exactly
// what decoding it gives; any other file decoded. Every picture given is kept for the next cache.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "cli/build_cache.h"
#include "cli/build_record.h"
#include "files/image_io.h"

namespace tessaly::cli {

class CachedPictures {
 public:
  // sources: the files as the build records them.
  CachedPictures(std::vector<CachedPicture> cached, const std::vector<RecordedFile>& sources);
  CachedPictures(const CachedPictures&) = delete;
  CachedPictures& operator=(const CachedPictures&) = delete;

  // The picture of the file at path, as loadImage gives it; safe to call from several threads.
  SharedImage load(const std::string& path, LoadProblem* problem);
  ImageLoader loader() {
    return [this](const std::string& path, LoadProblem* problem) { return load(path, problem); };
  }
  // The pictures given for the sources, in their order, each under its file as recorded.
  std::vector<CachedPicture> given() const;

 private:
  std::vector<RecordedFile> sources_;
  std::unordered_map<std::string, std::size_t> index_;  // a source's path -> its place in sources_
  std::vector<SharedImage> cached_;  // by source: its cached picture when the file is as cached
  std::vector<SharedImage> given_;   // by source: the picture given for it
  mutable std::mutex mutex_;
};

}  // namespace tessaly::cli
