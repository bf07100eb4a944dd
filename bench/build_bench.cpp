// tessaly-cli build of a document of 1024 frame files of varied sizes with transparent margins,
// packed with MaxRects and trimmed: the first build, which decodes, packs and writes everything;
// a second build with nothing changed, which its record answers; and a build after one frame file
// changed (same size, other pixels).
#include <benchmark/benchmark.h>

#include <algorithm>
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

constexpr int kFrames = 1024;

// A folder of 1024 frames, and a document of them whose atlas settings pack them trimmed into
// out/atlas.png and out/atlas.json.
class SeriesDocument {
 public:
  SeriesDocument() : folder_(fs::temp_directory_path() / "tessaly-build-bench") {
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "frames");
    fs::create_directories(folder_ / "out");
    for (int i = 0; i < kFrames; ++i)
      writeFrame(i, std::uint8_t(i));
    cli::NewDocument opened;
    opened.doc.sourceDirectory = (folder_ / "frames").string() + "/";
    loadImageSeries(opened.doc, opened.doc.sourceDirectory);
    opened.doc.atlas = {true, AtlasFormat::JsonHash, (folder_ / "out/atlas.json").string(),
                        (folder_ / "out/atlas.png").string(), AtlasSettingsLayout::MaxRects};
    opened.doc.atlas.trim = true;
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

  // Frame i written again in another shade: the same size, other pixels.
  void writeFrame(int i, std::uint8_t shade) const {
    char name[32];
    std::snprintf(name, sizeof name, "frames/f%04d.png", i);
    savePng(variedFrame(i, shade).get(), (folder_ / name).string());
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

void BM_OneFrameChangedBuild(benchmark::State& state) {
  const SeriesDocument series;
  series.build();
  std::uint8_t shade = 0;
  for (auto _ : state) {
    state.PauseTiming();
    series.writeFrame(kFrames / 2, ++shade);
    state.ResumeTiming();
    if (const std::string said = series.build(); said.find("1024 frames") == std::string::npos) {
      state.SkipWithError(said.c_str());
      break;
    }
  }
}

BENCHMARK(BM_FirstBuild)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_UnchangedBuild)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OneFrameChangedBuild)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
}  // namespace tessaly::bench
