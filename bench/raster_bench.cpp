// Speed of the raster layer's hot paths: plain image draws of frames onto images and canvases, a
// whole sheet redraw, and scaling.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "raster/raster.h"

namespace tessaly {
namespace {

// An RGBA picture with an opaque middle and a transparent rim, like a sprite frame.
ImageHandle frame(int size) {
  ImageHandle image = newImage(size, size, 32);
  std::mt19937 random(1);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::uint8_t* p = image->row(y) + static_cast<std::size_t>(x) * 4;
      const bool rim = x < size / 8 || y < size / 8 || x >= size - size / 8 || y >= size - size / 8;
      p[0] = static_cast<std::uint8_t>(random());
      p[1] = static_cast<std::uint8_t>(random());
      p[2] = static_cast<std::uint8_t>(random());
      p[3] = rim ? 0 : 255;
    }
  }
  return image;
}

void reportPixels(benchmark::State& state, std::int64_t pixelsPerIteration) {
  state.counters["pixels"] = benchmark::Counter(
      static_cast<double>(state.iterations() * pixelsPerIteration), benchmark::Counter::kIsRate);
}

void BM_FrameOntoImage(benchmark::State& state) {
  ImageHandle source = frame(64);
  ImageHandle target = newImage(64, 64, 32);
  DrawingContext context;
  context.beginDrawing(target.get());
  context.setDrawMode(DrawMode::Blend);
  for (auto _ : state) {
    context.blitImage(source.get(), 0, 0, 255);
    benchmark::DoNotOptimize(target->pixels.data());
  }
  reportPixels(state, 64 * 64);
}
BENCHMARK(BM_FrameOntoImage);

void BM_FrameOntoCanvas(benchmark::State& state) {
  ImageHandle source = frame(64);
  CanvasBuffer canvas(false, 64, 64);
  DrawingContext context;
  context.beginDrawing(&canvas);
  context.setDrawMode(DrawMode::Blend);
  for (auto _ : state) {
    context.blitImage(source.get(), 0, 0, 255);
    benchmark::DoNotOptimize(canvas.rgb.data());
  }
  reportPixels(state, 64 * 64);
}
BENCHMARK(BM_FrameOntoCanvas);

// A whole sheet view: a background box, then 4096 frames of 64 x 64 on a 4096 x 4096 canvas.
void BM_SheetOntoCanvas(benchmark::State& state) {
  ImageHandle source = frame(64);
  CanvasBuffer canvas(false, 4096, 4096);
  for (auto _ : state) {
    DrawingContext context;
    context.beginDrawing(&canvas);
    context.drawBox(0, 0, 4096, 4096, packRGB(200, 200, 200));
    context.setDrawMode(DrawMode::Blend);
    for (int y = 0; y < 4096; y += 64) {
      for (int x = 0; x < 4096; x += 64)
        context.blitImage(source.get(), x, y, 255);
    }
    context.endDrawing();
    benchmark::DoNotOptimize(canvas.rgb.data());
  }
  reportPixels(state, std::int64_t{4096} * 4096);
}
BENCHMARK(BM_SheetOntoCanvas)->Unit(benchmark::kMillisecond);

void BM_Scale(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  ImageHandle original = frame(2048);
  for (auto _ : state) {
    state.PauseTiming();
    ImageHandle image = cloneImage(original);
    state.ResumeTiming();
    scaleImage(image.get(), size, size);
    benchmark::DoNotOptimize(image->pixels.data());
  }
  reportPixels(state, std::int64_t{size} * size);
}
BENCHMARK(BM_Scale)->Arg(1024)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaly
