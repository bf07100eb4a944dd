#include "support/test_support.h"

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tessaly::testing {

TestProgram::TestProgram() {
  ui.addWindowControls();
  initialiseDocument(program);
}

ImageHandle makeImage(int width, int height, int depth, Colour fill) {
  auto image = std::make_unique<Image>();
  image->width = width;
  image->height = height;
  image->depth = depth;
  image->pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                       static_cast<std::size_t>(depth / 8));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      setPixelAt(*image, x, y, fill);
  }
  return image;
}

Colour pixelAt(const Image& image, int x, int y) {
  const std::uint8_t* p = image.row(y) + static_cast<std::size_t>(x) * image.bytesPerPixel();
  return packRGBA(p[0], p[1], p[2], image.depth == 32 ? p[3] : 255u);
}

void setPixelAt(Image& image, int x, int y, Colour colour) {
  std::uint8_t* p = image.row(y) + static_cast<std::size_t>(x) * image.bytesPerPixel();
  p[0] = static_cast<std::uint8_t>(redOf(colour));
  p[1] = static_cast<std::uint8_t>(greenOf(colour));
  p[2] = static_cast<std::uint8_t>(blueOf(colour));
  if (image.depth == 32) p[3] = static_cast<std::uint8_t>(alphaOf(colour));
}

Colour canvasPixel(const CanvasBuffer& canvas, int x, int y) {
  const std::uint8_t* p = canvas.rgb.data() + (static_cast<std::size_t>(y) * canvas.width + x) * 3;
  return packRGB(p[0], p[1], p[2]);
}

std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> namesIn(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

FileSizeLimit::FileSizeLimit(std::uint64_t limit) {
  previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit current{};
  getrlimit(RLIMIT_FSIZE, &current);
  previousLimit_ = current.rlim_cur;
  current.rlim_cur = limit;
  active_ = setrlimit(RLIMIT_FSIZE, &current) == 0;
}

FileSizeLimit::~FileSizeLimit() {
  rlimit current{};
  getrlimit(RLIMIT_FSIZE, &current);
  current.rlim_cur = previousLimit_;
  setrlimit(RLIMIT_FSIZE, &current);
  std::signal(SIGXFSZ, previousHandler_);
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tessaly-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code error;
  std::filesystem::remove_all(path_, error);
}

}  // namespace tessaly::testing
