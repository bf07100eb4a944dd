// Undo on a large document: 100 cycles of mirroring a frame and undoing it on 4096 frames of
// 64 x 64, through the menu commands. Reported: the time per cycle, the pixel bytes the history
// keeps, and how much the process grew over the cycles (resident memory, from /proc).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <fstream>
#include <string>

#include "app/dispatch.h"
#include "app/document_status.h"
#include "app/ids.h"
#include "app/program.h"
#include "sprite_sheet_fixture.h"
#include "support/scripted_ui.h"

namespace tessaly::bench {
namespace {

using testing::ScriptedUi;

// Resident memory of this process in bytes, 0 where /proc is missing.
std::size_t residentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  std::size_t resident = 0;
  statm >> pages >> resident;
  return resident * 4096;
}

void BM_MirrorAndUndoOn4096Frames(benchmark::State& state) {
  ScriptedUi ui;  // no controls, every requester cancelled
  Program program(ui);
  fillSheet(program.doc, 4096, 64, 64);
  markUnmodified(program, "");
  // One cycle first, so the sheet view's canvas has its full size before memory is measured.
  runMenuCommand(program, menu::kMirrorFrame);
  runMenuCommand(program, menu::kUndo);
  const std::size_t residentBefore = residentBytes();
  for (auto _ : state) {
    for (int cycle = 0; cycle < 100; ++cycle) {
      program.doc.currentFrame = cycle;
      runMenuCommand(program, menu::kMirrorFrame);
      runMenuCommand(program, menu::kUndo);
    }
  }
  const double residentGrowth =
      static_cast<double>(residentBytes()) - static_cast<double>(residentBefore);
  state.counters["kept_pixel_MB"] =
      static_cast<double>(program.history.keptPixelBytes(program.doc)) / (1 << 20);
  state.counters["resident_growth_MB"] = residentGrowth / (1 << 20);
  state.counters["steps"] = static_cast<double>(program.history.steps());
}
BENCHMARK(BM_MirrorAndUndoOn4096Frames)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tessaly::bench
