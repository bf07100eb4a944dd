#include "atlas/pack_frames.h"

#include <map>

#include "sheet/image_series.h"

namespace tessaly {

std::string packFramesOf(const Document& doc, bool sourceNames, std::vector<PackFrame>& frames) {
  std::map<std::string, std::string> files;  // name -> the file that gave it
  for (int i = 0; i < doc.frameCount; ++i) {
    const FrameEntry& entry = doc.frames[std::size_t(i)];
    const std::string* file = doc.seriesFileName(entry.source.index);
    if (!sourceNames || file == nullptr) {
      frames.push_back({frameFileName(i), kFrameFileExtension, entry.image, entry.values});
      continue;
    }
    std::string name = withoutExtension(*file);
    const auto [found, added] = files.emplace(name, *file);
    if (!added) {
      return "the files " + found->second + " and " + *file + " would both be named " + name;
    }
    frames.push_back({std::move(name), {}, entry.image, entry.values});
  }
  return {};
}

}  // namespace tessaly
