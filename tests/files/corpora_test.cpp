// Runs the image readers over the public test suites of the three formats (PngSuite, libpng's
// contrib suite, the BMP suite and a set of JPEG test files), when they are present.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "files/image_io.h"
#include "support/test_support.h"

namespace tessaly {
namespace {

using testing::readByteVector;

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

fs::path corporaDir() {
  return fs::path(TESSALY_CORPORA_DIR);
}

#define SKIP_WITHOUT_CORPORA()                                                        \
  if (!fs::is_directory(corporaDir())) {                                              \
    GTEST_SKIP() << "image test suites not found at " << corporaDir()                 \
                 << " (set TESSALY_CORPORA_DIR when configuring to run these tests)"; \
  }

std::vector<fs::path> filesUnder(const fs::path& dir, const std::string& extension) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(dir, error)) {
    if (entry.is_regular_file() && entry.path().extension() == extension) {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// RGBA bytes of any image, a 24-bit one with alpha 255.
Bytes rgbaOf(const Image& image) {
  if (image.depth == 32) return image.pixels;
  Bytes out;
  out.reserve(image.pixels.size() / 3 * 4);
  for (std::size_t i = 0; i < image.pixels.size(); i += 3) {
    out.insert(out.end(), {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2], 255});
  }
  return out;
}

bool isConsistent(const Image& image) {
  return (image.depth == 24 || image.depth == 32) && image.width >= 1 && image.height >= 1 &&
         image.pixels.size() == image.rowBytes() * static_cast<std::size_t>(image.height);
}

TEST(Corpora, EveryFileLoadsOrGivesNull) {
  SKIP_WITHOUT_CORPORA();
  int loaded = 0;
  for (const std::string extension : {".png", ".bmp", ".jpg"}) {
    for (const fs::path& path : filesUnder(corporaDir(), extension)) {
      const ImageHandle image = loadImage(path.string());
      if (image) {
        ++loaded;
        EXPECT_TRUE(isConsistent(*image)) << path;
      }
    }
  }
  EXPECT_GT(loaded, 0);
}

TEST(Corpora, JpegTestImagesLoadAsRgb) {
  SKIP_WITHOUT_CORPORA();
  // Only the malformed files and a 12-bit file (which an 8-bit libjpeg refuses) may fail; a
  // file whose data ends early must, as libjpeg would fill the rest of its picture with grey.
  for (const fs::path& path : filesUnder(corporaDir() / "jpeg", ".jpg")) {
    const std::string name = path.filename().string();
    if (name == "truncated_jpeg.jpg") {
      EXPECT_FALSE(loadImage(path.string())) << path;
      continue;
    }
    if (path.parent_path().filename() == "crashtest" || name == "monkey12.jpg") continue;
    const ImageHandle image = loadImage(path.string());
    ASSERT_TRUE(image) << path;
    // One of the files is really a PNG; the reader is chosen by content.
    if (name != "jpg-size-6x6.jpg") {
      EXPECT_EQ(image->depth, 24) << path;
    }
  }
}

// The file without the chunks that make libpng's simplified reader convert colours (gamma,
// chromaticities, sRGB intent, ICC profile); our reader ignores them anyway.
Bytes withoutColourChunks(const Bytes& file) {
  Bytes out(file.begin(), file.begin() + std::min<std::size_t>(8, file.size()));
  std::size_t at = 8;
  while (at + 12 <= file.size()) {
    const std::size_t length =
        (std::size_t{file[at]} << 24) | (file[at + 1] << 16) | (file[at + 2] << 8) | file[at + 3];
    const std::size_t end = std::min(file.size(), at + 12 + length);
    const std::string type(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                           file.begin() + static_cast<std::ptrdiff_t>(at + 8));
    if (type != "gAMA" && type != "cHRM" && type != "sRGB" && type != "iCCP") {
      out.insert(out.end(), file.begin() + static_cast<std::ptrdiff_t>(at),
                 file.begin() + static_cast<std::ptrdiff_t>(end));
    }
    at = end;
  }
  return out;
}

// Compares with an independent decode by libpng's simplified API. Without colour chunks it
// treats files of up to 8 bits as sRGB and hands their RGBA over unchanged. It would convert
// 16-bit files (taken as linear) to sRGB for 8-bit output, so those are read as 16-bit linear
// RGBA, which is unchanged but premultiplied: there the high bytes of alpha and of the colour of
// opaque pixels are compared.
TEST(Corpora, PngPixelsMatchAPlainLibpngDecode) {
  SKIP_WITHOUT_CORPORA();
  int compared = 0;
  for (const char* suite : {"pngsuite", "pngsuite-libpng", "bmpsuite/html"}) {
    for (const fs::path& path : filesUnder(corporaDir() / suite, ".png")) {
      SCOPED_TRACE(path.string());
      const Bytes file = readByteVector(path);
      const Bytes plain = withoutColourChunks(file);
      png_image reference{};
      reference.version = PNG_IMAGE_VERSION;
      if (!png_image_begin_read_from_memory(&reference, plain.data(), plain.size())) continue;
      const bool sixteenBit = (reference.format & PNG_FORMAT_FLAG_LINEAR) != 0;
      reference.format = sixteenBit ? PNG_FORMAT_LINEAR_RGB_ALPHA : PNG_FORMAT_RGBA;
      std::vector<std::uint16_t> samples(PNG_IMAGE_SIZE(reference) / 2 + 1);
      if (!png_image_finish_read(&reference, nullptr, samples.data(), 0, nullptr)) continue;

      const ImageHandle image = loadImage(path.string());
      ASSERT_TRUE(image);
      ASSERT_EQ(image->width, static_cast<int>(reference.width));
      ASSERT_EQ(image->height, static_cast<int>(reference.height));
      const Bytes ours = rgbaOf(*image);
      if (!sixteenBit) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(samples.data());
        ASSERT_TRUE(std::equal(ours.begin(), ours.end(), bytes));
      } else {
        for (std::size_t i = 0; i < ours.size(); i += 4) {
          const std::uint16_t alpha = samples[i + 3];
          ASSERT_EQ(ours[i + 3], alpha >> 8) << "pixel " << i / 4;
          if (alpha != 65535) continue;
          for (std::size_t c = 0; c < 3; ++c)
            ASSERT_EQ(ours[i + c], samples[i + c] >> 8);
        }
      }
      ++compared;
    }
  }
  EXPECT_GT(compared, 200);
}

// Every good file of the BMP suite against the suite's reference rendering; 32-bit files have
// no alpha in their fourth bytes, so they must come out opaque.
TEST(Corpora, GoodBmpFilesMatchTheSuitesReferences) {
  SKIP_WITHOUT_CORPORA();
  const std::map<std::string, std::vector<std::string>> referenceOf = {
      {"pal1wb", {"pal1"}},
      {"pal4rle", {"pal4"}},
      {"pal8-0", {"pal8"}},
      {"pal8rle", {"pal8"}},
      {"pal8topdown", {"pal8"}},
      {"pal8os2", {"pal8"}},
      {"pal8v4", {"pal8"}},
      {"pal8v5", {"pal8"}},
      {"rgb16bfdef", {"rgb16"}},
      {"rgb16-565pal", {"rgb16-565"}},
      {"rgb24pal", {"rgb24"}},
      {"rgb32", {"rgb24"}},
      {"rgb32bfdef", {"rgb24"}},
      {"rgb32bf", {"rgb24"}},
      {"pal8nonsquare", {"pal8nonsquare-v", "pal8nonsquare-e"}}};
  const fs::path html = corporaDir() / "bmpsuite/html";
  const auto files = filesUnder(corporaDir() / "bmpsuite/g", ".bmp");
  ASSERT_FALSE(files.empty());
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.string());
    const std::string stem = path.stem().string();
    const auto found = referenceOf.find(stem);
    const std::vector<std::string> candidates =
        found != referenceOf.end() ? found->second : std::vector<std::string>{stem};
    const ImageHandle image = loadImage(path.string());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->depth, stem.starts_with("rgb32") ? 32 : 24);
    const Bytes ours = rgbaOf(*image);
    bool matched = false;
    for (const std::string& candidate : candidates) {
      const ImageHandle reference = loadImage((html / (candidate + ".png")).string());
      ASSERT_TRUE(reference) << candidate;
      matched = matched || (reference->width == image->width &&
                            reference->height == image->height && rgbaOf(*reference) == ours);
    }
    EXPECT_TRUE(matched);
  }
}

}  // namespace
}  // namespace tessaly
