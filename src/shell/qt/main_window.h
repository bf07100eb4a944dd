// PENDING: placeholder window while the Qt shell is written.
#pragma once
#include <QMainWindow>
namespace tessaly {
class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  MainWindow();
};
}  // namespace tessaly
