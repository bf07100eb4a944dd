// The sheet view redraw (the hot path of editing) and one preview tick.
#include <benchmark/benchmark.h>

#include <string>

#include "app/commands/views.h"
#include "app/program.h"
#include "sprite_sheet_fixture.h"
#include "support/scripted_ui.h"

namespace tessaly::bench {
namespace {

using testing::ScriptedUi;

// Arguments: sheet side (a square sheet of 64 x 64 frames) and shadow size in percent.
void sheetViewRedraw(benchmark::State& state, Layout layout) {
  ScriptedUi ui;  // no controls, every requester cancelled
  Program program(ui);
  const int side = static_cast<int>(state.range(0));
  const int perLine = side / 64;
  fillSheet(program.doc, perLine * perLine, 64, perLine);
  program.doc.shadowSize = static_cast<std::int16_t>(state.range(1));
  program.resizeCanvas(41, side, side);
  for (auto _ : state) {
    drawSheetView(program, layout);
    benchmark::DoNotOptimize(program.sheetCanvas.rgb.data());
  }
}

void BM_SheetView(benchmark::State& state) {
  sheetViewRedraw(state, Layout::Keep);
}
void BM_SheetViewRelayout(benchmark::State& state) {
  sheetViewRedraw(state, Layout::Redo);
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
  ScriptedUi ui;  // no controls, every requester cancelled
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
  drawSheetView(program, Layout::Redo);  // sizes the preview canvas and builds the scaled shadow
  for (auto _ : state) {
    drawPreview(program, Animation::Step);
    benchmark::DoNotOptimize(program.previewCanvas.rgb.data());
  }
}

BENCHMARK(BM_PreviewTick)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessaly::bench
