// PENDING: placeholder window while the Qt shell is written.
#include "shell/qt/main_window.h"
namespace tessaly {
MainWindow::MainWindow() { setWindowTitle("Tessaly 0.8.1"); }
}  // namespace tessaly
