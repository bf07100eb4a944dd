#include "cli/build_cache.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

#include "cli/cli_args.h"
#include "files/replacement_file.h"
#include "files/whole_file.h"

namespace tessaly::cli {

namespace {

// The file: this line, the program's version, the pictures (each its file's path, size, time and
// hash, then width, height, depth and pixels), the remembered packing (the rectangles' sizes, the
// limits, the pages' sizes, each rectangle's page and place, the page side), the pages'
// compressed blocks (each its input's hash, Adler-32, length, ending and bytes), and last the
// CRC-32 of every byte before it. Numbers are little-endian.
constexpr std::string_view kFirstLine = "tessaly build cache 1\n";
constexpr std::size_t kChecksumBytes = 4;

// The CRC-32 of bytes, continuing crc.
std::uint32_t checksum(const std::uint8_t* bytes, std::size_t size, std::uint32_t crc = 0) {
  return static_cast<std::uint32_t>(crc32_z(crc, bytes, size));
}

// Writes the cache's bytes to a stream, counting them and updating the checksum; fails once they
// would pass kLargestBuildCache.
class CacheWriter {
 public:
  explicit CacheWriter(std::FILE* stream) : stream_(stream) {}

  template <typename Number>
  bool number(Number value) {
    std::uint8_t bytes[sizeof(Number)];
    auto bits = static_cast<std::make_unsigned_t<Number>>(value);
    for (std::uint8_t& byte : bytes) {
      byte = static_cast<std::uint8_t>(bits & 0xff);
      bits = static_cast<decltype(bits)>(bits >> 8);
    }
    return raw(bytes, sizeof bytes);
  }
  bool text(std::string_view text) {
    return number(std::uint32_t(text.size())) &&
           raw(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  }
  bool raw(const std::uint8_t* bytes, std::size_t size) {
    written_ += size;
    if (written_ > kLargestBuildCache) return false;
    crc_ = checksum(bytes, size, crc_);
    return std::fwrite(bytes, 1, size, stream_) == size;
  }
  // Ends the file with the checksum of every byte before.
  bool end() { return number(crc_); }

 private:
  std::FILE* stream_;
  std::uintmax_t written_ = 0;
  std::uint32_t crc_ = 0;
};

// Reads the numbers and texts CacheWriter wrote, each only when that many bytes are left.
class CacheReader {
 public:
  CacheReader(const std::uint8_t* bytes, std::size_t size) : at_(bytes), left_(size) {}

  template <typename Number>
  bool number(Number& value) {
    if (left_ < sizeof(Number)) return false;
    std::make_unsigned_t<Number> bits = 0;
    for (std::size_t i = sizeof(Number); i-- > 0;)
      bits = static_cast<decltype(bits)>((bits << 8) | at_[i]);
    value = static_cast<Number>(bits);
    take(sizeof(Number));
    return true;
  }
  bool text(std::string& value) {
    std::uint32_t size = 0;
    if (!number(size) || left_ < size) return false;
    value.assign(reinterpret_cast<const char*>(at_), size);
    take(size);
    return true;
  }
  // The next size bytes, or null when fewer are left.
  const std::uint8_t* raw(std::size_t size) {
    if (left_ < size) return nullptr;
    const std::uint8_t* bytes = at_;
    take(size);
    return bytes;
  }
  std::size_t left() const { return left_; }

 private:
  void take(std::size_t size) {
    at_ += size;
    left_ -= size;
  }
  const std::uint8_t* at_;
  std::size_t left_;
};

bool writePicture(CacheWriter& out, const CachedPicture& picture) {
  const RecordedFile& file = picture.file;
  const Image& image = *picture.image;
  return out.text(file.path) && out.number(file.size) && out.number(file.modifiedNs) &&
         out.number(file.hash) && out.number(std::int32_t(image.width)) &&
         out.number(std::int32_t(image.height)) && out.number(std::int32_t(image.depth)) &&
         out.raw(image.pixels.data(), image.pixels.size());
}

std::optional<CachedPicture> readPicture(CacheReader& in) {
  CachedPicture picture;
  RecordedFile& file = picture.file;
  std::int32_t width = 0, height = 0, depth = 0;
  if (!in.text(file.path) || !in.number(file.size) || !in.number(file.modifiedNs) ||
      !in.number(file.hash) || !in.number(width) || !in.number(height) || !in.number(depth)) {
    return std::nullopt;
  }
  if (width < 1 || width > kMaxImageSide || height < 1 || height > kMaxImageSide ||
      (depth != 24 && depth != 32)) {
    return std::nullopt;
  }
  const std::size_t size = std::size_t(width) * std::size_t(height) * std::size_t(depth / 8);
  const std::uint8_t* pixels = in.raw(size);
  if (pixels == nullptr) return std::nullopt;
  auto image = std::make_shared<Image>();
  image->width = width;
  image->height = height;
  image->depth = depth;
  image->pixels.assign(pixels, pixels + size);
  picture.image = std::move(image);
  return picture;
}

bool writeSize(CacheWriter& out, const PackSize& size) {
  return out.number(std::int32_t(size.w)) && out.number(std::int32_t(size.h));
}

bool readSize(CacheReader& in, PackSize& size) {
  std::int32_t w = 0, h = 0;
  if (!in.number(w) || !in.number(h)) return false;
  size = {w, h};
  return true;
}

// A packing that placed every rectangle inside its page: the only kind a build that wrote its
// outputs remembers, and the only kind taken from a file.
bool placedEveryRectangle(const PackMemo& memo) {
  const PackedPages& packed = memo.packed;
  if (packed.tooLarge != -1 || packed.fitOnOnePage != -1 ||
      packed.places.size() != memo.sizes.size() || packed.pages.empty()) {
    return false;
  }
  for (const PackSize& page : packed.pages) {
    if (page.w < 1 || page.w > kMaxImageSide || page.h < 1 || page.h > kMaxImageSide) return false;
  }
  for (std::size_t i = 0; i < memo.sizes.size(); ++i) {
    const PackSize& size = memo.sizes[i];
    const PackPlace& place = packed.places[i];
    if (place.page < 0 || std::size_t(place.page) >= packed.pages.size()) return false;
    const PackSize& page = packed.pages[std::size_t(place.page)];
    if (size.w < 0 || size.h < 0 || place.x < 0 || place.y < 0 ||
        std::int64_t{place.x} + size.w > page.w || std::int64_t{place.y} + size.h > page.h) {
      return false;
    }
  }
  return true;
}

bool writeLayout(CacheWriter& out, const PackMemo& memo) {
  if (!placedEveryRectangle(memo)) return out.number(std::uint32_t{0});
  const PackLimits& limits = memo.limits;
  const PackedPages& packed = memo.packed;
  bool written = out.number(std::uint32_t(memo.sizes.size()));
  for (const PackSize& size : memo.sizes)
    written = written && writeSize(out, size);
  written =
      written && out.number(std::int32_t(limits.maxSize)) &&
      out.number(std::int32_t(limits.spacing)) && out.number(std::uint8_t(limits.powerOfTwo)) &&
      out.number(std::uint8_t(limits.multipage)) && out.number(std::uint32_t(packed.pages.size()));
  for (const PackSize& page : packed.pages)
    written = written && writeSize(out, page);
  for (const PackPlace& place : packed.places) {
    written = written && out.number(std::int32_t(place.page)) &&
              out.number(std::int32_t(place.x)) && out.number(std::int32_t(place.y));
  }
  return written && out.number(std::int32_t(packed.pageSide));
}

bool readLayout(CacheReader& in, PackMemo& memo) {
  std::uint32_t count = 0;
  if (!in.number(count)) return false;
  if (count == 0) return true;
  // Every rectangle takes 8 bytes for its size and 12 for its place.
  if (in.left() / 20 < count) return false;
  memo.sizes.resize(count);
  for (PackSize& size : memo.sizes) {
    if (!readSize(in, size)) return false;
  }
  PackLimits& limits = memo.limits;
  std::int32_t maxSize = 0, spacing = 0;
  std::uint8_t powerOfTwo = 0, multipage = 0;
  std::uint32_t pages = 0;
  if (!in.number(maxSize) || !in.number(spacing) || !in.number(powerOfTwo) ||
      !in.number(multipage) || powerOfTwo > 1 || multipage > 1 || !in.number(pages) ||
      in.left() / 8 < pages) {
    return false;
  }
  limits = {maxSize, spacing, powerOfTwo == 1, multipage == 1};
  PackedPages& packed = memo.packed;
  packed.pages.resize(pages);
  for (PackSize& page : packed.pages) {
    if (!readSize(in, page)) return false;
  }
  packed.places.resize(count);
  for (PackPlace& place : packed.places) {
    std::int32_t page = 0, x = 0, y = 0;
    if (!in.number(page) || !in.number(x) || !in.number(y)) return false;
    place = {page, x, y};
  }
  std::int32_t pageSide = 0;
  if (!in.number(pageSide)) return false;
  packed.pageSide = pageSide;
  return placedEveryRectangle(memo);
}

bool writePageBlocks(CacheWriter& out, const std::vector<std::vector<DeflatedBlock>>& pages) {
  bool written = out.number(std::uint32_t(pages.size()));
  for (const std::vector<DeflatedBlock>& blocks : pages) {
    written = written && out.number(std::uint32_t(blocks.size()));
    for (const DeflatedBlock& block : blocks) {
      written = written && out.number(block.inputHash) && out.number(block.adler) &&
                out.number(block.length) && out.number(std::uint8_t(block.last)) &&
                out.number(std::uint32_t(block.bytes.size())) &&
                out.raw(block.bytes.data(), block.bytes.size());
    }
  }
  return written;
}

bool readPageBlocks(CacheReader& in, std::vector<std::vector<DeflatedBlock>>& pages) {
  // A page takes at least 4 bytes, a block 21.
  std::uint32_t count = 0;
  if (!in.number(count) || in.left() / 4 < count) return false;
  pages.resize(count);
  for (std::vector<DeflatedBlock>& blocks : pages) {
    if (!in.number(count) || in.left() / 21 < count) return false;
    blocks.resize(count);
    for (DeflatedBlock& block : blocks) {
      std::uint8_t last = 0;
      std::uint32_t size = 0;
      if (!in.number(block.inputHash) || !in.number(block.adler) || !in.number(block.length) ||
          !in.number(last) || last > 1 || !in.number(size)) {
        return false;
      }
      const std::uint8_t* bytes = in.raw(size);
      if (bytes == nullptr) return false;
      block.last = last == 1;
      block.bytes.assign(bytes, bytes + size);
    }
  }
  return true;
}

std::uintmax_t pixelBytes(const BuildCache& cache) {
  std::uintmax_t bytes = 0;
  for (const CachedPicture& picture : cache.pictures)
    bytes += picture.image->pixels.size();
  return bytes;
}

}  // namespace

std::string buildCachePath(const std::string& pagePath) {
  return pagePath + ".tessaly-cache";
}

std::optional<BuildCache> readBuildCache(const std::string& path) {
  FileReadFailure failure;
  const std::optional<std::vector<std::uint8_t>> bytes =
      readWholeFile(path, kLargestBuildCache, failure);
  if (!bytes || bytes->size() < kFirstLine.size() + kChecksumBytes) return std::nullopt;
  const std::size_t checked = bytes->size() - kChecksumBytes;
  CacheReader trailer(bytes->data() + checked, kChecksumBytes);
  std::uint32_t recorded = 0;
  if (!trailer.number(recorded) || recorded != checksum(bytes->data(), checked)) {
    return std::nullopt;
  }
  if (std::memcmp(bytes->data(), kFirstLine.data(), kFirstLine.size()) != 0) return std::nullopt;
  CacheReader in(bytes->data() + kFirstLine.size(), checked - kFirstLine.size());
  std::string version;
  std::uint32_t count = 0;
  if (!in.text(version) || version != versionText() || !in.number(count)) return std::nullopt;
  BuildCache cache;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::optional<CachedPicture> picture = readPicture(in);
    if (!picture) return std::nullopt;
    cache.pictures.push_back(std::move(*picture));
  }
  if (!readLayout(in, cache.layout) || !readPageBlocks(in, cache.pageBlocks) || in.left() != 0) {
    return std::nullopt;
  }
  return cache;
}

void writeBuildCache(const std::string& path, const BuildCache& cache) {
  const bool written =
      pixelBytes(cache) <= kLargestBuildCache && saveReplacing(path, [&](std::FILE* stream) {
        CacheWriter out(stream);
        bool fine =
            out.raw(reinterpret_cast<const std::uint8_t*>(kFirstLine.data()), kFirstLine.size()) &&
            out.text(versionText()) && out.number(std::uint32_t(cache.pictures.size()));
        for (const CachedPicture& picture : cache.pictures)
          fine = fine && writePicture(out, picture);
        return fine && writeLayout(out, cache.layout) && writePageBlocks(out, cache.pageBlocks) &&
               out.end();
      });
  if (!written) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
}

}  // namespace tessaly::cli
