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
  // Gets the keys pressed while the canvas has the focus; true when it used the key.
  using KeyHandler = std::function<bool(int key)>;

  // The buffer belongs to the program and outlives the widget's use of it. A click gives the
  // canvas the keyboard focus.
  CanvasWidget(int id, const CanvasBuffer& buffer, MouseHandler onMouse, KeyHandler onKey,
               QWidget* parent);

  // The buffer was redrawn (and perhaps resized): take its control size and repaint.
  void bufferChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  // A double click's second press is not a press of its own.
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int border() const;
  void report(MouseAction action, const QMouseEvent& event);

  int id_;
  const CanvasBuffer& buffer_;
  MouseHandler onMouse_;
  KeyHandler onKey_;
};

}  // namespace tessaly
