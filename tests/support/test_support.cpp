#include "support/test_support.h"

#include <signal.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "app/dispatch.h"
#include "app/document_reset.h"
#include "app/document_status.h"
#include "support/image_file_encoders.h"

namespace tessaly::testing {

TestProgram::TestProgram() {
  ui.addWindowControls();
  initialiseDocument(program);
  markUnmodified(program, "");
}

void userChanges(TestProgram& t, int id, int value) {
  t.ui.userSets(id, value);
  handleControlEvent(t.program, ControlEvent{.id = id});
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

std::vector<Colour> pixelsOf(const Image& image) {
  std::vector<Colour> out;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x)
      out.push_back(pixelAt(image, x, y));
  }
  return out;
}

void addFrames(Document& doc, int count) {
  doc.frames.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    doc.frames[static_cast<std::size_t>(i)].image = makeImage(8, 8, 32, 0xff0000ffu);
  }
  doc.frameCount = count;
}

Document openedSheetDocument(std::int32_t count) {
  Document doc;
  resetDocumentFields(doc);
  doc.docType = DocType::SpriteSheet;
  doc.sourceFile = "/art/hero.png";
  auto sources = std::make_shared<std::vector<FrameSource>>();
  doc.frames.resize(std::size_t(count));
  for (std::int32_t i = 0; i < count; ++i) {
    doc.frames[std::size_t(i)].image = makeImage(2, 2, 32, packRGBA(std::uint32_t(i), 0, 0, 255));
    doc.frames[std::size_t(i)].source = FrameSource{FrameSource::Kind::Cell, i};
    sources->push_back(doc.frames[std::size_t(i)].source);
  }
  doc.frameCount = count;
  doc.openedSources = sources;
  return doc;
}

void writeBmp(const std::string& path, const Image& image) {
  const int bytesPerPixel = image.depth / 8;
  std::vector<Bytes> rows;
  for (int y = image.height - 1; y >= 0; --y) {  // stored bottom-up
    Bytes row;
    const std::uint8_t* p = image.row(y);
    for (int x = 0; x < image.width; ++x, p += bytesPerPixel) {
      row.insert(row.end(), {p[2], p[1], p[0]});
      if (bytesPerPixel == 4) row.push_back(p[3]);
    }
    rows.push_back(std::move(row));
  }
  BmpPicture picture;
  picture.width = image.width;
  picture.height = image.height;
  picture.bitsPerPixel = image.depth;
  picture.pixels = bmpRows(rows);
  writeFile(path, encodeBmp(picture));
}

std::vector<std::uint8_t> readByteVector(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string commandOutput(const std::string& command) {
  std::FILE* pipe = ::popen(command.c_str(), "r");
  std::string text;
  char buffer[65536];
  for (std::size_t n; pipe != nullptr && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    text.append(buffer, n);
  if (pipe != nullptr) ::pclose(pipe);
  return text;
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

long goneProcessId() {
  for (long pid = 4000000; pid > 1000; --pid) {
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return pid;
  }
  return 0;
}

}  // namespace tessaly::testing
