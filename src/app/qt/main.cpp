// Tessaly: image codecs, then the window, then the program bound to it, then the event loop.
#include <QApplication>
#include <QtGlobal>
#include <cstdio>

#include "app/program.h"
#include "app/qt/main_window.h"
#include "files/image_io.h"
#include "files/interrupt_cleanup.h"

namespace {

// Qt aborts the process when its platform cannot open a display, so a missing one is told
// plainly before Qt starts.
bool displayConfigured() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
  return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
         qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
#else
  return true;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  if (!displayConfigured()) {
    std::fputs("Tessaly needs a graphical display, and none is available.\n", stderr);
    return 1;
  }
  tessaly::cleanUpOnInterrupts();
  QApplication application(argc, argv);
  if (!tessaly::initImageCodecs()) {
    std::fputs("Tessaly cannot prepare its PNG and JPEG codecs.\n", stderr);
    return 1;
  }
  tessaly::MainWindow window;
  tessaly::Program program(window);
  window.start(program);
  return QApplication::exec();
}
