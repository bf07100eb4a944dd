#include "app/qt/canvas_widget.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <utility>

namespace tessaly {

namespace {

// The sunken border of a canvas takes this many pixels on each side.
constexpr int kBorderWidth = 2;

}  // namespace

CanvasWidget::CanvasWidget(int id, const CanvasBuffer& buffer, MouseHandler onMouse,
                           KeyHandler onKey, QWidget* parent)
    : QFrame(parent),
      id_(id),
      buffer_(buffer),
      onMouse_(std::move(onMouse)),
      onKey_(std::move(onKey)) {
  setFocusPolicy(Qt::ClickFocus);
  if (buffer_.sunkenBorder) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(kBorderWidth);
  }
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(buffer_.controlWidth, buffer_.controlHeight);
}

int CanvasWidget::border() const {
  return buffer_.sunkenBorder ? kBorderWidth : 0;
}

void CanvasWidget::bufferChanged() {
  if (size() != QSize(buffer_.controlWidth, buffer_.controlHeight)) {
    resize(buffer_.controlWidth, buffer_.controlHeight);
  }
  update();
}

void CanvasWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect area(border(), border(), width() - 2 * border(), height() - 2 * border());
  painter.fillRect(area, Qt::white);
  const bool complete = buffer_.width > 0 && buffer_.height > 0 &&
                        buffer_.rgb.size() >= static_cast<std::size_t>(buffer_.width) *
                                                  static_cast<std::size_t>(buffer_.height) * 3;
  if (complete) {
    // Shown in place: the buffer's rows are tightly packed RGB bytes.
    const QImage picture(buffer_.rgb.data(), buffer_.width, buffer_.height, buffer_.width * 3,
                         QImage::Format_RGB888);
    painter.setClipRect(area);
    painter.drawImage(area.topLeft(), picture);
    painter.setClipping(false);
  }
  if (buffer_.sunkenBorder) drawFrame(&painter);
}

void CanvasWidget::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() == Qt::NoModifier && onKey_ && onKey_(event->key())) return;
  QFrame::keyPressEvent(event);
}

void CanvasWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    report(MouseAction::LeftPress, *event);
  } else if (event->button() == Qt::RightButton) {
    report(MouseAction::RightPress, *event);
  }
}

// Without mouse tracking, moves arrive only while a button is held; the widget that took the
// press keeps receiving them outside its area, so the position can be negative.
void CanvasWidget::mouseMoveEvent(QMouseEvent* event) {
  report(MouseAction::Move, *event);
}

void CanvasWidget::mouseDoubleClickEvent(QMouseEvent*) {}

void CanvasWidget::report(MouseAction action, const QMouseEvent& event) {
  ControlEvent control;
  control.id = id_;
  control.mouse = action;
  control.mx = static_cast<int>(std::floor(event.position().x())) - border();
  control.my = static_cast<int>(std::floor(event.position().y())) - border();
  control.leftHeld = (event.buttons() & Qt::LeftButton) != 0;
  control.rightHeld = (event.buttons() & Qt::RightButton) != 0;
  onMouse_(control);
}

}  // namespace tessaly
