// The sheet view redraw (the hot path of editing) and one preview tick.
#include <benchmark/benchmark.h>

#include <string>

#include "render/preview.h"
#include "render/sheet_view.h"
#include "shell/program.h"
#include "silent_ui.h"
#include "sprite_sheet_fixture.h"

namespace tessaly::bench {
namespace {

// Arguments: sheet side (a square sheet of 64 x 64 frames) and shadow size in percent.
void sheetViewRedraw(benchmark::State& state, bool relayout) {
  SilentUi ui;
  Program program(ui);
  const int side = static_cast<int>(state.range(0));
  const int perLine = side / 64;
  fillSheet(program.doc, perLine * perLine, 64, perLine);
  program.doc.shadowSize = static_cast<std::int16_t>(state.range(1));
  program.resizeCanvas(41, side, side);
  for (auto _ : state) {
    drawSheetView(program, relayout);
    benchmark::DoNotOptimize(program.sheetCanvas.rgb.data());
  }
}

void BM_SheetView(benchmark::State& state) {
  sheetViewRedraw(state, false);
}
void BM_SheetViewRelayout(benchmark::State& state) {
  sheetViewRedraw(state, true);
}

BENCHMARK(BM_SheetView)
    ->Args({1024, 100})
    ->Args({4096, 100})
    ->Args({4096, 150})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetViewRelayout)
    ->Args({1024, 100})
    ->Args({4096, 100})
    ->Unit(benchmark::kMillisecond);

void BM_PreviewTick(benchmark::State& state) {
  SilentUi ui;
  Program program(ui);
  fillSheet(program.doc, 16, 64, 4);
  program.doc.previewStart = 0;
  program.doc.previewEnd = 15;
  program.doc.previewDelay = 0;
  program.doc.crossImage = makeSpriteFrame(11, 255);
  program.doc.centreX = 32;
  program.doc.centreY = 32;
  program.doc.bboxX0 = 8;
  program.doc.bboxY0 = 8;
  program.doc.bboxX1 = 48;
  program.doc.bboxY1 = 48;
  drawSheetView(program, true);  // sizes the preview canvas and builds the scaled shadow
  for (auto _ : state) {
    drawPreview(program, true);
    benchmark::DoNotOptimize(program.previewCanvas.rgb.data());
  }
}

BENCHMARK(BM_PreviewTick)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessaly::bench
