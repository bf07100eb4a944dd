// The files an atlas is written as: its pages' paths, its data files, and the numbered files of an
// earlier, larger atlas of the same names that it leaves behind. The window and the command line
// name and describe their atlases through this, so both write the same files.
#pragma once

#include <string>
#include <vector>

#include "atlas/atlas.h"
#include "atlas/atlas_format.h"
#include "atlas/write_atlas.h"

namespace tessaly {

struct AtlasOutputs {
  std::vector<std::string> pagePaths;
  std::vector<AtlasDataFile> data;
  std::vector<NumberedFiles> stale;
  // Empty, or why the atlas cannot be written so: a page too large for a WebP, or a format that
  // cannot describe it (then there are no data files).
  std::string refusal;
};

// Why the pages of atlas cannot be encoded as encoding says: a page too large for a WebP; empty
// when they can.
std::string pageEncodingRefusal(const Atlas& atlas, const PageEncoding& encoding);

// The outputs of an atlas of pageCount pages written as pngPath, with its data in format at
// dataPath (no data when dataPath is empty), its pages encoded as encoding says (the data records
// premultiplied alpha where its format can). The animation of an atlas without tags takes the
// name untaggedName, or when it is empty, the name of the page image.
AtlasOutputs atlasOutputs(Atlas atlas, std::size_t pageCount, const std::string& pngPath,
                          const std::string& dataPath, AtlasFormat format,
                          const PageEncoding& encoding, const std::string& untaggedName = {});

}  // namespace tessaly
