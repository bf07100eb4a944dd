// One full repaint of the timeline strip, 1280 pixels wide, over a document of 4096 frames of
// 64 x 64 pixels in 512 tags, scrolled to the middle with a few frames chosen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include "app/qt/timeline_strip.h"
#include "app/timeline_layout.h"
#include "model/document.h"
#include "raster/raster.h"

namespace tessaly::bench {
namespace {

QApplication& application() {
  static int argc = 1;
  static char name[] = "timeline_bench";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

Document fourThousandFrames() {
  constexpr std::int32_t kFrames = 4096;
  Document doc;
  doc.frameCount = kFrames;
  doc.frames.resize(kFrames);
  for (std::int32_t i = 0; i < kFrames; ++i) {
    ImageHandle image = newImage(64, 64, 32);
    for (std::size_t b = 0; b < image->pixels.size(); ++b)
      image->pixels[b] = std::uint8_t((b * 13 + std::size_t(i) * 7) % 251);
    doc.frames[std::size_t(i)].image = std::move(image);
  }
  for (std::int32_t first = 0; first < kFrames; first += 8)
    doc.tags.add({"tag " + std::to_string(first), first, first + 5, PlayDirection::Forward, 0},
                 kFrames);
  doc.currentFrame = 2048;
  doc.selection.selectRange(2040, 2050);
  return doc;
}

void BM_TimelineRepaint(benchmark::State& state) {
  application();
  const Document doc = fourThousandFrames();
  TimelineStrip strip(
      doc, [](const TimelineAction&) {}, [](const std::vector<std::string>&) {}, nullptr);
  strip.resize(1280, timeline::kStripHeight);
  strip.refresh();
  QImage screen(strip.size(), QImage::Format_RGB32);
  for (auto _ : state) {
    strip.render(&screen);
    benchmark::DoNotOptimize(screen.constBits());
  }
}

BENCHMARK(BM_TimelineRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaly::bench
