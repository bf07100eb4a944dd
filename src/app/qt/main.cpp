// Tessaly: the answers that need no window, image codecs, then the window, then the program bound
// to it, then the files named on the command line, then the event loop.
#include <QApplication>
#include <QTimer>
#include <QtGlobal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/qt/main_window.h"
#include "app/window_arguments.h"
#include "files/image_io.h"
#include "files/interrupt_cleanup.h"
#include "files/program_paths.h"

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

std::vector<std::string> argumentsAfterName(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

}  // namespace

int main(int argc, char** argv) {
  // --help and --version work without a display, so they are answered before Qt starts.
  const tessaly::WindowArguments early =
      tessaly::readWindowArguments(argumentsAfterName(argc, argv));
  if (early.help || early.version) {
    std::fputs(early.help ? tessaly::kWindowUsage : tessaly::kVersionLine, stdout);
    return 0;
  }
  if (!displayConfigured()) {
    std::fputs("Tessaly needs a graphical display, and none is available.\n", stderr);
    return 1;
  }
  tessaly::cleanUpOnInterrupts();
  QApplication application(argc, argv);
  // Qt has taken its own options out of argv by now.
  const tessaly::WindowArguments arguments =
      tessaly::readWindowArguments(argumentsAfterName(argc, argv));
  if (!arguments.unknownOption.empty()) {
    std::fprintf(stderr, "tessaly: unknown option %s\nTry 'tessaly --help'.\n",
                 arguments.unknownOption.c_str());
    return 2;
  }
  tessaly::useProgramFolder(QCoreApplication::applicationDirPath().toStdString());
  if (!tessaly::initImageCodecs()) {
    std::fputs("Tessaly cannot prepare its PNG and JPEG codecs.\n", stderr);
    return 1;
  }
  tessaly::MainWindow window;
  tessaly::Program program(window);
  window.start(program);
  // Opened once the event loop runs, after the window's first layout, as a drop would be.
  if (!arguments.paths.empty()) {
    QTimer::singleShot(0, &window, [&window, &arguments] { window.openFiles(arguments.paths); });
  }
  return QApplication::exec();
}
