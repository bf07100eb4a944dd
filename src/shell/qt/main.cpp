// PENDING: placeholder start-up while the Qt shell is written.
#include <QApplication>
#include "shell/qt/main_window.h"
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  tessaly::MainWindow window;
  window.show();
  return app.exec();
}
