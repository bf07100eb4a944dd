// Replays the fuzzer's seed files and every input that once made it fail, so the plain test run
// exercises them too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/image_io.h"
#include "support/test_support.h"

namespace tessaly {
namespace {

using testing::readByteVector;

namespace fs = std::filesystem;

// Collects only the regular files directly inside dir. With the error_code overload, a missing or
// unreadable directory gives an empty list instead of throwing, so the callers' emptiness checks
// report it as a failure.
std::vector<fs::path> filesIn(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(dir, error)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  return files;
}

const fs::path kFuzzDir = fs::path(TESSALY_SOURCE_DIR) / "fuzz";

TEST(FuzzCorpus, EverySeedLoads) {
  const auto seeds = filesIn(kFuzzDir / "corpus/load_image");
  ASSERT_FALSE(seeds.empty());
  for (const fs::path& path : seeds) {
    const auto bytes = readByteVector(path);
    const ImageHandle image = loadImageFromMemory(bytes.data(), bytes.size());
    ASSERT_TRUE(image) << path;
    // Each seed must decode, and its pixel buffer must be exactly rowBytes() times height bytes,
    // neither short nor padded.
    EXPECT_EQ(image->pixels.size(), image->rowBytes() * static_cast<std::size_t>(image->height))
        << path;
  }
}

TEST(FuzzCorpus, InputsThatOnceFailedGiveAnImageOrNull) {
  const auto inputs = filesIn(kFuzzDir / "regressions/load_image");
  ASSERT_FALSE(inputs.empty()) << "the regression inputs are missing";
  for (const fs::path& path : inputs) {
    const auto bytes = readByteVector(path);
    const ImageHandle image = loadImageFromMemory(bytes.data(), bytes.size());
    // A regression input may be refused; only an image that does decode must keep the same
    // buffer-size rule.
    if (image) {
      EXPECT_EQ(image->pixels.size(), image->rowBytes() * static_cast<std::size_t>(image->height))
          << path;
    }
  }
}

}  // namespace
}  // namespace tessaly
