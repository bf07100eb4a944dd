// Mirroring 1024 frames of 64 x 64: the pixel work alone, and the whole range command with the
// preview redrawn after each frame and the sheet view at the end.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "app/commands/mirror_commands.h"
#include "app/commands/views.h"
#include "app/document_reset.h"
#include "app/program.h"
#include "model/document.h"
#include "sheet/mirror_image.h"
#include "support/scripted_ui.h"

namespace tessaly {
namespace {

using testing::ScriptedUi;

constexpr int kFrames = 1024;
constexpr int kSide = 64;

// A 32-bit frame with a mix of opaque, half-transparent and transparent pixels.
ImageHandle patternedFrame(int seed) {
  ImageHandle image = newImage(kSide, kSide, 32);
  std::uint32_t state = static_cast<std::uint32_t>(seed) * 2654435761u + 1u;
  for (std::uint8_t& byte : image->pixels) {
    state = state * 1664525u + 1013904223u;
    byte = static_cast<std::uint8_t>(state >> 24);
  }
  return image;
}

void BM_MirrorPixels(benchmark::State& state) {
  std::vector<ImageHandle> frames;
  for (int i = 0; i < kFrames; ++i)
    frames.push_back(patternedFrame(i));
  for (auto _ : state) {
    for (ImageHandle& frame : frames)
      mirrorImage(*frame);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
  state.SetBytesProcessed(state.iterations() * kFrames * kSide * kSide * 4);
}
BENCHMARK(BM_MirrorPixels)->Unit(benchmark::kMillisecond);

// 32 frames per line make a 2048 x 2048 sheet.
void BM_MirrorSelectedFrames(benchmark::State& state) {
  ScriptedUi ui;  // no controls, every requester cancelled
  Program program(ui);
  initialiseDocument(program);
  Document& doc = program.doc;
  doc.frameCount = kFrames;
  doc.frames.resize(kFrames);
  for (int i = 0; i < kFrames; ++i)
    doc.frames[std::size_t(i)].image = patternedFrame(i);
  doc.framesPerLine = 32;
  doc.previewStart = 0;
  doc.previewEnd = kFrames - 1;
  drawSheetView(program, Layout::Redo);
  for (auto _ : state)
    mirrorSelectedFrames(program);
  state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_MirrorSelectedFrames)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace tessaly
