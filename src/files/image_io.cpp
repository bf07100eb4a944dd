#include "files/image_io.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <vector>

#include "files/bmp_reader.h"
#include "files/jpeg_reader.h"
#include "files/png_reader.h"
#include "files/png_writer.h"
#include "files/replacement_file.h"
#include "raster/large_buffer.h"

namespace tessaly {
namespace {

// No picture the program can hold needs a file this large; refusing it keeps a wrong choice of
// file from exhausting memory.
constexpr std::uintmax_t kLargestImageFile = std::uintmax_t{1} << 30;

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size == 0 || size > kLargestImageFile) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  try {
    std::vector<std::uint8_t> bytes;
    reserveLargeBuffer(bytes, static_cast<std::size_t>(size));
    bytes.resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    if (static_cast<std::uintmax_t>(in.gcount()) != size) return std::nullopt;
    return bytes;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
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

ImageHandle loadImage(const std::string& path) {
  const auto bytes = readWholeFile(path);
  if (!bytes) return nullptr;
  return loadImageFromMemory(bytes->data(), bytes->size());
}

ImageHandle loadImageFromMemory(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr || size < 2) return nullptr;
  if (data[0] == 'B' && data[1] == 'M') return readBmp(data, size);
  if (size >= 8 && png_sig_cmp(data, 0, 8) == 0) return readPng(data, size);
  if (data[0] == 0xFF && data[1] == 0xD8) return readJpeg(data, size);
  return nullptr;
}

bool savePng(const Image* image, const std::string& path) {
  if (!isWritable(image)) return false;
  ReplacementFile file;
  return file.begin(path) && writePng(*image, file.stream()) && file.commit();
}

bool writeNewPng(const Image* image, const std::string& path, std::string& failure) {
  if (!isWritable(image)) {
    failure = "the image has no picture";
    return false;
  }
  errno = 0;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  std::FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "wb");
  bool written =
      file != nullptr && writePng(*image, file) && std::fflush(file) == 0 && ::fsync(fd) == 0;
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
