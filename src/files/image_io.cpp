#include "files/image_io.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <random>
#include <vector>

#include "files/bmp_reader.h"
#include "files/jpeg_reader.h"
#include "files/png_reader.h"
#include "files/png_writer.h"

namespace tessaly {
namespace {

// No picture the program can hold needs a file this large; refusing it keeps a wrong choice of
// file from exhausting memory.
constexpr std::uintmax_t kLargestImageFile = std::uintmax_t{1} << 30;
constexpr int kTemporaryNameAttempts = 16;

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size == 0 || size > kLargestImageFile) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  try {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    if (static_cast<std::uintmax_t>(in.gcount()) != size) return std::nullopt;
    return bytes;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

struct TemporaryFile {
  int descriptor = -1;
  std::string path;
};

// A new, uniquely named file next to the target, so that renaming it over the target later
// stays within one file system. It takes the mode of the file it will replace.
std::optional<TemporaryFile> createTemporaryBeside(const std::string& target) {
  std::random_device random;
  char suffix[24];
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    std::snprintf(suffix, sizeof suffix, ".tmp-%08x", static_cast<unsigned>(random()));
    TemporaryFile temporary{-1, target + suffix};
    temporary.descriptor =
        ::open(temporary.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (temporary.descriptor >= 0) {
      struct stat existing {};
      if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        ::fchmod(temporary.descriptor, existing.st_mode & 07777);
      }
      return temporary;
    }
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

bool isWholeImage(const Image& image) {
  return (image.depth == 24 || image.depth == 32) && image.width >= 1 && image.height >= 1 &&
         image.width <= kMaxImageSide && image.height <= kMaxImageSide &&
         image.pixels.size() == image.rowBytes() * static_cast<std::size_t>(image.height);
}

// Writes the PNG, pushes it to the disk and closes the file; false if any step fails.
bool writeAndClose(const Image& image, int descriptor) {
  std::FILE* file = ::fdopen(descriptor, "wb");
  if (file == nullptr) {
    ::close(descriptor);
    return false;
  }
  bool written = writePng(image, file);
  written = std::fflush(file) == 0 && written;
  written = ::fsync(::fileno(file)) == 0 && written;
  written = std::fclose(file) == 0 && written;
  return written;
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
  static constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (data == nullptr || size < 2) return nullptr;
  if (data[0] == 'B' && data[1] == 'M') return readBmp(data, size);
  if (size >= 8 && std::equal(kPngSignature, kPngSignature + 8, data)) return readPng(data, size);
  if (data[0] == 0xFF && data[1] == 0xD8) return readJpeg(data, size);
  return nullptr;
}

bool savePng(const Image* image, const std::string& path) {
  if (image == nullptr || !image->hasPicture() || !isWholeImage(*image)) return false;
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return false;
  const auto temporary = createTemporaryBeside(path);
  if (!temporary) return false;
  if (writeAndClose(*image, temporary->descriptor) &&
      std::rename(temporary->path.c_str(), path.c_str()) == 0) {
    return true;
  }
  std::remove(temporary->path.c_str());
  return false;
}

}  // namespace tessaly
