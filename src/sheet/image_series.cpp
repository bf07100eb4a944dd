#include "sheet/image_series.h"

#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "files/image_io.h"
#include "files/path_text.h"
#include "raster/parallel_for.h"
#include "sheet/natural_order.h"

namespace tessaly {

namespace {

// At most this many names of files that did not decode are kept for a message.
constexpr std::size_t kNamedUnreadable = 3;

// Loads the listed files into the entries in order, each frame knowing its file; a file that
// does not decode leaves its entry to the next image. The files that did not decode are counted.
void loadFrames(Document& doc, const std::string& dir, const std::vector<std::string>& names,
                ImageSeriesLoad& load) {
  // The files decode on all cores; they take their places in order afterwards.
  std::vector<ImageHandle> images(names.size());
  std::vector<LoadProblem> problems(names.size());
  parallelFor(names.size(), workerCount(), [&](std::size_t file) {
    images[file] = loadImage(dir + names[file], &problems[file]);
  });
  std::size_t slot = 0;
  for (std::size_t file = 0; file < names.size(); ++file) {
    FrameEntry& entry = doc.frames[slot];
    const LoadProblem& problem = problems[file];
    entry.image = std::move(images[file]);
    if (imageExists(entry.image)) {
      entry.source = FrameSource{FrameSource::Kind::File, static_cast<std::int32_t>(file)};
      entry.mirrored = false;
      ++slot;
      continue;
    }
    if (load.unreadable++ == 0) load.firstProblem = problem;
    if (load.unreadableNames.size() < kNamedUnreadable) load.unreadableNames.push_back(names[file]);
  }
  for (; slot < doc.frames.length(); ++slot) {
    doc.frames[slot].source = FrameSource{};
    doc.frames[slot].mirrored = false;
  }
}

}  // namespace

ImageFileListing listImageFiles(const std::string& directory) {
  namespace fs = std::filesystem;
  ImageFileListing listing;
  std::error_code& error = listing.error;
  fs::directory_iterator it(directory, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    std::error_code typeError;
    // Only regular files (through links): a directory named x.png or a pipe is never opened.
    if (!it->is_regular_file(typeError)) continue;
    std::string name = it->path().filename().string();
    if (isImageFileName(name)) listing.names.push_back(std::move(name));
  }
  if (error) {
    listing.names.clear();
    return listing;
  }
  sortNaturally(listing.names);
  return listing;
}

ImageSeriesLoad loadImageSeries(Document& doc, const std::string& directory) {
  ImageSeriesLoad load;
  const ImageFileListing listing = listImageFiles(directory);
  if (listing.error) {
    load.unlisted = listing.error;
    return load;
  }
  // One listing serves both the count and the loading, so they cannot disagree.
  const std::vector<std::string>& names = listing.names;
  load.files = static_cast<std::int32_t>(names.size());
  doc.frameCount = load.files;
  if (load.files == 0) return load;

  doc.previewCountdown = narrow<std::int16_t>(doc.frameCount);
  replaceFrameTable(doc, names.size() + 1);
  loadFrames(doc, directory, names, load);
  auto sources = std::make_shared<std::vector<FrameSource>>();
  for (std::int32_t i = 0; i < doc.frameCount; ++i)
    sources->push_back(doc.frames[static_cast<std::size_t>(i)].source);
  doc.openedSources = std::move(sources);
  doc.seriesFiles = std::make_shared<const std::vector<std::string>>(names);

  doc.frameW = narrow<std::int16_t>(widthOf(doc.frames[0].image));
  doc.frameH = narrow<std::int16_t>(heightOf(doc.frames[0].image));
  return load;
}

void takeImageSeries(Document& doc, Document&& loaded) {
  doc.frameCount = loaded.frameCount;
  doc.previewCountdown = loaded.previewCountdown;
  doc.frames = std::move(loaded.frames);
  doc.tags = std::move(loaded.tags);
  doc.openedSources = std::move(loaded.openedSources);
  doc.seriesFiles = std::move(loaded.seriesFiles);
  doc.frameW = loaded.frameW;
  doc.frameH = loaded.frameH;
}

}  // namespace tessaly
