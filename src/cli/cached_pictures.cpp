#include "cli/cached_pictures.h"

namespace tessaly::cli {

CachedPictures::CachedPictures(std::vector<CachedPicture> cached,
                               const std::vector<RecordedFile>& sources)
    : sources_(sources), cached_(sources.size()), given_(sources.size()) {
  for (std::size_t i = 0; i < sources_.size(); ++i)
    index_.emplace(sources_[i].path, i);
  for (CachedPicture& picture : cached) {
    const auto found = index_.find(picture.file.path);
    if (found != index_.end() && sources_[found->second] == picture.file) {
      cached_[found->second] = std::move(picture.image);
    }
  }
}

SharedImage CachedPictures::load(const std::string& path, LoadProblem* problem) {
  const auto found = index_.find(path);
  if (found == index_.end()) return loadImage(path, problem);
  const std::size_t i = found->second;
  SharedImage image = cached_[i] ? cached_[i] : SharedImage(loadImage(path, problem));
  if (image) {
    const std::lock_guard lock(mutex_);
    given_[i] = image;
  }
  return image;
}

std::vector<CachedPicture> CachedPictures::given() const {
  const std::lock_guard lock(mutex_);
  std::vector<CachedPicture> pictures;
  for (std::size_t i = 0; i < sources_.size(); ++i) {
    if (given_[i]) pictures.push_back({sources_[i], given_[i]});
  }
  return pictures;
}

}  // namespace tessaly::cli
