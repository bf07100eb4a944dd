// Small in-memory encoders for test pictures: PNG and JPEG through libpng and libjpeg, BMP byte by
// byte. Header-only so the tests, the benchmark and the seed-corpus maker share them.
#pragma once

#include <png.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <zlib.h>

namespace tessaly::testing {

using Bytes = std::vector<std::uint8_t>;

struct PngPicture {
  int width = 1;
  int height = 1;
  int colourType = PNG_COLOR_TYPE_RGB;
  int bitDepth = 8;
  Bytes samples;  // rows top to bottom, packed at the file's bit depth (16-bit big-endian)
  std::vector<png_color> palette;
  Bytes paletteAlpha;                     // "tRNS" for a palette picture
  std::optional<png_color_16> keyColour;  // "tRNS" for a grey or RGB picture
  bool interlaced = false;
  int compressionLevel = 6;
};

inline void appendToBytes(png_structp png, png_bytep data, std::size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

inline Bytes encodePng(const PngPicture& picture) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng could not encode the test picture");
  }
  png_set_write_fn(png, &out, appendToBytes, nullptr);
  png_set_compression_level(png, picture.compressionLevel);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), picture.bitDepth, picture.colourType,
               picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!picture.palette.empty()) {
    png_set_PLTE(png, info, picture.palette.data(), static_cast<int>(picture.palette.size()));
  }
  if (!picture.paletteAlpha.empty()) {
    png_set_tRNS(png, info, picture.paletteAlpha.data(),
                 static_cast<int>(picture.paletteAlpha.size()), nullptr);
  } else if (picture.keyColour) {
    png_set_tRNS(png, info, nullptr, 0, &*picture.keyColour);
  }
  png_write_info(png, info);
  const std::size_t rowBytes = png_get_rowbytes(png, info);
  const int passes = png_set_interlace_handling(png);
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < picture.height; ++y) {
      png_write_row(png, picture.samples.data() + rowBytes * static_cast<std::size_t>(y));
    }
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// One PNG chunk: its length, type, data and checksum.
inline Bytes pngChunk(const char* type, const Bytes& data) {
  Bytes chunk(4, 0);
  for (int i = 0; i < 4; ++i)
    chunk[std::size_t(i)] = static_cast<std::uint8_t>(data.size() >> (24 - 8 * i));
  chunk.insert(chunk.end(), type, type + 4);
  chunk.insert(chunk.end(), data.begin(), data.end());
  const uLong crc = ::crc32(::crc32(0, nullptr, 0), chunk.data() + 4, uInt(chunk.size() - 4));
  for (int i = 0; i < 4; ++i)
    chunk.push_back(static_cast<std::uint8_t>(crc >> (24 - 8 * i)));
  return chunk;
}

// A "zTXt" chunk whose text is letters times the letter a, deflated to a few kilobytes.
inline Bytes compressedTextChunk(std::size_t letters) {
  const std::string text(letters, 'a');
  Bytes data = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};  // keyword, then deflate
  uLongf packed = ::compressBound(uLong(text.size()));
  Bytes deflated(packed);
  if (::compress2(deflated.data(), &packed, reinterpret_cast<const Bytef*>(text.data()),
                  uLong(text.size()), 9) != Z_OK) {
    throw std::runtime_error("zlib could not deflate the test text");
  }
  data.insert(data.end(), deflated.begin(), deflated.begin() + std::ptrdiff_t(packed));
  return pngChunk("zTXt", data);
}

// png with copies of chunk put right after its header chunk.
inline Bytes withChunksAfterHeader(Bytes png, const Bytes& chunk, int copies) {
  constexpr std::ptrdiff_t kAfterHeader = 8 + 25;  // the signature, then IHDR's 13 bytes + 12
  Bytes repeated;
  for (int i = 0; i < copies; ++i)
    repeated.insert(repeated.end(), chunk.begin(), chunk.end());
  png.insert(png.begin() + kAfterHeader, repeated.begin(), repeated.end());
  return png;
}

// Encodes interleaved samples of the given colour space (JCS_GRAYSCALE, JCS_RGB or JCS_CMYK),
// progressive in libjpeg's own scans when asked.
inline Bytes encodeJpeg(int width, int height, J_COLOR_SPACE space, const Bytes& samples,
                        int quality = 100, bool progressive = false) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = space == JCS_GRAYSCALE ? 1 : space == JCS_CMYK ? 4 : 3;
  info.in_color_space = space;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * info.input_components;
  while (info.next_scanline < info.image_height) {
    auto* row = const_cast<JSAMPLE*>(samples.data() + rowBytes * info.next_scanline);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  Bytes out(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return out;
}

// How many scans a JPEG holds: one start-of-scan marker each (inside the coded data a 0xFF byte
// is always followed by 0 or a restart marker).
inline int jpegScans(const Bytes& jpeg) {
  int scans = 0;
  for (std::size_t i = 0; i + 1 < jpeg.size(); ++i)
    scans += jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA ? 1 : 0;
  return scans;
}

// jpeg with its last scan (from its start-of-scan marker to the end marker) there copies more
// times.
inline Bytes withLastScanRepeated(Bytes jpeg, int copies) {
  std::size_t last = jpeg.size() - 2;
  while (last > 0 && !(jpeg[last] == 0xFF && jpeg[last + 1] == 0xDA))
    --last;
  const Bytes scan(jpeg.begin() + std::ptrdiff_t(last), jpeg.end() - 2);
  for (int i = 0; i < copies; ++i)
    jpeg.insert(jpeg.end() - 2, scan.begin(), scan.end());
  return jpeg;
}

struct BmpPicture {
  std::uint32_t headerBytes = 40;  // 12 for a core header
  std::int32_t width = 1;
  std::int32_t height = 1;  // negative: stored top-down
  int bitsPerPixel = 24;
  std::uint32_t compression = 0;
  std::vector<std::uint32_t> masks;  // inside a 52+ byte header, else after the 40-byte one
  std::vector<std::array<std::uint8_t, 3>> palette;  // RGB
  std::uint32_t coloursUsed = 0;
  Bytes pixels;  // exactly as stored: rows padded, bottom-up unless height is negative
};

inline void putLittleEndian(Bytes& out, std::size_t at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline Bytes encodeBmp(const BmpPicture& picture) {
  const bool core = picture.headerBytes == 12;
  const std::size_t masksAfter = picture.headerBytes == 40 ? picture.masks.size() * 4 : 0;
  const std::size_t entryBytes = core ? 3 : 4;
  const std::size_t pixelOffset =
      14 + picture.headerBytes + masksAfter + picture.palette.size() * entryBytes;
  Bytes out(pixelOffset);
  out[0] = 'B';
  out[1] = 'M';
  putLittleEndian(out, 2, static_cast<std::uint32_t>(pixelOffset + picture.pixels.size()), 4);
  putLittleEndian(out, 10, static_cast<std::uint32_t>(pixelOffset), 4);
  putLittleEndian(out, 14, picture.headerBytes, 4);
  if (core) {
    putLittleEndian(out, 18, static_cast<std::uint32_t>(picture.width), 2);
    putLittleEndian(out, 20, static_cast<std::uint32_t>(picture.height), 2);
    putLittleEndian(out, 22, 1, 2);
    putLittleEndian(out, 24, static_cast<std::uint32_t>(picture.bitsPerPixel), 2);
  } else {
    putLittleEndian(out, 18, static_cast<std::uint32_t>(picture.width), 4);
    putLittleEndian(out, 22, static_cast<std::uint32_t>(picture.height), 4);
    putLittleEndian(out, 26, 1, 2);
    putLittleEndian(out, 28, static_cast<std::uint32_t>(picture.bitsPerPixel), 2);
    putLittleEndian(out, 30, picture.compression, 4);
    putLittleEndian(out, 34, static_cast<std::uint32_t>(picture.pixels.size()), 4);
    putLittleEndian(out, 46, picture.coloursUsed, 4);
    for (std::size_t i = 0; i < picture.masks.size(); ++i) {
      putLittleEndian(out, 54 + 4 * i, picture.masks[i], 4);
    }
  }
  std::size_t at = 14 + picture.headerBytes + masksAfter;
  for (const auto& colour : picture.palette) {
    out[at] = colour[2];
    out[at + 1] = colour[1];
    out[at + 2] = colour[0];
    at += entryBytes;
  }
  out.insert(out.end(), picture.pixels.begin(), picture.pixels.end());
  return out;
}

// Pads each row to a multiple of four bytes and joins them in the order given.
inline Bytes bmpRows(const std::vector<Bytes>& rows) {
  Bytes out;
  for (const Bytes& row : rows) {
    out.insert(out.end(), row.begin(), row.end());
    out.resize(out.size() + (4 - row.size() % 4) % 4, 0);
  }
  return out;
}

inline void writeFile(const std::string& path, const Bytes& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) throw std::runtime_error("cannot create " + path);
  const std::size_t written = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  if (written != bytes.size()) throw std::runtime_error("cannot write " + path);
}

}  // namespace tessaly::testing
