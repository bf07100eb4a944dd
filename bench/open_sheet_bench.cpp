// Opening a 4096 x 4096 sprite sheet through the command, as the window does: reading the PNG,
// cutting it into 64 x 64 or 32 x 32 frames, fitting the layout and drawing both views.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "app/dispatch.h"
#include "app/ids.h"
#include "app/program.h"
#include "files/image_io.h"
#include "sprite_sheet_fixture.h"
#include "support/scripted_ui.h"

namespace tessaly::bench {
namespace {

using testing::ScriptedUi;

// A 4096 x 4096 sheet of sprites, written once per run.
const std::string& sheetFile() {
  static const std::string path = [] {
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("tessaly-open-bench-" + std::to_string(::getpid()) + ".png"))
                                 .string();
    Document doc;
    fillSheet(doc, 64 * 64, 64, 64);
    doc.shadowOn = 0;
    doc.showGrid = 0;
    ImageHandle sheet = newZeroedImage(4096, 4096, 32);
    DrawingContext context;
    context.beginDrawing(sheet.get());
    for (int i = 0; i < doc.frameCount; ++i)
      context.blitImage(doc.frameImage(i), doc.frames[std::size_t(i)].x,
                        doc.frames[std::size_t(i)].y, 255);
    context.endDrawing();
    savePng(sheet.get(), file);
    std::atexit([] { std::filesystem::remove(sheetFile()); });
    return file;
  }();
  return path;
}

// Argument: the frame side.
void BM_OpenSpriteSheet(benchmark::State& state) {
  const std::string side = std::to_string(state.range(0));
  const std::string& sheet = sheetFile();  // written before the timing starts
  for (auto _ : state) {
    ScriptedUi ui;
    ui.addWindowControls();
    Program program(ui);
    ui.textAnswers = {side, side};
    ui.openAnswers = {sheet};
    runMenuCommand(program, menu::kOpenSpriteSheet);
    benchmark::DoNotOptimize(program.sheetCanvas.rgb.data());
    if (program.doc.frameCount == 0) state.SkipWithError("the sheet did not open");
  }
}

BENCHMARK(BM_OpenSpriteSheet)->Arg(64)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaly::bench
