// Speed of the MaxRects packer alone on fixed sets of rectangles: frames packed per second, and
// the occupancy of the result (rectangle area / page area) so that a faster packer is not a
// looser one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "atlas/maxrects.h"

namespace tessaly {
namespace {

// count rectangles with sides drawn evenly from smallest to largest.
std::vector<PackSize> evenSizes(unsigned seed, int count, int smallest, int largest) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> side(smallest, largest);
  std::vector<PackSize> sizes;
  for (int i = 0; i < count; ++i) {
    const int w = side(random);
    sizes.push_back({w, side(random)});
  }
  return sizes;
}

// count rectangles of 8 to 120 pixels a side, most of them small and a few large, most of them
// near square, as trimmed sprites tend to be.
std::vector<PackSize> skewedSizes(unsigned seed, int count) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const auto side = [&] { return 8 + static_cast<int>(112 * std::pow(unit(random), 2.2)); };
  std::vector<PackSize> sizes;
  for (int i = 0; i < count; ++i) {
    const int w = side();
    const int h = unit(random) < 0.7
                      ? std::clamp(static_cast<int>(w * (0.6 + unit(random))), 8, 120)
                      : side();
    sizes.push_back({w, h});
  }
  return sizes;
}

void runPack(benchmark::State& state, const std::vector<PackSize>& sizes,
             const PackLimits& limits) {
  PackedPages packed;
  for (auto _ : state) {
    packed = packRectangles(sizes, limits);
    benchmark::DoNotOptimize(packed);
  }
  std::int64_t rectArea = 0;
  for (const PackSize& s : sizes)
    rectArea += std::int64_t{s.w} * s.h;
  std::int64_t pageArea = 0;
  for (const PackSize& page : packed.pages)
    pageArea += std::int64_t{page.w} * page.h;
  state.counters["frames"] =
      benchmark::Counter(static_cast<double>(state.iterations() * std::int64_t(sizes.size())),
                         benchmark::Counter::kIsRate);
  state.counters["occupancy_%"] = pageArea > 0 ? 100.0 * double(rectArea) / double(pageArea) : 0;
  state.counters["pages"] = static_cast<double>(packed.pages.size());
}

// 1024 rectangles of 8 to 120 pixels onto one page as small as it can be.
void BM_Pack1024(benchmark::State& state) {
  runPack(state, evenSizes(1, 1024, 8, 120), {4096, 0, false, false});
}
BENCHMARK(BM_Pack1024)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with 2 pixels between rectangles.
void BM_Pack1024Spaced(benchmark::State& state) {
  runPack(state, evenSizes(1, 1024, 8, 120), {4096, 2, false, false});
}
BENCHMARK(BM_Pack1024Spaced)->Unit(benchmark::kMillisecond)->UseRealTime();

// 1024 sprite-like rectangles, mostly small, 2 pixels apart.
void BM_Pack1024Skewed(benchmark::State& state) {
  runPack(state, skewedSizes(2, 1024), {4096, 2, false, false});
}
BENCHMARK(BM_Pack1024Skewed)->Unit(benchmark::kMillisecond)->UseRealTime();

// 4096 small rectangles of 4 to 32 pixels, 1 pixel apart.
void BM_Pack4096Small(benchmark::State& state) {
  runPack(state, evenSizes(3, 4096, 4, 32), {4096, 1, false, false});
}
BENCHMARK(BM_Pack4096Small)->Unit(benchmark::kMillisecond)->UseRealTime();

// 1024 rectangles of 8 to 120 pixels onto pages of at most 1024 with power-of-two sides: several
// full pages, then the last one as small as it can be.
void BM_PackPowerOfTwoPages(benchmark::State& state) {
  runPack(state, evenSizes(4, 1024, 8, 120), {1024, 2, true, true});
}
BENCHMARK(BM_PackPowerOfTwoPages)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tessaly
