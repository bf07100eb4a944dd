/*
 * Turns the timeline into a widget: it paints through paintTimeline and turns presses, drags,
 * keys, the wheel, context menus and file drops into TimelineAction values for onAction_, never
 * changing the document itself. It keeps a copy of the document's tags, taken in refresh, which
 * painting, hit testing and context menus all read, so refresh has to run after the document
 * changes. The press, move and release handlers share the press point, pressed frame and drag
 * flags, and a drag shows its target through insertionPlace_.
 */
#include "app/qt/timeline_strip.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QUrl>
#include <QWheelEvent>

#include "app/qt/dropped_paths.h"
#include "app/qt/timeline_painter.h"
#include "files/path_text.h"
#include "model/document.h"

namespace tessaly {

namespace {

// How far the pointer goes from its press before the chosen frames are dragged.
constexpr int kDragDistance = 4;
// A drag this near an end of the strip scrolls it.
constexpr int kAutoScrollMargin = 16;

// True when the drag carries files only, every one an image the program reads.
bool carriesImagesOnly(const QMimeData* data) {
  // Any non-local URL or any name that is not an image makes the whole drop a plain open rather
  // than an insertion.
  if (data == nullptr || !data->hasUrls() || data->urls().isEmpty()) return false;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile() || !isImageFileName(url.toLocalFile().toStdString())) return false;
  }
  return true;
}

SelectHow selectHowOf(Qt::KeyboardModifiers modifiers) {
  // Shift is tested first, so Shift with Ctrl extends.
  if (modifiers & Qt::ShiftModifier) return SelectHow::Extend;
  if (modifiers & Qt::ControlModifier) return SelectHow::Toggle;
  return SelectHow::Only;
}

// The actions, each with the values its kind reads.
TimelineAction actionOf(TimelineAction::Kind kind) {
  // Only kind is set; the helpers below fill the one or two fields each kind reads.
  TimelineAction action;
  action.kind = kind;
  return action;
}

TimelineAction pick(std::int32_t frame, SelectHow how) {
  TimelineAction action = actionOf(TimelineAction::Kind::Pick);
  action.frame = frame;
  action.how = how;
  return action;
}

TimelineAction atPlace(TimelineAction::Kind kind, std::int32_t place) {
  TimelineAction action = actionOf(kind);
  action.place = place;
  return action;
}

TimelineAction onTag(TimelineAction::Kind kind, const std::string& name) {
  TimelineAction action = actionOf(kind);
  action.tag = name;
  return action;
}

}  // namespace

TimelineStrip::TimelineStrip(const Document& doc, ActionHandler onAction, FilesHandler onOtherDrop,
                             QWidget* parent)
    : QWidget(parent),
      doc_(doc),
      onAction_(std::move(onAction)),
      onOtherDrop_(std::move(onOtherDrop)),
      scrollBar_(new QScrollBar(Qt::Horizontal, this)) {
  // Strong focus so the strip gets the arrow keys; the scroll bar takes no focus, so clicking it
  // does not take them away.
  setFocusPolicy(Qt::StrongFocus);
  setAcceptDrops(true);
  QFont small = font();
  small.setPixelSize(10);
  setFont(small);
  // One step per cell; the wheel and auto-scroll set values directly.
  scrollBar_->setSingleStep(timeline::kCellWidth);
  scrollBar_->setFocusPolicy(Qt::NoFocus);
  // Every change of value repaints, since painting reads scroll() directly.
  connect(scrollBar_, &QScrollBar::valueChanged, this, [this] { update(); });
}

int TimelineStrip::scroll() const {
  return scrollBar_->value();
}

void TimelineStrip::refresh() {
  // tags_ changes only here, so tag indices from hitAt match what was painted.
  tags_ = doc_.tags.all();
  // The range and page step follow the current width; a new range also clamps a value beyond its
  // maximum.
  scrollBar_->setRange(0, timelineMaxScroll(doc_.frameCount, width()));
  scrollBar_->setPageStep(width());
  // The current frame is brought into view only when it names a frame of the document.
  if (doc_.namesFrame(doc_.currentFrame)) {
    scrollBar_->setValue(scrollShowing(doc_.currentFrame, doc_.frameCount, scroll(), width()));
  }
  update();
}

void TimelineStrip::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The scroll bar sits below the painted content; refresh then recomputes the range for the new
  // width.
  scrollBar_->setGeometry(0, timeline::kContentHeight, width(), timeline::kScrollBarHeight);
  refresh();
}

void TimelineStrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintTimeline(painter, {doc_, tags_, scroll(), width(), insertionPlace_});
}

TimelineHit TimelineStrip::hitAt(QPoint point) const {
  return hitTimeline(point.x(), point.y(), scroll(), doc_.frameCount, tags_);
}

bool TimelineStrip::chosen(std::int32_t frame) const {
  return isActedOn(doc_, frame);
}

void TimelineStrip::showInsertionPlace(std::int32_t place) {
  // Repaints only on a change, since drags call this on every move event.
  if (place == insertionPlace_) return;
  insertionPlace_ = place;
  update();
}

void TimelineStrip::act(const TimelineAction& action) {
  onAction_(action);
}

void TimelineStrip::mousePressEvent(QMouseEvent* event) {
  // Cleared first, so a right click or a miss ends any earlier press.
  pressed_ = false;
  if (event->button() != Qt::LeftButton) return;
  const TimelineHit hit = hitAt(event->position().toPoint());
  // Only the frame and duration parts select; a press on a tag or elsewhere does nothing here.
  if (hit.part != TimelineHit::Part::Frame && hit.part != TimelineHit::Part::Duration) return;
  const SelectHow how = selectHowOf(event->modifiers());
  // A plain press on a chosen frame keeps the selection: it may start a drag of the chosen
  // frames, or a double click on a duration that gives them all a new one.
  const bool keep = how == SelectHow::Only && chosen(hit.frame);
  // Only a press on the frame part can start a drag or a pick on release; a kept press on a
  // duration leaves both off, so the selection survives until the double click.
  pressed_ = hit.part == TimelineHit::Part::Frame;
  pressPoint_ = event->position().toPoint();
  pressFrame_ = hit.frame;
  pickOnRelease_ = keep && pressed_;
  dragging_ = false;
  // Other presses select at once, in the way the modifiers choose.
  if (!keep) act(pick(hit.frame, how));
}

void TimelineStrip::mouseMoveEvent(QMouseEvent* event) {
  if (!pressed_ || !(event->buttons() & Qt::LeftButton)) return;
  const QPoint point = event->position().toPoint();
  if (!dragging_) {
    // A movement under 4 pixels, counted as |dx| + |dy|, is still a click.
    if ((point - pressPoint_).manhattanLength() < kDragDistance) return;
    // A pressed frame that is not chosen by now cannot start a drag, and the press ends.
    if (!chosen(pressFrame_)) {
      pressed_ = false;
      return;
    }
    dragging_ = true;
    // A drag replaces the narrowing pick the release would have made.
    pickOnRelease_ = false;
  }
  // Near either edge, auto-scroll moves a quarter cell per move event; setValue keeps the value
  // within the range.
  if (point.x() < kAutoScrollMargin) scrollBar_->setValue(scroll() - timeline::kCellWidth / 4);
  if (point.x() >= width() - kAutoScrollMargin)
    scrollBar_->setValue(scroll() + timeline::kCellWidth / 4);
  showInsertionPlace(hitAt(point).place);
}

void TimelineStrip::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed_) return;
  pressed_ = false;
  if (dragging_) {
    dragging_ = false;
    showInsertionPlace(-1);
    // The place is taken again at the release point, not from the marker.
    act(atPlace(TimelineAction::Kind::Move, hitAt(event->position().toPoint()).place));
  } else if (pickOnRelease_) {
    // A plain click on a chosen frame, without a drag, narrows the selection to that frame.
    act(pick(pressFrame_, SelectHow::Only));
  }
}

void TimelineStrip::mouseDoubleClickEvent(QMouseEvent* event) {
  const TimelineHit hit = hitAt(event->position().toPoint());
  // Qt delivers a press before this event, and that press has already made or kept the selection;
  // here only the frame of the duration is sent.
  if (event->button() == Qt::LeftButton && hit.part == TimelineHit::Part::Duration) {
    pressed_ = false;
    TimelineAction edit = actionOf(TimelineAction::Kind::EditDuration);
    edit.frame = hit.frame;
    act(edit);
    return;
  }
  // Any other double click counts as one more press.
  mousePressEvent(event);
}

void TimelineStrip::keyPressEvent(QKeyEvent* event) {
  const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
  // The keypad flag is masked out so keypad arrows act like the main ones.
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  // Only Left and Right with no modifier, Shift, Alt or both go on; anything else, such as
  // Ctrl+Left, goes to QWidget. Alt with Shift passes this test but matches neither branch below,
  // so it does nothing.
  if (step == 0 || (modifiers & ~(Qt::ShiftModifier | Qt::AltModifier))) {
    QWidget::keyPressEvent(event);
    return;
  }
  // Alt+arrow sends a Shift action with step -1 or 1.
  if (modifiers == Qt::AltModifier) {
    TimelineAction shift = actionOf(TimelineAction::Kind::Shift);
    shift.step = step;
    act(shift);
  } else if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) {
    // No going round: the first and last frames stop the keys.
    const std::int32_t frame = doc_.currentFrame + step;
    // E.g. from frame 0, Left gives -1, which names no frame, so nothing is sent; with Shift the
    // pick extends instead of replacing.
    if (doc_.namesFrame(frame)) act(pick(frame, selectHowOf(modifiers)));
  }
}

void TimelineStrip::wheelEvent(QWheelEvent* event) {
  const QPoint turn = event->angleDelta();
  // A horizontal turn wins over a vertical one; one notch of 120 moves one cell, and a positive
  // delta lowers the offset.
  const int delta = turn.x() != 0 ? turn.x() : turn.y();
  scrollBar_->setValue(scroll() - delta * timeline::kCellWidth / 120);
  event->accept();
}

std::unique_ptr<QMenu> TimelineStrip::contextMenuAt(QPoint point) {
  using Kind = TimelineAction::Kind;
  const TimelineHit hit = hitAt(point);
  // No menu opens over empty space.
  if (hit.part == TimelineHit::Part::None) return nullptr;
  auto menu = std::make_unique<QMenu>(this);
  const auto addItem = [this](QMenu& to, const QString& text, const TimelineAction& action) {
    QAction* item = to.addAction(text);
    // Each item holds its own copy of the action, tag name included, so it does not read tags_
    // when chosen.
    connect(item, &QAction::triggered, this, [this, action] { act(action); });
    return item;
  };
  // Frames, durations and any other non-tag part get only the new-tag item.
  if (hit.part != TimelineHit::Part::Tag) {
    addItem(*menu, "New Tag from Selection...", actionOf(Kind::NewTag));
    return menu;
  }
  const AnimationTag& tag = tags_[std::size_t(hit.tag)];
  addItem(*menu, "Rename Tag...", onTag(Kind::RenameTag, tag.name));
  QMenu* directions = menu->addMenu("Direction");
  // The group makes the three directions exclusive, with the tag's current one checked.
  auto* group = new QActionGroup(directions);
  const std::pair<PlayDirection, const char*> choices[] = {{PlayDirection::Forward, "Forward"},
                                                           {PlayDirection::Reverse, "Reverse"},
                                                           {PlayDirection::PingPong, "Ping-pong"}};
  for (const auto& [direction, text] : choices) {
    TimelineAction turn = onTag(Kind::TagDirection, tag.name);
    turn.direction = direction;
    QAction* item = addItem(*directions, text, turn);
    item->setCheckable(true);
    item->setChecked(direction == tag.direction);
    group->addAction(item);
  }
  addItem(*menu, "Repeat...", onTag(Kind::TagRepeat, tag.name));
  addItem(*menu, "Delete Tag", onTag(Kind::DeleteTag, tag.name));
  return menu;
}

void TimelineStrip::contextMenuEvent(QContextMenuEvent* event) {
  // exec is modal; the menu and its items are deleted when menu leaves scope.
  if (const std::unique_ptr<QMenu> menu = contextMenuAt(event->pos()))
    menu->exec(event->globalPos());
}

void TimelineStrip::dragEnterEvent(QDragEnterEvent* event) {
  // Accepted whenever the data yields at least one path, images or not.
  if (!droppedPaths(event->mimeData()).empty()) event->acceptProposedAction();
}

void TimelineStrip::dragMoveEvent(QDragMoveEvent* event) {
  // The marker shows only for drops that would insert; other files are still accepted and open on
  // drop.
  showInsertionPlace(carriesImagesOnly(event->mimeData()) ? hitAt(event->position().toPoint()).place
                                                          : -1);
  event->acceptProposedAction();
}

void TimelineStrip::dragLeaveEvent(QDragLeaveEvent*) {
  showInsertionPlace(-1);
}

void TimelineStrip::dropEvent(QDropEvent* event) {
  // Cleared before the early return, so a refused drop leaves no marker behind.
  showInsertionPlace(-1);
  const std::vector<std::string> paths = droppedPaths(event->mimeData());
  if (paths.empty()) return;
  event->acceptProposedAction();
  // Images go in as frames where they fall; anything else opens as on the rest of the window.
  if (carriesImagesOnly(event->mimeData())) {
    TimelineAction insert =
        atPlace(TimelineAction::Kind::InsertFiles, hitAt(event->position().toPoint()).place);
    insert.paths = paths;
    act(insert);
  } else {
    onOtherDrop_(paths);
  }
}

}  // namespace tessaly
