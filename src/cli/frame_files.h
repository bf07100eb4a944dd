// The frame files a slice writes into a folder: frame_0000.png, frame_0001.png, ... exactly as
// frameFileName names them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tessaly::cli {

// The names of the frame files in dir numbered from first on: with first 0 every frame an
// earlier slice left there, with first the new count those the new frames make stale.
std::vector<std::string> frameFilesIn(const std::filesystem::path& dir, int first);

}  // namespace tessaly::cli
