// Writing an atlas: its page images and data files replace the earlier files together, or (on
// any failure) none of them does.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "atlas/atlas_format.h"
#include "raster/raster.h"

namespace tessaly {

// Where the pages of an atlas written as pngPath go: pngPath itself for one page, else
// "NAME-0.png", "NAME-1.png", ... (numbered even when there is one page, so the names never
// depend on how the frames packed).
std::vector<std::string> atlasPagePaths(const std::string& pngPath, std::size_t pages,
                                        bool multipage);

struct AtlasWriteFailure {
  std::string path;
  std::string cause;  // what the system said, or why the files cannot be written; may be empty
};

// Writes each page picture to its path and each data file, in place of the earlier files, all
// or none. Commands writing into the same folders wait for each other, so the files always
// come from one run. Two outputs that are one file are refused before anything is written.
std::optional<AtlasWriteFailure> writeAtlasFiles(const std::vector<const Image*>& pages,
                                                 const std::vector<std::string>& pagePaths,
                                                 const std::vector<AtlasDataFile>& data);

}  // namespace tessaly
