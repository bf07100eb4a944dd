// Writes uncompressed Windows bitmaps (24-bit, or 32-bit with the alpha in the fourth byte) so
// the frame tests make their own image files without the PNG writer.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "raster/raster.h"

namespace tessaly::testing {

// Appends the low `size` bytes of value, least significant first; e.g. value 54 with size 4 gives
// the bytes 36 00 00 00.
inline void putLittleEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i)
    bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline void writeBmp(const std::string& path, const Image& image) {
  const int bytesPerPixel = image.depth / 8;
  // Each row is padded up to a multiple of four bytes: three 24-bit pixels take 9 bytes, stored as
  // 12.
  const std::uint32_t rowSize = (static_cast<std::uint32_t>(image.width * bytesPerPixel) + 3) & ~3u;
  const std::uint32_t dataSize = rowSize * static_cast<std::uint32_t>(image.height);
  std::vector<std::uint8_t> bytes{'B', 'M'};
  // The file size counts the 14-byte file header, the 40-byte info header (54 in all) and the
  // pixel data, which starts at offset 54.
  putLittleEndian(bytes, 54 + dataSize, 4);
  putLittleEndian(bytes, 0, 4);
  putLittleEndian(bytes, 54, 4);
  putLittleEndian(bytes, 40, 4);
  putLittleEndian(bytes, static_cast<std::uint32_t>(image.width), 4);
  putLittleEndian(bytes, static_cast<std::uint32_t>(image.height), 4);  // rows bottom-up
  putLittleEndian(bytes, 1, 2);
  putLittleEndian(bytes, static_cast<std::uint32_t>(image.depth), 2);
  putLittleEndian(bytes, 0, 4);  // no compression
  putLittleEndian(bytes, dataSize, 4);
  // Horizontal and vertical resolution, colours used and colours important, all zero.
  for (int i = 0; i < 4; ++i)
    putLittleEndian(bytes, 0, 4);
  // A positive height means bottom-up rows, so the last image row is written first.
  for (int y = image.height - 1; y >= 0; --y) {
    const std::uint8_t* p = image.row(y);
    for (int x = 0; x < image.width; ++x, p += bytesPerPixel) {
      // Bytes go out blue, green, red: the first three bytes of each pixel in reverse.
      bytes.insert(bytes.end(), {p[2], p[1], p[0]});
      if (bytesPerPixel == 4) bytes.push_back(p[3]);
    }
    // Grows the buffer with zero bytes until the row reaches rowSize.
    bytes.resize(bytes.size() + rowSize - static_cast<std::uint32_t>(image.width * bytesPerPixel));
  }
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

}  // namespace tessaly::testing
