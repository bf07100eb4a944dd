#include "app/qt/canvas_widget.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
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

QSize CanvasWidget::shownSize() const {
  const int inside = 2 * border();
  return {inside + (buffer_.controlWidth - inside) * zoom_,
          inside + (buffer_.controlHeight - inside) * zoom_};
}

void CanvasWidget::setZoom(int zoom) {
  if (zoom == zoom_) return;
  zoom_ = zoom;
  bufferChanged();
}

void CanvasWidget::bufferChanged() {
  if (size() != shownSize()) resize(shownSize());
  update();
}

void CanvasWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect area(border(), border(), width() - 2 * border(), height() - 2 * border());
  const QRect exposed = event->rect() & area;
  painter.fillRect(exposed, Qt::white);
  const bool complete = buffer_.width > 0 && buffer_.height > 0 &&
                        buffer_.rgb.size() >= static_cast<std::size_t>(buffer_.width) *
                                                  static_cast<std::size_t>(buffer_.height) * 3;
  if (complete && !exposed.isEmpty()) {
    // Shown in place: the buffer's rows are tightly packed RGB bytes.
    const QImage picture(buffer_.rgb.data(), buffer_.width, buffer_.height, buffer_.width * 3,
                         QImage::Format_RGB888);
    painter.setClipRect(exposed);
    if (zoom_ == 1) {
      painter.drawImage(area.topLeft(), picture);
    } else {
      // Only the buffer pixels under the exposed part are magnified, each into a zoom x zoom
      // block (no smoothing), so scrolling a large zoomed view stays cheap.
      const QRect inArea = exposed.translated(-area.topLeft());
      const int left = inArea.left() / zoom_;
      const int top = inArea.top() / zoom_;
      const int right = std::min(inArea.right() / zoom_, buffer_.width - 1);
      const int bottom = std::min(inArea.bottom() / zoom_, buffer_.height - 1);
      if (left <= right && top <= bottom) {
        const QRect source(left, top, right - left + 1, bottom - top + 1);
        const QRect target(area.left() + left * zoom_, area.top() + top * zoom_,
                           source.width() * zoom_, source.height() * zoom_);
        painter.drawImage(target, picture, source);
      }
      if (paintMarks_) {
        painter.save();
        painter.translate(area.topLeft());
        paintMarks_(painter, zoom_);
        painter.restore();
      }
    }
    painter.setClipping(false);
  }
  if (buffer_.sunkenBorder) drawFrame(&painter);
}

void CanvasWidget::wheelEvent(QWheelEvent* event) {
  if ((event->modifiers() & Qt::ControlModifier) == 0 || !onZoom_) {
    QFrame::wheelEvent(event);
    return;
  }
  // A fine-grained wheel or a touchpad sends fractions of a notch: they add up to whole steps.
  wheelAngle_ += event->angleDelta().y();
  const int steps = wheelAngle_ / 120;
  wheelAngle_ -= steps * 120;
  if (steps != 0) onZoom_(steps, event->position().toPoint());
  event->accept();
}

void CanvasWidget::keyPressEvent(QKeyEvent* event) {
  // The arrows, Home and End of the keypad count as the same keys.
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (plain && onKey_ && onKey_(event->key())) return;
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
  // A screen position p inside the drawing area is picture pixel floor(p / zoom), also left of or
  // above it.
  control.mx = static_cast<int>(
      std::floor((std::floor(event.position().x()) - border()) / static_cast<double>(zoom_)));
  control.my = static_cast<int>(
      std::floor((std::floor(event.position().y()) - border()) / static_cast<double>(zoom_)));
  control.leftHeld = (event.buttons() & Qt::LeftButton) != 0;
  control.rightHeld = (event.buttons() & Qt::RightButton) != 0;
  onMouse_(control);
}

}  // namespace tessaly
