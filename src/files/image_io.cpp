#include "files/image_io.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/bmp_reader.h"
#include "files/jpeg_reader.h"
#include "files/png_reader.h"
#include "files/png_writer.h"
#include "files/replacement_file.h"
#include "files/whole_file.h"

namespace tessaly {
namespace {

// No picture the program can hold needs a file this large; refusing it keeps a wrong choice of
// file from exhausting memory.
constexpr std::uintmax_t kLargestImageFile = std::uintmax_t{1} << 30;

LoadProblem::Kind problemOf(FileReadFailure::Kind kind) {
  using Read = FileReadFailure::Kind;
  switch (kind) {
    case Read::CannotOpen:
      return LoadProblem::Kind::CannotOpen;
    case Read::Folder:
      return LoadProblem::Kind::Folder;
    case Read::TooLarge:
      return LoadProblem::Kind::FileTooLarge;
    case Read::OutOfMemory:
      return LoadProblem::Kind::OutOfMemory;
    case Read::ReadFailed:
      return LoadProblem::Kind::ReadFailed;
    case Read::None:
    case Read::NotRegular:
      break;
  }
  return LoadProblem::Kind::NotAnImage;
}

// The picture of a file's bytes, chosen by its first bytes.
ImageHandle decode(const std::uint8_t* data, std::size_t size, LoadProblem* problem) {
  if (data == nullptr || size < 2) return nullptr;
  if (data[0] == 'B' && data[1] == 'M') return readBmp(data, size, problem);
  if (size >= 8 && png_sig_cmp(data, 0, 8) == 0) return readPng(data, size, problem);
  if (data[0] == 0xFF && data[1] == 0xD8) return readJpeg(data, size, problem);
  return nullptr;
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
  LoadProblem found;
  FileReadFailure failure;
  const auto bytes = readWholeFile(path, kLargestImageFile, failure);
  if (!bytes) found = LoadProblem{problemOf(failure.kind), failure.systemError, 0, 0};
  ImageHandle image = bytes ? loadImageFromMemory(bytes->data(), bytes->size(), &found) : nullptr;
  if (problem != nullptr) *problem = found;
  return image;
}

ImageHandle loadImageFromMemory(const std::uint8_t* data, std::size_t size, LoadProblem* problem) {
  ImageHandle image = decode(data, size, problem);
  if (!image && problem != nullptr && problem->kind == LoadProblem::Kind::None) {
    problem->kind = LoadProblem::Kind::NotAnImage;
  }
  return image;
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
  ReplacementFile file;
  if (!file.begin(path)) {
    if (failure != nullptr) *failure = file.failure();
    return false;
  }
  errno = 0;
  if (!writePng(*image, file.stream())) {
    if (failure != nullptr && errno != 0) *failure = std::strerror(errno);
    return false;
  }
  if (!file.commit()) {
    if (failure != nullptr) *failure = file.failure();
    return false;
  }
  return true;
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
