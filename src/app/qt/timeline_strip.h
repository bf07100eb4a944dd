// The timeline strip under the window's content: a view of the document's frames (thumbnails,
// numbers, durations), its tags as bars above them, the chosen, current and playing frames. It
// turns clicks, drags, keys, drops and its context menu into timeline actions of the program.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/timeline_action.h"
#include "app/timeline_layout.h"

class QMenu;
class QScrollBar;

namespace tessaly {

struct Document;

class TimelineStrip : public QWidget {
 public:
  using ActionHandler = std::function<void(const TimelineAction&)>;
  using FilesHandler = std::function<void(const std::vector<std::string>&)>;

  // The document belongs to the program and outlives the strip. A drop of anything but image
  // files goes to onOtherDrop, which opens it as a drop elsewhere on the window does.
  TimelineStrip(const Document& doc, ActionHandler onAction, FilesHandler onOtherDrop,
                QWidget* parent);

  // The document may have changed: takes its tags, scrolls the current frame into view and
  // repaints.
  void refresh();
  // The offset of the frames scrolled off the left edge, in pixels.
  int scroll() const;
  // The context menu for point (strip pixels): on a tag bar its tag's items, on a frame the item
  // making a tag of the chosen frames; null elsewhere.
  std::unique_ptr<QMenu> contextMenuAt(QPoint point);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  TimelineHit hitAt(QPoint point) const;
  // True when the commands act on frame: one of several chosen, or the current frame.
  bool chosen(std::int32_t frame) const;
  void showInsertionPlace(std::int32_t place);
  void act(const TimelineAction& action);

  const Document& doc_;
  ActionHandler onAction_;
  FilesHandler onOtherDrop_;
  QScrollBar* scrollBar_ = nullptr;
  std::vector<AnimationTag> tags_;
  std::int32_t insertionPlace_ = -1;
  // The left button's press on a frame: where, which frame, whether a click without a drag
  // picks it alone on release (it was chosen already, so the press kept the selection for a
  // drag), and whether a drag of the chosen frames is under way.
  bool pressed_ = false;
  QPoint pressPoint_;
  std::int32_t pressFrame_ = -1;
  bool pickOnRelease_ = false;
  bool dragging_ = false;
};

}  // namespace tessaly
