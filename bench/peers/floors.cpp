// The floors of the peer comparison, each run as its own process like the tools it is set
// beside:
//   floors decode FILE...        libpng decode of every file (the simplified API, to RGBA)
//   floors deflate RAW W H       the image's filter-None scanlines (a 0 byte before each row of
//                                W x 4 bytes) compressed as our PNG writer compresses them: the
//                                same parallel deflate on every core, without the PNG around it
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "files/parallel_deflate.h"
#include "raster/parallel_for.h"

namespace {

int decode(int count, char** files) {
  for (int i = 0; i < count; ++i) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, files[i])) return 1;
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return 1;
  }
  return 0;
}

int deflateRows(const char* path, std::size_t width, std::size_t height) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> raw((std::istreambuf_iterator<char>(in)), {});
  const std::size_t rowBytes = width * 4;
  if (raw.size() != rowBytes * height) return 1;
  std::vector<std::uint8_t> rows;
  rows.reserve((rowBytes + 1) * height);
  for (std::size_t y = 0; y < height; ++y) {
    rows.push_back(0);
    rows.insert(rows.end(), raw.begin() + std::ptrdiff_t(y * rowBytes),
                raw.begin() + std::ptrdiff_t((y + 1) * rowBytes));
  }
  std::size_t size = 0;
  const bool packed = tessaly::deflateInBlocks(
      rows.size(),
      [&rows](std::uint64_t offset, std::size_t length, std::uint8_t* out) {
        std::memcpy(out, rows.data() + offset, length);
      },
      [&size](const std::uint8_t*, std::size_t length) {
        size += length;
        return true;
      },
      tessaly::workerCount());
  if (!packed) return 1;
  std::printf("%zu\n", size);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "decode") == 0) return decode(argc - 2, argv + 2);
  if (argc == 5 && std::strcmp(argv[1], "deflate") == 0) {
    return deflateRows(argv[2], std::strtoul(argv[3], nullptr, 10),
                       std::strtoul(argv[4], nullptr, 10));
  }
  std::fprintf(stderr, "usage: floors decode FILE... | floors deflate RAW WIDTH HEIGHT\n");
  return 2;
}
