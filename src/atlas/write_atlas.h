// Writing an atlas: its page images and data files replace the earlier files together, or (on
// any failure) none of them does.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "atlas/atlas_format.h"
#include "atlas/page_encoding.h"
#include "files/parallel_deflate.h"
#include "raster/raster.h"

namespace tessaly {

// Where the pages of an atlas written as pngPath go: pngPath itself for one page, else
// "NAME-0.png", "NAME-1.png", ... (numbered even when there is one page, so the names never
// depend on how the frames packed).
std::vector<std::string> atlasPagePaths(const std::string& pngPath, std::size_t pages,
                                        bool multipage);

// The files numberedPath(path, N) names for every N from `from` on: the pages or per-page data
// files of an earlier, larger atlas of the same names, which a new atlas of fewer makes stale.
struct NumberedFiles {
  std::string path;
  std::size_t from = 0;
};
// Those that exist, spelled as numberedPath writes them: "NAME-7.png", never "NAME-07.png" or
// "NAME-old.png".
std::vector<std::string> existingNumberedFiles(const NumberedFiles& files);

struct AtlasWriteFailure {
  std::string path;
  std::string cause;  // what the system said, or why the files cannot be written; may be empty
};

// A file written with an atlas that describes the others (a build record): its path, and its
// text made from the paths and bytes of the pages and data files once they are encoded. With
// pageBlocks, each page's image data takes the compressed blocks an earlier build kept for the
// page of its number where its data is the same (writePng), and they become the new pages'.
struct AtlasRecord {
  std::string path;
  std::function<std::string(const std::vector<std::string>& paths,
                            const std::vector<std::string>& bytes)>
      text;
  std::vector<std::vector<DeflatedBlock>>* pageBlocks = nullptr;
};

// Writes each page picture to its path as encoding says and each data file, with the record when
// given, in place of the earlier files, all or none; once all are in place, the existing files of
// `stale` that are not among them are removed. Commands writing into the same folders wait for each
// other, so the files always come from one run. Two outputs that are one file are refused before
// anything is written. When a failed write could not give a file its earlier content back, the
// cause says which files are new and where the earlier content is kept.
std::optional<AtlasWriteFailure> writeAtlasFiles(const std::vector<const Image*>& pages,
                                                 const std::vector<std::string>& pagePaths,
                                                 const std::vector<AtlasDataFile>& data,
                                                 const std::vector<NumberedFiles>& stale = {},
                                                 const AtlasRecord* record = nullptr,
                                                 const PageEncoding& encoding = {});

// The files writeAtlasFiles would change, written nothing: those missing or whose bytes differ
// from what it would write, then the stale ones it would remove.
std::vector<std::string> changedAtlasFiles(const std::vector<const Image*>& pages,
                                           const std::vector<std::string>& pagePaths,
                                           const std::vector<AtlasDataFile>& data,
                                           const std::vector<NumberedFiles>& stale = {},
                                           const PageEncoding& encoding = {});

}  // namespace tessaly
