// Shows one of the core's canvas buffers and reports the mouse on it in drawing-area pixels.
#pragma once

#include <QFrame>
#include <functional>

#include "app/dispatch.h"
#include "raster/raster.h"

namespace tessaly {

class CanvasWidget : public QFrame {
 public:
  using MouseHandler = std::function<void(const ControlEvent&)>;

  // The buffer belongs to the program and outlives the widget's use of it.
  CanvasWidget(int id, const CanvasBuffer& buffer, MouseHandler onMouse, QWidget* parent);

  // The buffer was redrawn (and perhaps resized): take its control size and repaint.
  void bufferChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  // A double click's second press is not a press of its own.
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  int border() const;
  void report(MouseAction action, const QMouseEvent& event);

  int id_;
  const CanvasBuffer& buffer_;
  MouseHandler onMouse_;
};

}  // namespace tessaly
