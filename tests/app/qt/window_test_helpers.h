// Helpers of the window tests: menu items by their text, a sheet whose cells name themselves, mouse
// events, and running the application's own event loop until the window ends it.
#pragma once

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <functional>
#include <string>

#include "files/image_io.h"
#include "support/test_support.h"

namespace tessaly::testing {

// The item of menu (0 File, 1 Edit, ...) whose text starts with name; null when there is none.
inline QAction* menuItem(QMainWindow& window, int menu, const QString& name) {
  for (QAction* item : window.menuBar()->actions()[menu]->menu()->actions()) {
    if (item->text().startsWith(name)) return item;
  }
  return nullptr;
}

// A 128 x 32 opaque sheet, "walk.png" in dir, whose pixels name their 32 x 16 cell by
// red = 10 * cell + 10.
inline std::string writeCellSheet(const TempDir& dir) {
  ImageHandle sheet = makeImage(128, 32, 32, 0);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 128; ++x) {
      const std::uint32_t cell = std::uint32_t((y / 16) * 4 + x / 32);
      setPixelAt(*sheet, x, y, packRGBA(10 * cell + 10, 0, 0, 255));
    }
  }
  const std::string path = dir.file("walk.png");
  savePng(sheet.get(), path);
  return path;
}

// A mouse event at position (widget pixels) with the buttons held.
inline void sendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button,
                      Qt::MouseButtons held, QPoint position) {
  QMouseEvent event(type, position, widget->mapToGlobal(position), button, held, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

// Runs the application's event loop until the window ends it; 99 when it has not after 5 s.
inline int runApplicationLoop(const std::function<void()>& userAction) {
  QTimer::singleShot(0, userAction);
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
  watchdog.start(5000);
  return QCoreApplication::exec();
}

}  // namespace tessaly::testing
