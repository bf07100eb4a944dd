// tessaly-cli build of a document of 1024 small frame files: the first build, which decodes,
// packs and writes everything, and a second build with nothing changed, which its record answers.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "cli/saved_document.h"
#include "files/image_io.h"
#include "model/document_file.h"
#include "sheet/image_series.h"
#include "sprite_sheet_fixture.h"

namespace tessaly::bench {
namespace {

namespace fs = std::filesystem;

// A folder of 1024 frames of 16 x 16, and a document of them whose atlas
// settings write out/atlas.png and out/atlas.json.
class SeriesDocument {
 public:
  SeriesDocument() : folder_(fs::temp_directory_path() / "tessaly-build-bench") {
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "frames");
    fs::create_directories(folder_ / "out");
    for (int i = 0; i < 1024; ++i) {
      const ImageHandle frame = makeSpriteFrame(16, std::uint8_t(i));
      char name[32];
      std::snprintf(name, sizeof name, "frames/f%04d.png", i);
      savePng(frame.get(), (folder_ / name).string());
    }
    cli::NewDocument opened;
    opened.doc.sourceDirectory = (folder_ / "frames").string() + "/";
    loadImageSeries(opened.doc, opened.doc.sourceDirectory);
    opened.doc.atlas = {true, AtlasFormat::JsonHash, (folder_ / "out/atlas.json").string(),
                        (folder_ / "out/atlas.png").string(), AtlasSettingsLayout::MaxRects};
    writeDocumentFile(opened.doc, document());
  }
  ~SeriesDocument() { fs::remove_all(folder_); }
  SeriesDocument(const SeriesDocument&) = delete;
  SeriesDocument& operator=(const SeriesDocument&) = delete;

  std::string document() const { return (folder_ / "atlas.anf").string(); }
  void removeOutputs() const {
    fs::remove_all(folder_ / "out");
    fs::create_directories(folder_ / "out");
  }
  // Builds; what it said on standard error (as to a terminal: its summary line).
  std::string build() const {
    std::ostringstream out;
    std::ostringstream err;
    cli::runCli({"build", document()}, out, err, true);
    return err.str();
  }

 private:
  fs::path folder_;
};

void BM_FirstBuild(benchmark::State& state) {
  const SeriesDocument series;
  for (auto _ : state) {
    state.PauseTiming();
    series.removeOutputs();
    state.ResumeTiming();
    if (const std::string said = series.build(); said.find("1024 frames") == std::string::npos) {
      state.SkipWithError(said.c_str());
      break;
    }
  }
}

void BM_UnchangedBuild(benchmark::State& state) {
  const SeriesDocument series;
  series.build();
  for (auto _ : state) {
    if (const std::string said = series.build(); said.find("up to date") == std::string::npos) {
      state.SkipWithError(said.c_str());
      break;
    }
  }
}

BENCHMARK(BM_FirstBuild)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_UnchangedBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tessaly::bench
