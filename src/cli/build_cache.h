// The cache a build leaves beside its record (PAGE.png.tessaly-cache): the pictures it decoded,
// each under the path, size, modification time and hash the record gives its file, the MaxRects
// packing it did, and the compressed blocks of its pages. A later build decodes only the files
// that changed, places the stored pictures without packing when they keep their sizes, and
// compresses only the parts of the pages that changed. It is only ever a shortcut: a
// cache that is missing, damaged, cut short, too large, or from another program or version is
// ignored, and the build decodes and packs everything, making the same bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "atlas/pack_memo.h"
#include "cli/build_record.h"
#include "files/parallel_deflate.h"
#include "raster/raster.h"

namespace tessaly::cli {

// The largest cache written or read, in bytes: pictures past it are decoded again.
inline constexpr std::uintmax_t kLargestBuildCache = std::uintmax_t{256} << 20;

struct CachedPicture {
  RecordedFile file;  // the file it was decoded from, as the build recorded it
  SharedImage image;  // exactly what decoding the file gave
};

struct BuildCache {
  std::vector<CachedPicture> pictures;
  PackMemo layout;  // nothing remembered when the build did not pack with MaxRects
  std::vector<std::vector<DeflatedBlock>> pageBlocks;  // by page
};

// Where the cache of the atlas whose page file is pagePath goes.
std::string buildCachePath(const std::string& pagePath);

// The cache of the file at path, or nothing when it is missing, unreadable, larger than
// kLargestBuildCache, fails its checksum, or is not one this version of the program wrote.
std::optional<BuildCache> readBuildCache(const std::string& path);

// Writes cache in place of the file at path, all of it or nothing. Only a shortcut, so a failure
// is no error: a cache that cannot be written, or would pass kLargestBuildCache, leaves no file at
// path, neither a temporary one nor the earlier cache, which no longer describes the last build.
void writeBuildCache(const std::string& path, const BuildCache& cache);

}  // namespace tessaly::cli
