#include "sheet/image_series.h"

#include <filesystem>
#include <system_error>

#include "files/image_io.h"
#include "files/path_text.h"
#include "sheet/natural_order.h"

namespace tessaly {

namespace {

bool isImageFileName(const std::string& name) {
  const std::optional<std::string> extension = extensionOf(name);
  return extension == "png" || extension == "jpg" || extension == "bmp" || extension == "jpeg";
}

// Loads the listed files into the entries in order; returns how many did not decode.
std::int32_t loadFrames(Document& doc, const std::string& dir,
                        const std::vector<std::string>& names) {
  std::size_t slot = 0;
  for (const std::string& name : names) {
    FrameEntry& entry = doc.frames[slot];
    entry.image = loadImage(dir + name);
    if (imageExists(entry.image)) ++slot;
  }
  return static_cast<std::int32_t>(names.size() - slot);
}

}  // namespace

std::vector<std::string> listImageFiles(const std::string& directory) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code error;
  fs::directory_iterator it(directory, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    std::error_code typeError;
    // Only regular files (through links): a directory named x.png or a pipe is never opened.
    if (!it->is_regular_file(typeError)) continue;
    std::string name = it->path().filename().string();
    if (isImageFileName(name)) names.push_back(std::move(name));
  }
  if (error) return {};
  sortNaturally(names);
  return names;
}

ImageSeriesLoad loadImageSeries(Document& doc, const std::string& directory) {
  // One listing serves both the count and the loading, so they cannot disagree.
  const std::vector<std::string> names = listImageFiles(directory);
  ImageSeriesLoad load;
  load.files = static_cast<std::int32_t>(names.size());
  doc.frameCount = load.files;
  if (load.files == 0) return load;

  doc.previewCountdown = narrow<std::int16_t>(doc.frameCount);
  doc.frames.resize(names.size() + 1);
  load.unreadable = loadFrames(doc, directory, names);

  doc.frameW = narrow<std::int16_t>(widthOf(doc.frames[0].image));
  doc.frameH = narrow<std::int16_t>(heightOf(doc.frames[0].image));
  return load;
}

}  // namespace tessaly
