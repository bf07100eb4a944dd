// Whole regular files read into memory, every error checked, nothing given for a file whose read
// failed part-way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/regular_file.h"

namespace tessaly {

// The bytes of the regular file at path, read to its end into one buffer of the length the file
// reports (files of the proc file system say they are empty and still hold bytes). Nothing, with
// the reason in failure, when the file cannot be read whole or holds more than largest bytes.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path,
                                                       std::uintmax_t largest,
                                                       FileReadFailure& failure,
                                                       ReadCall readCall = ::read);

}  // namespace tessaly
