#include "files/png_writer.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "files/parallel_deflate.h"
#include "files/png_filters.h"
#include "files/png_palette.h"

namespace tessaly {
namespace {

// The image data goes out in IDAT chunks of this size (the last one shorter).
constexpr std::size_t kIdatSize = 64 * 1024;

[[noreturn]] void stopOnError(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}
void ignoreWarning(png_structp, png_const_charp) {}

// libpng's output: a write that fails is remembered rather than raised, so no libpng call made
// from C++ code with destructors on the stack leaves by longjmp for it.
struct Output {
  std::FILE* file = nullptr;
  bool failed = false;
};

void writeData(png_structp png, png_bytep data, std::size_t length) {
  auto* output = static_cast<Output*>(png_get_io_ptr(png));
  if (!output->failed && std::fwrite(data, 1, length, output->file) != length) {
    output->failed = true;
  }
}
void flushData(png_structp) {}

// libpng leaves these frames by longjmp on an error, so they hold only trivially destructible
// locals.
// IHDR, and for an indexed image (palette not null) PLTE and, when some entries are translucent,
// tRNS up to the last of them.
bool writeHeader(png_structp png, png_infop info, const Image* image, const IndexedImage* palette,
                 Output* output) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, output, writeData, flushData);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image->width),
               static_cast<png_uint_32>(image->height),
               palette != nullptr ? indexBits(palette->palette.size()) : 8,
               palette != nullptr ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (palette != nullptr) {
    png_color colours[kMaxPaletteColours];
    png_byte alphas[kMaxPaletteColours];
    const std::size_t count = palette->palette.size();
    for (std::size_t i = 0; i < count; ++i) {
      const auto& entry = palette->palette[i];
      colours[i] = {entry[0], entry[1], entry[2]};
      alphas[i] = entry[3];
    }
    png_set_PLTE(png, info, colours, static_cast<int>(count));
    if (palette->translucent > 0) {
      png_set_tRNS(png, info, alphas, static_cast<int>(palette->translucent), nullptr);
    }
  }
  png_write_info(png, info);
  return true;
}

bool writeChunk(png_structp png, const char* type, const std::uint8_t* data, std::size_t length) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_chunk(png, reinterpret_cast<png_const_bytep>(type), data, length);
  return true;
}

// The image data as PNG filters it: every row a filter byte 0 (None) and its RGBA pixels.
class FilteredRows {
 public:
  explicit FilteredRows(const Image& image)
      : image_(image), rowBytes_(1 + std::size_t(image.width) * 4) {}

  std::uint64_t size() const { return std::uint64_t(rowBytes_) * std::uint64_t(image_.height); }

  void copy(std::uint64_t offset, std::size_t length, std::uint8_t* out) const {
    while (length > 0) {
      const int y = static_cast<int>(offset / rowBytes_);
      std::size_t column = static_cast<std::size_t>(offset % rowBytes_);
      std::size_t taken = 0;
      if (column == 0) {
        *out = 0;
        taken = 1;
        column = 1;
      }
      const std::size_t pixelsFrom = column - 1;  // a byte of the RGBA row
      const std::size_t count = std::min(length - taken, rowBytes_ - column);
      copyRgba(y, pixelsFrom, count, out + taken);
      taken += count;
      offset += taken;
      out += taken;
      length -= taken;
    }
  }

 private:
  void copyRgba(int y, std::size_t from, std::size_t count, std::uint8_t* out) const {
    const std::uint8_t* row = image_.row(y);
    if (image_.depth == 32) {
      std::memcpy(out, row + from, count);
      return;
    }
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t byte = from + i;
      out[i] = byte % 4 == 3 ? 255 : row[byte / 4 * 3 + byte % 4];
    }
  }

  const Image& image_;
  std::size_t rowBytes_;
};

// The image data, `size` bytes read from source, compressed at level and written as IDAT chunks.
bool writeImageData(png_structp png, std::uint64_t size, const DeflateSource& source,
                    const Output& output, int workers, int level,
                    std::vector<DeflatedBlock>* kept) {
  std::vector<std::uint8_t> chunk;
  chunk.reserve(kIdatSize);
  const auto sink = [&](const std::uint8_t* data, std::size_t length) {
    while (length > 0) {
      const std::size_t taken = std::min(length, kIdatSize - chunk.size());
      chunk.insert(chunk.end(), data, data + taken);
      data += taken;
      length -= taken;
      if (chunk.size() == kIdatSize) {
        if (!writeChunk(png, "IDAT", chunk.data(), chunk.size())) return false;
        chunk.clear();
      }
    }
    return !output.failed;
  };
  if (!deflateInBlocks(size, source, sink, workers, kept, level)) return false;
  return chunk.empty() || writeChunk(png, "IDAT", chunk.data(), chunk.size());
}

// The image data of the sheet form: filter None, level 9, made as it is compressed.
bool writeUnfilteredData(png_structp png, const Image& image, const Output& output, int workers,
                         std::vector<DeflatedBlock>* kept) {
  const FilteredRows rows(image);
  const auto source = [&](std::uint64_t offset, std::size_t length, std::uint8_t* out) {
    rows.copy(offset, length, out);
  };
  return writeImageData(png, rows.size(), source, output, workers, 9, kept);
}

// The image data of a page: its rows filtered adaptively, then compressed at level.
bool writeFilteredData(png_structp png, const Image& image, const IndexedImage* indexed,
                       const Output& output, int workers, int level,
                       std::vector<DeflatedBlock>* kept) {
  const std::size_t width = std::size_t(image.width);
  const std::size_t height = std::size_t(image.height);
  std::vector<std::uint8_t> data;
  if (indexed != nullptr) {
    const int bits = indexBits(indexed->palette.size());
    const std::vector<std::uint8_t> packed =
        packedIndices(indexed->indices, image.width, image.height, bits);
    const std::size_t rowBytes = packed.size() / height;
    data = filteredRows(packed.data(), rowBytes, rowBytes, height, 1, false, workers);
  } else if (image.depth == 32) {
    data = filteredRows(image.pixels.data(), image.rowBytes(), width * 4, height, 4, true, workers);
  } else {
    std::vector<std::uint8_t> rgba(width * height * 4, 255);
    for (std::size_t i = 0; i < width * height; ++i)
      std::memcpy(rgba.data() + i * 4, image.pixels.data() + i * 3, 3);
    data = filteredRows(rgba.data(), width * 4, width * 4, height, 4, true, workers);
  }
  const auto source = [&](std::uint64_t offset, std::size_t length, std::uint8_t* out) {
    std::memcpy(out, data.data() + offset, length);
  };
  return writeImageData(png, data.size(), source, output, workers, level, kept);
}

// Writes the PNG: the header for image (indexed when palette is given), the image data as
// writeData writes it, then IEND.
template <typename WriteData>
bool writeFile(const Image& image, const IndexedImage* palette, std::FILE* file,
               const WriteData& writeData) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, stopOnError, ignoreWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  Output output{file};
  bool written = false;
  try {
    written = writeHeader(png, info, &image, palette, &output) && writeData(png, output) &&
              writeChunk(png, "IEND", nullptr, 0) && !output.failed;
  } catch (const std::bad_alloc&) {
    written = false;
  }
  png_destroy_write_struct(&png, &info);
  return written;
}

}  // namespace

bool writePng(const Image& image, std::FILE* file, int workers, std::vector<DeflatedBlock>* kept) {
  return writeFile(image, nullptr, file, [&](png_structp png, const Output& output) {
    return writeUnfilteredData(png, image, output, workers, kept);
  });
}

bool writePngPage(const Image& image, const PngPageOptions& options, std::FILE* file, int workers,
                  std::vector<DeflatedBlock>* kept) {
  try {
    const std::optional<IndexedImage> indexed =
        options.form == PngForm::Auto ? indexedImage(image) : std::nullopt;
    const IndexedImage* palette = indexed ? &*indexed : nullptr;
    return writeFile(image, palette, file, [&](png_structp png, const Output& output) {
      return writeFilteredData(png, image, palette, output, workers, options.level, kept);
    });
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace tessaly
