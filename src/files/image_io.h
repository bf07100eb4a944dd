// Image files: PNG, JPEG and BMP in (chosen by content, never by name), PNG out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "files/decode_budget.h"
#include "raster/raster.h"

namespace tessaly {

// Makes the PNG and JPEG readers and the PNG writer ready; false when they cannot be.
bool initImageCodecs();
// Null when the file cannot be read or is not a whole PNG, JPEG or BMP image; why, in problem
// when given.
ImageHandle loadImage(const std::string& path, LoadProblem* problem = nullptr);
ImageHandle loadImageFromMemory(const std::uint8_t* data, std::size_t size,
                                LoadProblem* problem = nullptr);
// What gives the picture of an image file as loadImage decodes it: loadImage itself, or one that
// can answer from pictures decoded before.
using ImageLoader = std::function<SharedImage(const std::string& path, LoadProblem* problem)>;
// Why a load failed, in a few words ("No such file or directory", "not enough memory for
// 20000 x 20000 pixels").
std::string loadProblemReason(const LoadProblem& problem);
// The whole sentence for path: "cannot open PATH: REASON", "cannot read PATH: REASON", or "not
// enough memory to load PATH (W x H)".
std::string loadFailureText(const std::string& path, const LoadProblem& problem);
// Writes an 8-bit RGBA PNG (filter None, zlib level 9, IHDR/IDAT/IEND only) through a temporary
// file renamed over the target only on success, so a failed write keeps any existing file. On
// failure, failure (when given) says why as the system does; it may be empty.
bool savePng(const Image* image, const std::string& path, std::string* failure = nullptr);
// When a new file reaches the disk: before writeNewPng returns, or later, when whoever writes a
// set of files syncs them together (StagedFolder::commit does); its writing-back starts at once.
enum class Durability { SyncNow, SyncLater };

// Writes the image as a new PNG file at path, which must not exist yet: for a folder of the
// program's own, where there is no earlier file to keep. False when it fails, with the system's
// reason in failure; a partly written file is removed.
bool writeNewPng(const Image* image, const std::string& path, std::string& failure,
                 Durability durability = Durability::SyncNow);

}  // namespace tessaly
