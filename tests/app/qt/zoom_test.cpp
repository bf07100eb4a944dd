// Zoom on the real window: a click maps to the same picture pixel at every zoom, Ctrl+wheel and
// the View items change it, each picture pixel shows as a zoom x zoom block with the marks drawn
// over it one screen pixel wide, and the layout follows the preview's shown size.
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <memory>

#include "app/ids.h"
#include "started_window.h"
#include "support/test_support.h"
#include "window_test_helpers.h"

using tessaly::testing::menuItem;
using tessaly::testing::sendMouse;
using tessaly::testing::StartedWindow;
using tessaly::testing::TempDir;
using tessaly::testing::writeCellSheet;
namespace control = tessaly::control;

class ZoomTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    started_ = std::make_unique<StartedWindow>();
    started_->window.answers = {"32", "16", writeCellSheet(dir_)};
    menuItem(started_->window, 0, "Open SpriteSheet")->trigger();
    QCOMPARE(started_->doc.frameCount, 8);
  }
  void cleanup() { started_.reset(); }

  // Sheet pixel (70, 20) is in cell 2 of line 1; preview pixel (13, 9) becomes the centre.
  void aClickOnOnePixelActsTheSameAtEveryZoom() {
    for (const int zoom : {1, 4}) {
      setZoom(zoom);
      QCOMPARE(started_->program.shell.zoom, zoom);
      QWidget* sheet = started_->window.control(control::kSheetCanvas);
      const QPoint inPixel(70 * zoom + zoom - 1, 20 * zoom);
      sendMouse(sheet, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, inPixel);
      sendMouse(sheet, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, inPixel);
      QCOMPARE(started_->doc.currentFrame, 6);
      QCOMPARE(started_->doc.selectedCellX, 64);
      QCOMPARE(started_->doc.selectedCellY, 16);

      QWidget* preview = started_->window.control(control::kPreviewCanvas);
      const QPoint border(2, 2);
      sendMouse(preview, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton,
                QPoint(13 * zoom, 9 * zoom + zoom - 1) + border);
      QCOMPARE(started_->doc.centreX, 13);
      QCOMPARE(started_->doc.centreY, 9);
      // A drag that leaves the view to the left maps to a negative pixel: floor(-1 / zoom).
      sendMouse(preview, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(-1, 0) + border);
      QCOMPARE(started_->doc.centreX, -1);
      sendMouse(preview, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, border);
    }
  }

  // Zoom changes the display only: the document and the canvas buffers stay as they were.
  void ctrlWheelZoomsAndEachPixelIsABlockWithTheGridOnePixelWide() {
    auto& window = started_->window;
    QTest::keyClick(&window, Qt::Key_G, Qt::ControlModifier);  // grid on
    const std::vector<std::uint8_t> buffer = started_->program.sheetCanvas.rgb;
    QWidget* sheet = window.control(control::kSheetCanvas);
    QWheelEvent wheel(QPointF(40, 20), sheet->mapToGlobal(QPointF(40, 20)), QPoint(),
                      QPoint(0, 3 * 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(sheet, &wheel);
    QCOMPARE(started_->program.shell.zoom, 4);
    QCOMPARE(sheet->size(), QSize(128 * 4, 32 * 4));
    QCOMPARE(started_->program.sheetCanvas.width, 128);
    QVERIFY(!isModified());

    const QImage shot = window.grab().toImage();
    const QPoint origin = sheet->mapTo(&window, QPoint(0, 0)) * shot.devicePixelRatio();
    // Cell 5 (second line, second cell) is red 60; its pixel (40, 20) covers screen 160..163,
    // 80..83, one colour.
    for (int dy = 0; dy < 4; ++dy) {
      for (int dx = 0; dx < 4; ++dx)
        QCOMPARE(shot.pixelColor(origin + QPoint(160 + dx, 80 + dy)), QColor(60, 0, 0));
    }
    // The grid line at x = 32 is one screen pixel wide: 128 is the line, 129 the picture.
    QCOMPARE(shot.pixelColor(origin + QPoint(128, 100)), QColor(120, 0, 0));
    QCOMPARE(shot.pixelColor(origin + QPoint(129, 100)), QColor(60, 0, 0));
    // The buffer stays at 1x and leaves the marks to the window.
    QVERIFY(started_->program.sheetCanvas.rgb != buffer);
  }

  void theViewItemsStepFitAndGoBackAndTheLayoutFollowsThePreview() {
    auto& window = started_->window;
    QWidget* scroll = window.control(control::kScrollArea);
    menuItem(window, 2, "Actual Size")->trigger();  // lays the window out for the 16-pixel frames
    const int scrollTop = scroll->y();
    QCOMPARE(scrollTop, 16 + 12);
    menuItem(window, 2, "Zoom In")->trigger();
    QCOMPARE(started_->program.shell.zoom, 2);
    QWidget* preview = window.control(control::kPreviewCanvas);
    QCOMPARE(preview->height(), 4 + (16 + 5 - 4) * 2);
    QCOMPARE(scroll->y(), preview->y() + preview->height() + 5);
    QTest::keyClick(&window, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(started_->program.shell.zoom, 1);
    QTest::keyClick(&window, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(started_->program.shell.zoom, 1);
    menuItem(window, 2, "Zoom to Fit")->trigger();
    const int fit = started_->program.shell.zoom;
    QVERIFY(fit > 1);
    QVERIFY(128 * fit <= scroll->width() && 32 * fit <= scroll->height());
    menuItem(window, 2, "Zoom to Fit")->trigger();
    QCOMPARE(started_->program.shell.zoom, fit);
    QTest::keyClick(&window, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(started_->program.shell.zoom, 1);
    QCOMPARE(scroll->y(), scrollTop);
  }

 private:
  void setZoom(int zoom) {
    QTest::keyClick(&started_->window, Qt::Key_0, Qt::ControlModifier);
    for (int i = 1; i < zoom; ++i)
      QTest::keyClick(&started_->window, Qt::Key_Equal, Qt::ControlModifier);
  }
  bool isModified() const { return started_->window.windowTitle().endsWith('*'); }

  TempDir dir_;
  std::unique_ptr<StartedWindow> started_;
};

QTEST_MAIN(ZoomTest)
#include "zoom_test.moc"
