// How many pixels a file may decode to: at most 268,435,456 (16384 x 16384), and no more than
// half of the physical memory holds as 32-bit pixels, so a file that claims a huge picture is
// refused before anything is allocated for it. The command line may set another limit.
#pragma once

#include <cstdint>

#include "raster/raster.h"

namespace tessaly {

inline constexpr std::uint64_t kLargestDecodedPixels = std::uint64_t{16384} * 16384;
// Every scan of a JPEG revisits each block of the picture, so a file repeating a scan costs time
// without end. libjpeg's own progressive script codes a colour picture in 10 scans and other
// encoders write a few dozen at most; a file of more scans than this is refused.
inline constexpr int kMostJpegScans = 100;
// The scans of a large picture cost time long before that many: the scans decoded times the
// pixels of the picture may be at most this many times the decoding limit, so a picture at the
// limit may have 20 scans and a smaller one proportionally more, up to kMostJpegScans.
inline constexpr std::uint64_t kJpegScanWorkPerLimit = 20;

// Why an image file gave no picture.
struct LoadProblem {
  enum class Kind {
    None,
    CannotOpen,       // the system refused the file: systemError says why
    ReadFailed,       // reading the file failed part-way: systemError says why
    Folder,           // the path is a folder
    FileTooLarge,     // more bytes than any picture the program can hold needs
    NotAnImage,       // not a PNG, JPEG or BMP file, or a damaged one
    TooLarge,         // a picture of width x height, past the decoding limit
    OutOfMemory,      // a picture of width x height, more than the memory left holds
    TooManyScans,     // a JPEG of more than kMostJpegScans scans
    TooMuchScanWork,  // a JPEG of width x height in more scans than kJpegScanWorkPerLimit allows
  };
  Kind kind = Kind::None;
  int systemError = 0;
  std::uint64_t width = 0;
  std::uint64_t height = 0;
};

// The limit a run starts with on this machine.
std::uint64_t defaultDecodedPixelLimit();
// The limit in force.
std::uint64_t decodedPixelLimit();
// Replaces the limit for the rest of the run (at least 1 pixel).
void setDecodedPixelLimit(std::uint64_t pixels);
// How many scans a JPEG of width x height may have under the limit in force (at least 1).
int mostJpegScansFor(std::uint64_t width, std::uint64_t height);
// True when a width x height picture fits the limit; else false, noted in problem when given.
bool fitsDecodeBudget(std::uint64_t width, std::uint64_t height, LoadProblem* problem = nullptr);
// A zeroed image for a decoded picture; null when the size is past the limit or the memory, the
// reason then noted in problem when given.
ImageHandle newDecodedImage(std::uint64_t width, std::uint64_t height, int depth,
                            LoadProblem* problem);

}  // namespace tessaly
