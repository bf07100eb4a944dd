#include "files/png_palette.h"

namespace tessaly {

namespace {

// An open-addressing table of the colours found, four times larger than the most it holds.
class ColourTable {
 public:
  // The index of colour in the order of first appearance, added when new; -1 once the table
  // would hold more than kMaxPaletteColours.
  int indexOf(std::uint32_t colour) {
    std::size_t slot = (colour * 0x9E3779B1u) >> (32 - kBits);
    while (true) {
      const std::uint16_t held = slots_[slot];
      if (held == 0) break;
      if (colours_[held - 1] == colour) return held - 1;
      slot = (slot + 1) & (kSlots - 1);
    }
    if (colours_.size() == kMaxPaletteColours) return -1;
    colours_.push_back(colour);
    slots_[slot] = std::uint16_t(colours_.size());
    return int(colours_.size()) - 1;
  }
  const std::vector<std::uint32_t>& colours() const { return colours_; }

 private:
  static constexpr int kBits = 10;
  static constexpr std::size_t kSlots = std::size_t{1} << kBits;
  std::array<std::uint16_t, kSlots> slots_{};  // 0: empty, else 1 + the colour's index
  std::vector<std::uint32_t> colours_;
};

// Pixel x of row as R | G << 8 | B << 16 | A << 24.
std::uint32_t colourAt(const std::uint8_t* row, int x, int depth) {
  const std::uint8_t* p = row + std::size_t(x) * std::size_t(depth / 8);
  const std::uint32_t alpha = depth == 32 ? p[3] : 0xFF;
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | alpha << 24;
}

std::array<std::uint8_t, 4> bytesOf(std::uint32_t colour) {
  return {std::uint8_t(colour), std::uint8_t(colour >> 8), std::uint8_t(colour >> 16),
          std::uint8_t(colour >> 24)};
}

}  // namespace

int indexBits(std::size_t colours) {
  return colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
}

std::vector<std::uint8_t> packedIndices(const std::vector<std::uint8_t>& indices, int width,
                                        int height, int bits) {
  if (bits == 8) return indices;
  const std::size_t perByte = std::size_t(8 / bits);
  const std::size_t rowBytes = (std::size_t(width) + perByte - 1) / perByte;
  std::vector<std::uint8_t> packed(rowBytes * std::size_t(height), 0);
  for (std::size_t y = 0; y < std::size_t(height); ++y) {
    const std::uint8_t* in = indices.data() + y * std::size_t(width);
    std::uint8_t* out = packed.data() + y * rowBytes;
    for (std::size_t x = 0; x < std::size_t(width); ++x) {
      const int shift = 8 - bits - int(x % perByte) * bits;
      out[x / perByte] = std::uint8_t(out[x / perByte] | in[x] << shift);
    }
  }
  return packed;
}

std::optional<IndexedImage> indexedImage(const Image& image) {
  IndexedImage indexed;
  indexed.indices.resize(std::size_t(image.width) * std::size_t(image.height));
  ColourTable table;
  std::uint8_t* out = indexed.indices.data();
  // Neighbouring pixels often share a colour: the last one found is tried first.
  std::uint32_t last = 0;
  int lastIndex = -1;
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* row = image.row(y);
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t colour = colourAt(row, x, image.depth);
      if (colour != last || lastIndex < 0) {
        lastIndex = table.indexOf(colour);
        if (lastIndex < 0) return std::nullopt;
        last = colour;
      }
      *out++ = std::uint8_t(lastIndex);
    }
  }
  // The translucent colours first, so that tRNS ends at the last of them.
  const std::vector<std::uint32_t>& found = table.colours();
  std::array<std::uint8_t, kMaxPaletteColours> newIndex{};
  for (const bool opaque : {false, true}) {
    for (std::size_t i = 0; i < found.size(); ++i) {
      if ((found[i] >> 24 == 0xFF) != opaque) continue;
      newIndex[i] = std::uint8_t(indexed.palette.size());
      indexed.palette.push_back(bytesOf(found[i]));
    }
    if (!opaque) indexed.translucent = indexed.palette.size();
  }
  for (std::uint8_t& index : indexed.indices)
    index = newIndex[index];
  return indexed;
}

}  // namespace tessaly
