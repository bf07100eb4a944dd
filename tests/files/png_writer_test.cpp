#include "files/png_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <zlib.h>

#include "files/image_io.h"
#include "files/parallel_deflate.h"
#include "support/test_support.h"

namespace tessaly::testing {
namespace {

// The bytes writePng gives for image on `workers` threads.
std::string encoded(const Image& image, int workers) {
  std::FILE* file = std::tmpfile();
  EXPECT_NE(file, nullptr);
  if (file == nullptr) return {};
  EXPECT_TRUE(writePng(image, file, workers));
  std::string bytes;
  std::rewind(file);
  char buffer[65536];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
    bytes.append(buffer, got);
  }
  std::fclose(file);
  return bytes;
}

// Pixels that compress unevenly: runs, noise and repeats far apart.
ImageHandle unevenImage(int width, int height, int depth) {
  ImageHandle image = makeImage(width, height, depth, 0);
  std::uint32_t state = 12345;
  for (std::size_t i = 0; i < image->pixels.size(); ++i) {
    state = state * 1103515245u + 12345u;
    const bool noisy = (i / 4096) % 3 == 0;
    image->pixels[i] = static_cast<std::uint8_t>(noisy ? state >> 24 : (i / 97) % 7);
  }
  return image;
}

TEST(PngWriter, TheBytesDoNotDependOnTheThreadsAndReadBackExactly) {
  for (const int depth : {32, 24}) {
    SCOPED_TRACE(depth);
    // 700 x 300 RGBA is about 840 KB of image data: four blocks, the last one short.
    const ImageHandle image = unevenImage(700, 300, depth);
    const std::string one = encoded(*image, 1);
    ASSERT_GT(one.size(), 100u);
    EXPECT_EQ(encoded(*image, 2), one);
    EXPECT_EQ(encoded(*image, 8), one);

    TempDir dir;
    writeBytes(dir.file("p.png"), one);
    const ImageHandle back = loadImage(dir.file("p.png"));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->width, 700);
    ASSERT_EQ(back->depth, 32);
    for (int y = 0; y < 300; y += 7) {
      for (int x = 0; x < 700; x += 3) {
        const Colour want = pixelAt(*image, x, y);
        ASSERT_EQ(pixelAt(*back, x, y), depth == 32 ? want : want | 0xFF000000u) << x << "," << y;
      }
    }
  }
}

TEST(PngWriter, ABlockBoundaryInsideARowAndTheLastBytesAreKept) {
  // Image data of exactly two blocks and of two blocks and one byte.
  for (const std::uint64_t size : {2 * kDeflateBlock, 2 * kDeflateBlock + 1}) {
    std::string data(static_cast<std::size_t>(size), '\0');
    for (std::size_t i = 0; i < data.size(); ++i)
      data[i] = char((i * 7919) % 253);
    std::string compressed;
    const bool ok = deflateInBlocks(
        size,
        [&](std::uint64_t offset, std::size_t length, std::uint8_t* out) {
          std::copy_n(data.data() + offset, length, out);
        },
        [&](const std::uint8_t* bytes, std::size_t length) {
          compressed.append(reinterpret_cast<const char*>(bytes), length);
          return true;
        },
        2);
    ASSERT_TRUE(ok);
    std::string back(data.size() + 1, '\0');
    uLongf backSize = back.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(back.data()), &backSize,
                         reinterpret_cast<const Bytef*>(compressed.data()), compressed.size()),
              Z_OK);  // checks the joined Adler-32 too
    back.resize(backSize);
    EXPECT_EQ(back, data);
  }
}

// The zlib stream deflateInBlocks makes of data on two threads, with kept when given.
std::string deflated(const std::string& data, std::vector<DeflatedBlock>* kept) {
  std::string compressed;
  const bool ok = deflateInBlocks(
      data.size(),
      [&](std::uint64_t offset, std::size_t length, std::uint8_t* out) {
        std::copy_n(data.data() + offset, length, out);
      },
      [&](const std::uint8_t* bytes, std::size_t length) {
        compressed.append(reinterpret_cast<const char*>(bytes), length);
        return true;
      },
      2, kept);
  EXPECT_TRUE(ok);
  return compressed;
}

// Blocks kept from an earlier stream are taken where a block's data and the window before it are
// unchanged and compressed again elsewhere, the stream always the one compressed afresh.
TEST(PngWriter, KeptBlocksAreTakenWhereTheirDataAndWindowAreUnchanged) {
  const ImageHandle image = unevenImage(1024, 257, 32);  // 4 blocks and 1024 bytes
  const std::string data(image->pixels.begin(), image->pixels.end());
  const struct {
    std::string name;
    std::size_t changedAt;
    std::vector<bool> taken;  // by block
  } cases[] = {
      {"inside block 1", kDeflateBlock + 5000, {true, false, true, true, true}},
      {"in block 1, in the window of block 2",
       2 * kDeflateBlock - 10,
       {true, false, false, true, true}},
      {"in the last block", 4 * kDeflateBlock + 50, {true, true, true, true, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<DeflatedBlock> kept;
    // Compared whole: a difference would print megabytes.
    EXPECT_TRUE(deflated(data, &kept) == deflated(data, nullptr));
    ASSERT_EQ(kept.size(), c.taken.size());
    std::string changed = data;
    changed[c.changedAt] ^= 1;
    std::vector<DeflatedBlock> earlier = kept;
    EXPECT_TRUE(deflated(changed, &earlier) == deflated(changed, nullptr));
    // Which blocks were taken: each kept block's bytes replaced by a mark of its own.
    const auto mark = [](std::size_t k) { return "<kept block " + std::to_string(k) + ">"; };
    for (std::size_t k = 0; k < kept.size(); ++k) {
      const std::string marked = mark(k);
      kept[k].bytes.assign(marked.begin(), marked.end());
    }
    const std::string mixed = deflated(changed, &kept);
    for (std::size_t k = 0; k < c.taken.size(); ++k)
      EXPECT_EQ(mixed.find(mark(k)) != std::string::npos, c.taken[k]) << k;
  }
}

}  // namespace
}  // namespace tessaly::testing
