// The export split into its parts: composing the sheet, writing the PNG, and as the floor of
// the write, zlib level 9 on the unfiltered scanlines alone.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "files/image_io.h"
#include "sheet/compose_sheet.h"
#include "sprite_sheet_fixture.h"

namespace tessaly::bench {
namespace {

// A square sheet of the given side filled with 64 x 64 frames.
Document sheetOfSide(int side) {
  Document doc;
  const int perLine = side / 64;
  fillSheet(doc, perLine * perLine, 64, perLine);
  return doc;
}

void BM_ComposeSheet(benchmark::State& state) {
  const Document doc = sheetOfSide(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    ImageHandle sheet = composeSheet(doc);
    benchmark::DoNotOptimize(sheet.get());
  }
}

void BM_SavePng(benchmark::State& state) {
  const Document doc = sheetOfSide(static_cast<int>(state.range(0)));
  const ImageHandle sheet = composeSheet(doc);
  const std::string path =
      (std::filesystem::temp_directory_path() / "tessaly-export-bench.png").string();
  for (auto _ : state) {
    if (!savePng(sheet.get(), path)) state.SkipWithError("savePng failed");
  }
  std::filesystem::remove(path);
}

// compress2 at level 9 of the rows as a PNG holds them with filter None: a 0 byte, then RGBA.
void BM_ZlibLevel9Floor(benchmark::State& state) {
  const Document doc = sheetOfSide(static_cast<int>(state.range(0)));
  const ImageHandle sheet = composeSheet(doc);
  std::vector<Bytef> scanlines;
  scanlines.reserve(static_cast<std::size_t>(sheet->height) * (sheet->rowBytes() + 1));
  for (int y = 0; y < sheet->height; ++y) {
    scanlines.push_back(0);
    scanlines.insert(scanlines.end(), sheet->row(y), sheet->row(y) + sheet->rowBytes());
  }
  std::vector<Bytef> packed(compressBound(static_cast<uLong>(scanlines.size())));
  for (auto _ : state) {
    uLongf packedSize = static_cast<uLongf>(packed.size());
    if (compress2(packed.data(), &packedSize, scanlines.data(),
                  static_cast<uLong>(scanlines.size()), 9) != Z_OK) {
      state.SkipWithError("compress2 failed");
    }
    benchmark::DoNotOptimize(packed.data());
  }
}

BENCHMARK(BM_ComposeSheet)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavePng)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibLevel9Floor)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaly::bench
