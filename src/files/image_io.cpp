#include "files/image_io.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "files/bmp_reader.h"
#include "files/image_source.h"
#include "files/jpeg_reader.h"
#include "files/png_reader.h"
#include "files/png_writer.h"
#include "files/regular_file.h"
#include "files/replacement_file.h"
#include "raster/large_buffer.h"

namespace tessaly {
namespace {

// No bitmap the program can hold needs more bytes than this: its rows at the largest size take
// 1 GiB. A bitmap is the one file read into memory, as far as its pixels go; this bounds it.
constexpr std::uint64_t kLargestBitmapBytes = std::uint64_t{1} << 30;

// Why a file could not be opened for reading: opening reports no other reason.
LoadProblem::Kind problemOf(FileReadFailure::Kind kind) {
  if (kind == FileReadFailure::Kind::CannotOpen) return LoadProblem::Kind::CannotOpen;
  if (kind == FileReadFailure::Kind::Folder) return LoadProblem::Kind::Folder;
  return LoadProblem::Kind::NotAnImage;
}

// The bytes of a bitmap as far as its header says its pixels go, or the end of the file.
std::optional<std::vector<std::uint8_t>> bitmapBytes(ImageSource& source, LoadProblem* problem) {
  const auto head = source.peek(kBmpHeadBytes);
  const std::uint64_t used =
      std::min<std::uint64_t>(bmpBytesUsed(head.data(), head.size()), source.length());
  if (used > kLargestBitmapBytes) {
    if (problem != nullptr) problem->kind = LoadProblem::Kind::FileTooLarge;
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  try {
    reserveLargeBuffer(bytes, std::size_t(used));
    bytes.resize(std::size_t(used));
  } catch (const std::bad_alloc&) {
    if (problem != nullptr) problem->kind = LoadProblem::Kind::OutOfMemory;
    return std::nullopt;
  }
  // A file cut short since its length was read is damaged; a failed read is told by the source.
  if (!source.readExactly(bytes.data(), bytes.size())) return std::nullopt;
  return bytes;
}

// The picture of a file, chosen by its first bytes.
ImageHandle decode(ImageSource& source, LoadProblem* problem) {
  const auto start = source.peek(8);
  if (start.size() < 2) return nullptr;
  if (start[0] == 'B' && start[1] == 'M') {
    const auto bytes = bitmapBytes(source, problem);
    return bytes ? readBmp(bytes->data(), bytes->size(), problem) : nullptr;
  }
  if (start.size() == 8 && png_sig_cmp(start.data(), 0, 8) == 0) return readPng(source, problem);
  if (start[0] == 0xFF && start[1] == 0xD8) return readJpeg(source, problem);
  return nullptr;
}

// A picture whose decoding failed for no reason of its own: the file failed to read part-way.
ImageHandle decodeNoting(ImageSource& source, LoadProblem* problem) {
  LoadProblem found;
  ImageHandle image = decode(source, &found);
  const FileReadFailure& failure = source.failure();
  if (!image && failure.kind == FileReadFailure::Kind::ReadFailed) {
    found = LoadProblem{LoadProblem::Kind::ReadFailed, failure.systemError, 0, 0};
  }
  if (!image && found.kind == LoadProblem::Kind::None) found.kind = LoadProblem::Kind::NotAnImage;
  if (problem != nullptr) *problem = found;
  return image;
}

bool isWholeImage(const Image& image) {
  return (image.depth == 24 || image.depth == 32) && image.width >= 1 && image.height >= 1 &&
         image.width <= kMaxImageSide && image.height <= kMaxImageSide &&
         image.pixels.size() == image.rowBytes() * static_cast<std::size_t>(image.height);
}

// An image can be written when it has a whole picture (a failed scale leaves none).
bool isWritable(const Image* image) {
  return image != nullptr && image->hasPicture() && isWholeImage(*image);
}

}  // namespace

bool initImageCodecs() {
  // The PNG library loaded at run time must be of the series the program was built against.
  return png_access_version_number() / 100 == PNG_LIBPNG_VER / 100;
}

ImageHandle loadImage(const std::string& path, LoadProblem* problem) {
  RegularFile file;
  FileReadFailure failure;
  if (!file.open(path, failure)) {
    if (problem != nullptr)
      *problem = LoadProblem{problemOf(failure.kind), failure.systemError, 0, 0};
    return nullptr;
  }
  ImageSource source(file);
  return decodeNoting(source, problem);
}

ImageHandle loadImageFromMemory(const std::uint8_t* data, std::size_t size, LoadProblem* problem) {
  ImageSource source(data, size);
  return decodeNoting(source, problem);
}

std::string loadProblemReason(const LoadProblem& problem) {
  const std::string size = std::to_string(problem.width) + " x " + std::to_string(problem.height);
  switch (problem.kind) {
    case LoadProblem::Kind::CannotOpen:
    case LoadProblem::Kind::ReadFailed:
      return std::strerror(problem.systemError);
    case LoadProblem::Kind::Folder:
      return "a folder, not an image file";
    case LoadProblem::Kind::FileTooLarge:
      return "a file of more than 1 GiB, larger than any image it can hold";
    case LoadProblem::Kind::TooLarge:
      return "a picture of " + size + " pixels, more than the limit of " +
             std::to_string(decodedPixelLimit()) + " pixels";
    case LoadProblem::Kind::OutOfMemory:
      return problem.width == 0 ? std::string("not enough memory")
                                : "not enough memory for " + size + " pixels";
    case LoadProblem::Kind::TooManyScans:
      return "a JPEG of more than " + std::to_string(kMostJpegScans) +
             " scans, more than any encoder writes";
    case LoadProblem::Kind::TooMuchScanWork:
      return "a JPEG of " + size + " pixels in more than " +
             std::to_string(mostJpegScansFor(problem.width, problem.height)) +
             " scans, more decoding work than the limit of " + std::to_string(decodedPixelLimit()) +
             " pixels allows";
    case LoadProblem::Kind::None:
    case LoadProblem::Kind::NotAnImage:
      break;
  }
  return "not a PNG, JPEG or BMP image, or damaged";
}

std::string loadFailureText(const std::string& path, const LoadProblem& problem) {
  switch (problem.kind) {
    case LoadProblem::Kind::OutOfMemory:
      return problem.width == 0
                 ? "not enough memory to load " + path
                 : "not enough memory to load " + path + " (" + std::to_string(problem.width) +
                       " x " + std::to_string(problem.height) + ")";
    case LoadProblem::Kind::CannotOpen:
      return "cannot open " + path + ": " + loadProblemReason(problem);
    default:
      return "cannot read " + path + ": " + loadProblemReason(problem);
  }
}

bool savePng(const Image* image, const std::string& path, std::string* failure) {
  if (!isWritable(image)) return false;
  return saveReplacing(
      path, [image](std::FILE* file) { return writePng(*image, file); }, failure);
}

bool writeNewPng(const Image* image, const std::string& path, std::string& failure,
                 Durability durability) {
  if (!isWritable(image)) {
    failure = "the image has no picture";
    return false;
  }
  errno = 0;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  std::FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "wb");
  bool written = file != nullptr && writePng(*image, file) && std::fflush(file) == 0;
  if (written && durability == Durability::SyncNow) {
    written = ::fsync(fd) == 0;
  } else if (written) {
    // Only starts the writing-back, so many files reach the disk together at the later sync.
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  }
  if (!written) failure = errno != 0 ? std::strerror(errno) : "the file could not be written";
  if (file != nullptr) {
    written = std::fclose(file) == 0 && written;
  } else if (fd >= 0) {
    ::close(fd);
  }
  if (!written && fd >= 0) ::unlink(path.c_str());
  return written;
}

}  // namespace tessaly
