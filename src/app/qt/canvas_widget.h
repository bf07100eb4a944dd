// Shows one of the core's canvas buffers, magnified by a whole zoom factor, and reports the mouse
// on it in drawing-area pixels of the buffer.
#pragma once

#include <QFrame>
#include <functional>

#include "app/dispatch.h"
#include "raster/raster.h"

class QPainter;

namespace tessaly {

class CanvasWidget : public QFrame {
 public:
  using MouseHandler = std::function<void(const ControlEvent&)>;
  // Gets the keys pressed while the canvas has the focus; true when it used the key.
  using KeyHandler = std::function<bool(int key)>;
  // Ctrl+wheel: steps (positive to zoom in) and the position in widget pixels.
  using ZoomHandler = std::function<void(int steps, QPoint position)>;
  // Paints the marks over a magnified picture, the painter's origin at the drawing area.
  using MarksPainter = std::function<void(QPainter& painter, int zoom)>;

  // The buffer belongs to the program and outlives the widget's use of it. A click gives the
  // canvas the keyboard focus.
  CanvasWidget(int id, const CanvasBuffer& buffer, MouseHandler onMouse, KeyHandler onKey,
               QWidget* parent);

  void setZoomHandler(ZoomHandler onZoom) { onZoom_ = std::move(onZoom); }
  void setMarksPainter(MarksPainter paintMarks) { paintMarks_ = std::move(paintMarks); }
  // Shows the picture zoom times larger; the border stays as it is.
  void setZoom(int zoom);
  int zoom() const { return zoom_; }

  // The buffer was redrawn (and perhaps resized): take its shown size and repaint.
  void bufferChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  // A double click's second press is not a press of its own.
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  int border() const;
  QSize shownSize() const;
  void report(MouseAction action, const QMouseEvent& event);

  int id_;
  const CanvasBuffer& buffer_;
  MouseHandler onMouse_;
  KeyHandler onKey_;
  ZoomHandler onZoom_;
  MarksPainter paintMarks_;
  int zoom_ = 1;
  int wheelAngle_ = 0;  // eighths of a degree of wheel turn not yet a whole zoom step
};

}  // namespace tessaly
