// Scrolling a zoomed sheet view: repainting a 1280 x 800 viewport of a 4096 x 4096 sheet at 8x
// (each picture pixel an 8 x 8 block, the grid and the selected cell drawn over it).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include "app/qt/canvas_marks.h"
#include "app/qt/canvas_widget.h"
#include "model/document.h"
#include "raster/raster.h"

namespace tessaly::bench {
namespace {

QApplication& application() {
  static int argc = 1;
  static char name[] = "zoomed_view_bench";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

void BM_ZoomedViewport(benchmark::State& state) {
  application();
  const int zoom = static_cast<int>(state.range(0));
  CanvasBuffer buffer(false, 4096, 4096);
  for (std::size_t i = 0; i < buffer.rgb.size(); ++i)
    buffer.rgb[i] = static_cast<std::uint8_t>(i * 7 % 251);
  Document doc;
  doc.sheetWidth = 4096;
  doc.sheetHeight = 4096;
  doc.frameW = 64;
  doc.frameH = 64;
  doc.showGrid = 1;
  doc.gridColour = packRGB(120, 0, 0);
  CanvasWidget view(
      41, buffer, [](const ControlEvent&) {}, [](int) { return false; }, nullptr);
  view.setMarksPainter([&doc](QPainter& painter, int k) { paintSheetMarks(painter, doc, k); });
  view.setZoom(zoom);
  QImage screen(1280, 800, QImage::Format_RGB32);
  int scroll = 0;
  for (auto _ : state) {
    // Each repaint shows another part of the sheet, as scrolling does.
    const QPoint at(scroll % (4096 * zoom - 1280), scroll % (4096 * zoom - 800));
    view.render(&screen, QPoint(), QRegion(QRect(at, screen.size())));
    scroll += 997;
    benchmark::DoNotOptimize(screen.constBits());
  }
}

BENCHMARK(BM_ZoomedViewport)->Arg(1)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaly::bench
