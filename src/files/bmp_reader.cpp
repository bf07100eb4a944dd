#include "files/bmp_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

#include "files/decode_budget.h"
#include "raster/raster.h"

namespace tessaly {
namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kCoreHeaderBytes = 12;
constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;
// Run-length data can skip whole rows with a few bytes, so its size does not bound the picture
// exactly; an image of more pixels than this per byte of pixel data is refused as a lie.
constexpr std::uint64_t kMaxRlePixelsPerByte = 4096;

std::uint32_t u16At(const std::uint8_t* p) {
  return p[0] | (p[1] << 8);
}
std::uint32_t u32At(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
}

using Rgb = std::array<std::uint8_t, 3>;

// One colour channel given by a contiguous bit mask, scaled to 0..255.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint32_t maximum = 0;  // the largest value of the field

  std::uint8_t from(std::uint32_t pixel) const {
    if (maximum == 0) return 0;
    const std::uint64_t value = (pixel & mask) >> shift;
    return static_cast<std::uint8_t>((value * 255 + maximum / 2) / maximum);
  }
};

std::optional<Channel> channelFor(std::uint32_t mask) {
  Channel channel;
  if (mask == 0) return channel;
  channel.mask = mask;
  channel.shift = std::countr_zero(mask);
  const std::uint32_t field = mask >> channel.shift;
  if ((field & (field + 1)) != 0) return std::nullopt;  // not contiguous
  channel.maximum = field;
  return channel;
}

struct Layout {
  int width = 0;
  int height = 0;
  bool topDown = false;
  int bitsPerPixel = 0;
  std::uint32_t compression = kRgb;
  std::array<Channel, 4> channels{};  // red, green, blue, alpha of 16- and 32-bit pixels
  std::vector<Rgb> palette;
  std::size_t pixelOffset = 0;
};

// Entries are stored blue, green, red (and a spare byte in the 4-byte form).
bool readPalette(const std::uint8_t* data, std::size_t size, std::size_t offset, std::size_t count,
                 std::size_t entryBytes, std::vector<Rgb>& palette) {
  if (count == 0 || offset + count * entryBytes > size) return false;
  palette.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* entry = data + offset + i * entryBytes;
    palette[i] = {entry[2], entry[1], entry[0]};
  }
  return true;
}

// Reads and checks the headers: every size, mask and table they give, before any is used.
std::optional<Layout> readLayout(const std::uint8_t* data, std::size_t size) {
  if (size < kFileHeaderBytes + 4 || data[0] != 'B' || data[1] != 'M') return std::nullopt;
  Layout layout;
  layout.pixelOffset = u32At(data + 10);
  const std::uint32_t headerBytes = u32At(data + kFileHeaderBytes);
  switch (headerBytes) {
    case kCoreHeaderBytes:
    case 40:
    case 52:
    case 56:
    case 108:
    case 124:
      break;
    default:
      return std::nullopt;
  }
  if (kFileHeaderBytes + headerBytes > size) return std::nullopt;
  const std::uint8_t* header = data + kFileHeaderBytes;

  std::int64_t height = 0;
  std::uint32_t planes = 0;
  std::size_t paletteEntryBytes = 4;
  std::uint32_t coloursUsed = 0;
  std::size_t maskBytesAfterHeader = 0;
  std::array<std::uint32_t, 4> masks{};  // red, green, blue, alpha
  if (headerBytes == kCoreHeaderBytes) {
    layout.width = static_cast<int>(u16At(header + 4));
    height = u16At(header + 6);
    planes = u16At(header + 8);
    layout.bitsPerPixel = static_cast<int>(u16At(header + 10));
    paletteEntryBytes = 3;
  } else {
    layout.width = static_cast<std::int32_t>(u32At(header + 4));
    height = static_cast<std::int32_t>(u32At(header + 8));
    planes = u16At(header + 12);
    layout.bitsPerPixel = static_cast<int>(u16At(header + 14));
    layout.compression = u32At(header + 16);
    coloursUsed = u32At(header + 32);
    if (headerBytes == 40) {
      if (layout.compression == kBitFields) maskBytesAfterHeader = 12;
      if (layout.compression == kAlphaBitFields) maskBytesAfterHeader = 16;
      if (kFileHeaderBytes + 40 + maskBytesAfterHeader > size) return std::nullopt;
    }
    const std::size_t maskCount = headerBytes >= 56   ? 4
                                  : headerBytes == 52 ? 3
                                                      : maskBytesAfterHeader / 4;
    for (std::size_t i = 0; i < maskCount; ++i) {
      masks[i] = u32At(header + 40 + 4 * i);
    }
  }
  layout.topDown = height < 0;
  if (height < 0) height = -height;
  if (planes != 1 || layout.width < 1 || layout.width > kMaxImageSide || height < 1 ||
      height > kMaxImageSide) {
    return std::nullopt;
  }
  layout.height = static_cast<int>(height);

  const int bits = layout.bitsPerPixel;
  switch (layout.compression) {
    case kRgb:
      if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 &&
          bits != 32) {
        return std::nullopt;
      }
      if (bits == 16) masks = {0x7C00, 0x03E0, 0x001F, 0};
      if (bits == 32) masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
      break;
    case kRle8:
    case kRle4:
      if (bits != (layout.compression == kRle8 ? 8 : 4) || layout.topDown) return std::nullopt;
      break;
    case kBitFields:
    case kAlphaBitFields:
      if (bits != 16 && bits != 32) return std::nullopt;
      break;
    default:
      return std::nullopt;
  }
  if (bits == 16 || bits == 32) {
    for (std::size_t i = 0; i < 4; ++i) {
      const auto channel = channelFor(masks[i]);
      if (!channel || (bits == 16 && masks[i] > 0xFFFF)) return std::nullopt;
      layout.channels[i] = *channel;
    }
  }

  if (bits <= 8) {
    const std::size_t paletteOffset = kFileHeaderBytes + headerBytes + maskBytesAfterHeader;
    std::size_t count = std::size_t{1} << bits;
    if (coloursUsed != 0 && coloursUsed < count) count = coloursUsed;
    // The colour table ends where the pixels begin, whatever the header claims.
    if (layout.pixelOffset > paletteOffset) {
      count = std::min(count, (layout.pixelOffset - paletteOffset) / paletteEntryBytes);
    }
    if (!readPalette(data, size, paletteOffset, count, paletteEntryBytes, layout.palette)) {
      return std::nullopt;
    }
  }
  if (layout.pixelOffset >= size) return std::nullopt;
  return layout;
}

// Out-of-range palette indices read as black.
void putIndex(const Layout& layout, unsigned index, std::uint8_t* rgb) {
  static constexpr Rgb kBlack{0, 0, 0};
  const Rgb& colour = index < layout.palette.size() ? layout.palette[index] : kBlack;
  rgb[0] = colour[0];
  rgb[1] = colour[1];
  rgb[2] = colour[2];
}

bool isRunLength(const Layout& layout) {
  return layout.compression == kRle8 || layout.compression == kRle4;
}

// Rows are padded to whole 32-bit words.
std::uint64_t strideOf(const Layout& layout) {
  return (std::uint64_t{static_cast<std::uint32_t>(layout.width)} * layout.bitsPerPixel + 31) / 32 *
         4;
}

// Checked before the image is allocated, so a header cannot make us allocate what the file
// could never fill.
bool dataCanHoldPicture(const Layout& layout, std::size_t size) {
  const std::uint64_t dataBytes = size - layout.pixelOffset;
  const std::uint64_t height = static_cast<std::uint64_t>(layout.height);
  if (isRunLength(layout)) {
    return static_cast<std::uint64_t>(layout.width) * height <= kMaxRlePixelsPerByte * dataBytes;
  }
  return strideOf(layout) * height <= dataBytes;
}

void decodeUncompressed(const Layout& layout, const std::uint8_t* data, Image& image) {
  const int bits = layout.bitsPerPixel;
  const std::uint64_t stride = strideOf(layout);
  const unsigned indexMask = bits <= 8 ? (1u << bits) - 1 : 0;
  for (int y = 0; y < layout.height; ++y) {
    const int fileRow = layout.topDown ? y : layout.height - 1 - y;
    const std::uint8_t* in =
        data + layout.pixelOffset + stride * static_cast<std::uint64_t>(fileRow);
    std::uint8_t* out = image.row(y);
    for (int x = 0; x < layout.width; ++x) {
      if (bits <= 8) {
        const unsigned bitPosition = static_cast<unsigned>(x) * bits;
        const unsigned shift = 8 - bits - bitPosition % 8;
        putIndex(layout, (in[bitPosition / 8] >> shift) & indexMask, out + 3 * x);
      } else if (bits == 24) {
        const std::uint8_t* pixel = in + 3 * x;
        out[3 * x] = pixel[2];
        out[3 * x + 1] = pixel[1];
        out[3 * x + 2] = pixel[0];
      } else {
        const std::uint32_t pixel = bits == 16 ? u16At(in + 2 * x) : u32At(in + 4 * x);
        const int bytes = image.bytesPerPixel();
        for (int c = 0; c < bytes; ++c)
          out[bytes * x + c] = layout.channels[c].from(pixel);
      }
    }
  }
}

// RLE8 and RLE4: runs, absolute blocks, end of line, end of bitmap and delta codes. Pixels that
// the codes skip stay black; pixels past the right edge are dropped.
bool decodeRunLength(const Layout& layout, const std::uint8_t* data, std::size_t size,
                     Image& image) {
  const bool fourBits = layout.compression == kRle4;
  std::size_t pos = layout.pixelOffset;
  std::int64_t x = 0;
  std::int64_t row = 0;  // counted from the bottom
  auto put = [&](unsigned index) {
    if (x < layout.width && row < layout.height) {
      putIndex(layout, index, image.row(layout.height - 1 - static_cast<int>(row)) + 3 * x);
    }
    ++x;
  };
  while (row < layout.height) {
    if (size - pos < 2) return false;
    const unsigned count = data[pos];
    const unsigned value = data[pos + 1];
    pos += 2;
    if (count > 0) {
      for (unsigned i = 0; i < count; ++i)
        put(fourBits ? (i % 2 ? value & 15 : value >> 4) : value);
    } else if (value == 0) {
      x = 0;
      ++row;
    } else if (value == 1) {
      return true;
    } else if (value == 2) {
      if (size - pos < 2) return false;
      x += data[pos];
      row += data[pos + 1];
      pos += 2;
    } else {
      const std::size_t bytes = fourBits ? (value + 1) / 2 : value;
      const std::size_t padded = bytes + bytes % 2;
      if (size - pos < padded) return false;
      for (unsigned i = 0; i < value; ++i) {
        put(fourBits ? (i % 2 ? data[pos + i / 2] & 15 : data[pos + i / 2] >> 4) : data[pos + i]);
      }
      pos += padded;
    }
  }
  return true;
}

// A 32-bit bitmap whose alpha is 0 in every pixel has no alpha at all: it is opaque.
void makeOpaqueIfAlphaAllZero(Image& image) {
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) {
    if (image.pixels[i] != 0) return;
  }
  for (std::size_t i = 3; i < image.pixels.size(); i += 4)
    image.pixels[i] = 255;
}

}  // namespace

std::uint64_t bmpBytesUsed(const std::uint8_t* head, std::size_t size) {
  if (size < kFileHeaderBytes + kCoreHeaderBytes) return size;
  const std::uint8_t* header = head + kFileHeaderBytes;
  const bool core = u32At(header) == kCoreHeaderBytes;
  if (!core && size < kFileHeaderBytes + 20) return size;
  // Sides past the largest are refused by readBmp; clamped here, the products cannot overflow.
  const std::uint64_t width =
      std::min<std::uint64_t>(core ? u16At(header + 4) : u32At(header + 4), kMaxImageSide);
  const std::int64_t signedHeight =
      core ? u16At(header + 6) : static_cast<std::int32_t>(u32At(header + 8));
  const std::uint64_t height = std::min<std::uint64_t>(
      std::uint64_t(signedHeight < 0 ? -signedHeight : signedHeight), kMaxImageSide);
  const std::uint32_t bits = core ? u16At(header + 10) : u16At(header + 14);
  const std::uint32_t compression = core ? kRgb : u32At(header + 16);
  // Run-length codes take at most two bytes a pixel (runs of one), an end of line a row and an
  // end of bitmap; rows are padded to whole 32-bit words.
  const std::uint64_t pixelBytes = compression == kRle8 || compression == kRle4
                                       ? 2 * width * height + 2 * height + 2
                                       : (width * bits + 31) / 32 * 4 * height;
  return u32At(head + 10) + pixelBytes;
}

ImageHandle readBmp(const std::uint8_t* data, std::size_t size, LoadProblem* problem) {
  const auto layout = readLayout(data, size);
  if (!layout || !dataCanHoldPicture(*layout, size)) return nullptr;
  const int depth = layout->bitsPerPixel == 32 ? 32 : 24;
  ImageHandle image =
      newDecodedImage(std::uint64_t(layout->width), std::uint64_t(layout->height), depth, problem);
  if (!image) return nullptr;
  if (isRunLength(*layout)) {
    if (!decodeRunLength(*layout, data, size, *image)) return nullptr;
  } else {
    decodeUncompressed(*layout, data, *image);
  }
  if (depth == 32) makeOpaqueIfAlphaAllZero(*image);
  return image;
}

}  // namespace tessaly
