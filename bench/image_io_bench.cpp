// loadImage and savePng next to bare libpng doing the same work with the same settings, so the
// overhead of our layer over the library shows; and loading small files built to cost much.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/image_io.h"
#include "support/image_file_encoders.h"

namespace {

namespace fs = std::filesystem;
using tessaly::Image;
using tessaly::ImageHandle;

// A sheet-like picture: smooth colour with transparent gaps between the "frames".
ImageHandle makeSheet(int side) {
  auto image = std::make_unique<Image>();
  image->width = side;
  image->height = side;
  image->depth = 32;
  image->pixels.resize(static_cast<std::size_t>(side) * side * 4);
  for (int y = 0; y < side; ++y) {
    std::uint8_t* p = image->row(y);
    for (int x = 0; x < side; ++x, p += 4) {
      const bool gap = (x % 128) < 16 || (y % 128) < 16;
      p[0] = static_cast<std::uint8_t>(x * 3 + y);
      p[1] = static_cast<std::uint8_t>(y * 5 - x);
      p[2] = static_cast<std::uint8_t>((x ^ y) & 0xF0);
      p[3] = gap ? 0 : static_cast<std::uint8_t>(255 - (x + y) % 64);
    }
  }
  return image;
}

fs::path benchDir() {
  const fs::path dir = fs::temp_directory_path() / "tessaly-image-io-bench";
  fs::create_directories(dir);
  return dir;
}

const std::string& largePngPath() {
  static const std::string path = [] {
    const std::string p = (benchDir() / "large.png").string();
    const ImageHandle sheet = makeSheet(4096);
    if (!tessaly::savePng(sheet.get(), p)) std::abort();
    return p;
  }();
  return path;
}

std::vector<std::uint8_t> readFile(const std::string& path) {
  std::vector<std::uint8_t> bytes(fs::file_size(path));
  std::ifstream in(path, std::ios::binary);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

struct Input {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t offset;
};

void readInput(png_structp png, png_bytep out, std::size_t length) {
  auto* input = static_cast<Input*>(png_get_io_ptr(png));
  if (length > input->size - input->offset) png_error(png, "end of file");
  std::memcpy(out, input->data + input->offset, length);
  input->offset += length;
}

// The same transforms as our reader, into one malloc'd buffer.
bool bareDecode(const std::string& path) {
  const std::vector<std::uint8_t> file = readFile(path);
  Input input{file.data(), file.size(), 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::uint8_t* pixels = nullptr;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::free(pixels);
    return false;
  }
  png_set_read_fn(png, &input, readInput);
  png_read_info(png, info);
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const std::size_t rowBytes = png_get_rowbytes(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  pixels = static_cast<std::uint8_t*>(std::malloc(rowBytes * height));
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y)
      png_read_row(png, pixels + rowBytes * y, nullptr);
  }
  benchmark::DoNotOptimize(pixels[0]);
  png_destroy_read_struct(&png, &info, nullptr);
  std::free(pixels);
  return true;
}

// The same settings as savePng, straight into the target file (no temporary file, no fsync).
bool bareEncode(const Image& image, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y)
    png_write_row(png, image.row(y));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

void BM_LoadImage4096(benchmark::State& state) {
  const std::string& path = largePngPath();
  for (auto _ : state) {
    ImageHandle image = tessaly::loadImage(path);
    if (!image) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(image.get());
  }
}

void BM_BareLibpngDecode4096(benchmark::State& state) {
  const std::string& path = largePngPath();
  for (auto _ : state) {
    if (!bareDecode(path)) state.SkipWithError("decode failed");
  }
}

void BM_SavePng1024(benchmark::State& state) {
  const ImageHandle sheet = makeSheet(1024);
  const std::string path = (benchDir() / "sheet.png").string();
  for (auto _ : state) {
    if (!tessaly::savePng(sheet.get(), path)) state.SkipWithError("save failed");
  }
}

void BM_BareLibpngEncode1024(benchmark::State& state) {
  const ImageHandle sheet = makeSheet(1024);
  const std::string path = (benchDir() / "bare.png").string();
  for (auto _ : state) {
    if (!bareEncode(*sheet, path)) state.SkipWithError("encode failed");
  }
}

// A 16 x 16 PNG of 2.3 MB: 300 text chunks, each 7.9 MB of text deflated to 8 KB.
void BM_LoadPngWithTextChunks(benchmark::State& state) {
  namespace t = tessaly::testing;
  t::PngPicture picture;
  picture.width = picture.height = 16;
  picture.samples.assign(16 * 16 * 3, 200);
  const t::Bytes file =
      t::withChunksAfterHeader(t::encodePng(picture), t::compressedTextChunk(7900000), 300);
  for (auto _ : state) {
    ImageHandle image = tessaly::loadImageFromMemory(file.data(), file.size());
    if (!image) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(image.get());
  }
}

BENCHMARK(BM_LoadImage4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLibpngDecode4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavePng1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLibpngEncode1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPngWithTextChunks)->Unit(benchmark::kMillisecond);

}  // namespace
