#include "atlas/atlas_outputs.h"

#include <algorithm>
#include <filesystem>

#include "files/webp_page_writer.h"

namespace tessaly {

namespace {

// The numbered files of an earlier, larger multi-page atlas of the same names that the new one
// leaves behind: pages past the new count, and per-page data files past the new ones (all of
// them when the new data is one file).
std::vector<NumberedFiles> stalePages(const Atlas& atlas, const std::string& pngPath,
                                      std::size_t pages, const std::vector<AtlasDataFile>& data,
                                      const std::string& dataFile) {
  if (!atlas.multipage) return {};
  std::vector<NumberedFiles> stale{{pngPath, pages}};
  if (!dataFile.empty()) {
    const auto perPage = std::count_if(
        data.begin(), data.end(), [&](const AtlasDataFile& file) { return file.path != dataFile; });
    stale.push_back({dataFile, std::size_t(perPage)});
  }
  return stale;
}

}  // namespace

std::string pageEncodingRefusal(const Atlas& atlas, const PageEncoding& encoding) {
  if (!encoding.atlasPage || encoding.image != PageImage::Webp) return {};
  for (const AtlasPage& page : atlas.pages) {
    if (std::string refusal = webpSizeRefusal(page.width, page.height); !refusal.empty()) {
      return refusal;
    }
  }
  return {};
}

AtlasOutputs atlasOutputs(Atlas atlas, std::size_t pageCount, const std::string& pngPath,
                          const std::string& dataPath, AtlasFormat format,
                          const PageEncoding& encoding, const std::string& untaggedName) {
  AtlasOutputs outputs;
  atlas.premultipliedAlpha = encoding.atlasPage && encoding.premultiply;
  nameUntagged(
      atlas, untaggedName.empty() ? std::filesystem::path(pngPath).stem().string() : untaggedName);
  outputs.pagePaths = atlasPagePaths(pngPath, pageCount, atlas.multipage);
  outputs.refusal = pageEncodingRefusal(atlas, encoding);
  if (!outputs.refusal.empty()) return outputs;
  if (!dataPath.empty()) {
    AtlasData data = atlasDataFiles(atlas, format, dataPath, outputs.pagePaths);
    if (!data.refusal.empty()) {
      outputs.refusal = std::move(data.refusal);
      return outputs;
    }
    outputs.data = std::move(data.files);
  }
  outputs.stale = stalePages(atlas, pngPath, pageCount, outputs.data, dataPath);
  return outputs;
}

}  // namespace tessaly
