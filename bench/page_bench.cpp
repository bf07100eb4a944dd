// An atlas page from 1024 trimmed frames of varied sizes, packed with MaxRects and 2 pixels of
// padding, split into its steps: trimming the frames and composing the page (the places
// remembered, so packing is left out), choosing the rows' filters, and writing the page as a
// PNG (filtered and compressed at the default level). The CPU time is that of every thread.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "atlas/pack_atlas.h"
#include "files/png_filters.h"
#include "files/png_writer.h"
#include "model/document.h"
#include "raster/parallel_for.h"
#include "sprite_sheet_fixture.h"

namespace tessaly::bench {
namespace {

constexpr int kFrames = 1024;

std::vector<PackFrame> variedFrames() {
  std::vector<PackFrame> frames;
  for (int i = 0; i < kFrames; ++i)
    frames.push_back({"f" + std::to_string(i), "png", variedFrame(i, std::uint8_t(i)), {}});
  return frames;
}

AtlasPackOptions trimmedMaxRects() {
  AtlasPackOptions options;
  options.layout = AtlasLayout::MaxRects;
  options.trim = true;
  options.padding = 2;
  return options;
}

// The page, packed once.
const Image& packedPage() {
  static const PackedAtlas packed = packAtlas(variedFrames(), trimmedMaxRects(), Document{});
  return *packed.pages.front();
}

void BM_TrimAndComposePage(benchmark::State& state) {
  const std::vector<PackFrame> frames = variedFrames();
  const Document marks;
  PackMemo memo;
  packAtlas(frames, trimmedMaxRects(), marks, &memo);
  for (auto _ : state) {
    PackedAtlas packed = packAtlas(frames, trimmedMaxRects(), marks, &memo);
    benchmark::DoNotOptimize(packed.pages.front()->pixels.data());
  }
}

void BM_FilterPageRows(benchmark::State& state) {
  const Image& page = packedPage();
  for (auto _ : state) {
    std::vector<std::uint8_t> rows =
        filteredRows(page.pixels.data(), page.rowBytes(), page.rowBytes(), std::size_t(page.height),
                     4, true, workerCount());
    benchmark::DoNotOptimize(rows.data());
  }
}

void BM_WritePngPage(benchmark::State& state) {
  const Image& page = packedPage();
  std::FILE* sink = std::fopen("/dev/null", "wb");
  for (auto _ : state) {
    benchmark::DoNotOptimize(writePngPage(page, {kDefaultPngPageLevel, PngForm::Rgba}, sink));
  }
  std::fclose(sink);
}

BENCHMARK(BM_TrimAndComposePage)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_FilterPageRows)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_WritePngPage)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
}  // namespace tessaly::bench
