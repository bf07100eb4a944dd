#include "frames/open_image_series.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "files/image_io.h"
#include "files/path_text.h"
#include "frames/natural_order.h"
#include "shell/document.h"
#include "shell/ids.h"
#include "shell/layout_counts.h"
#include "shell/program.h"
#include "shell/window_layout.h"

namespace tessaly {

namespace {

bool isImageFileName(const std::string& name) {
  const std::optional<std::string> extension = extensionOf(name);
  return extension == "png" || extension == "jpg" || extension == "bmp" || extension == "jpeg";
}

// The names of the regular files of directory whose extension is exactly png, jpg, bmp or jpeg,
// in natural order; empty when the directory cannot be listed.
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

// Loads the listed files into the entries in order; a file that does not decode leaves its
// entry to the next image, so the last entries stay empty.
void loadFrames(Document& doc, const std::string& dir, const std::vector<std::string>& names) {
  std::size_t slot = 0;
  for (const std::string& name : names) {
    FrameEntry& entry = doc.frames[slot];
    entry.image = loadImage(dir + name);
    if (imageExists(entry.image)) ++slot;
  }
}

void loadSeries(Program& program, bool reopen, const std::string& path) {
  Document& doc = program.doc;
  const std::string dir = directoryPart(path);
  if (!reopen) doc.sourceDirectory = dir;

  // One listing serves both the count and the loading, so they cannot disagree.
  const std::vector<std::string> names = listImageFiles(dir);
  doc.frameCount = static_cast<std::int32_t>(names.size());
  if (doc.frameCount == 0) {
    program.ui.messageBox("info", "Not image found in the directory");
    return;
  }

  doc.previewCountdown = narrow<std::int16_t>(doc.frameCount);
  doc.frames.resize(names.size() + 1);
  loadFrames(doc, dir, names);

  doc.frameW = narrow<std::int16_t>(widthOf(doc.frames[0].image));
  doc.frameH = narrow<std::int16_t>(heightOf(doc.frames[0].image));
  setControlIfPresent(program.ui, control::kFrameW, doc.frameW);
  setControlIfPresent(program.ui, control::kFrameH, doc.frameH);
}

}  // namespace

void openImageSeries(Program& program, bool reopen, const std::string& directory) {
  Document& doc = program.doc;
  doc.docType = 0;
  const std::string path =
      reopen ? directory : program.ui.openFilesRequester("Open", "", "*.*", -1);
  if (!path.empty()) loadSeries(program, reopen, path);

  // A line count of 0 counts as 1, as the line spin stores it.
  doc.framesPerLine =
      roundedLayoutQuotient(doc.frameCount, std::max<std::uint8_t>(1, doc.lineCount));
  setControlIfPresent(program.ui, control::kFramesPerLine, doc.framesPerLine);
  relayoutWindow(program);
}

}  // namespace tessaly
