/*
 * Implements the Qt window that stands between the user and the core Program. Every menu action,
 * control signal, canvas key, wheel zoom, drop, resize and animation tick is wrapped in a closure
 * and handed to dispatch. Dispatch runs these one at a time under the dispatching_ flag, then runs
 * any relayout noted meanwhile, then calls afterEvent to bring the timer, strip and Play toggle in
 * line. Through the Ui methods the core reads and sets controls, menu items, status text, geometry
 * and zoom by integer id, using the controls_ and menuItems_ maps that build fills. Nothing is
 * dispatched until start binds program_, and requesters stop the animation timer before their
 * modal dialog.
 */
#include "app/qt/main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <functional>
#include <string>
#include <vector>

#include "app/canvas_mouse.h"
#include "app/commands/timeline_shown.h"
#include "app/commands/views.h"
#include "app/dispatch.h"
#include "app/document_reset.h"
#include "app/document_status.h"
#include "app/ids.h"
#include "app/program.h"
#include "app/qt/atlas_dialog.h"
#include "app/qt/canvas_marks.h"
#include "app/qt/canvas_widget.h"
#include "app/qt/control_values.h"
#include "app/qt/dropped_paths.h"
#include "app/qt/menu_bar.h"
#include "app/qt/qt_requesters.h"
#include "app/qt/status_fields.h"
#include "app/qt/text_requester.h"
#include "app/qt/timeline_strip.h"
#include "app/qt/window_shortcuts.h"
#include "app/remembered_places.h"
#include "app/timeline_action.h"
#include "app/timeline_layout.h"
#include "app/window_layout.h"
#include "app/zoom.h"

namespace tessaly {

namespace {

// How long a layout note stays across the status bar.
constexpr int kNoteShownMs = 20000;
// The smallest window, the timeline strip aside.
constexpr int kMinimumWidth = 500;
constexpr int kMinimumHeight = 400;

}  // namespace

MainWindow::MainWindow() {
  setWindowTitle("Tessaly 0.8.1");
  // An interval of 1 ms on a precise timer makes it fire as often as the event loop allows; each
  // timeout dispatches one idleStep of the program.
  animationTimer_.setInterval(1);
  animationTimer_.setTimerType(Qt::PreciseTimer);
  connect(&animationTimer_, &QTimer::timeout, this, [this] { tick(); });
}

// Defaulted here, where ShortcutPrecedence is a complete type, so the unique_ptr member can
// destroy it.
MainWindow::~MainWindow() = default;

void MainWindow::start(Program& program) {
  program_ = &program;
  // Resize events of the start-up wait until the window is complete, then lay it out once.
  dispatching_ = true;
  showCentred();
  initialiseDocument(program);
  build();
  restoreTimeline(program);
  // A window that grew by the strip is centred again.
  if (program.shell.timeline) centreOnScreen();
  dispatching_ = false;
  // The pending note is discarded because the explicit relayout right after it does the same work.
  relayoutPending_ = false;
  relayout();
  markUnmodified(program, "");
  showDocumentStatus(program);
  showRecentDocuments(*this);
}

void MainWindow::useSettingsFile(const QString& path) {
  settings_ = std::make_unique<QSettings>(path, QSettings::IniFormat);
}

QSettings& MainWindow::settings() const {
  // Created on first use under the organisation and application names, unless useSettingsFile has
  // already put a file-backed object here.
  if (!settings_) settings_ = std::make_unique<QSettings>("Tessaly", "Tessaly");
  return *settings_;
}

std::string MainWindow::setting(const std::string& key) const {
  // A missing key reads as an empty string, since an invalid QVariant converts to an empty
  // QString.
  return settings().value(QString::fromStdString(key)).toString().toStdString();
}

void MainWindow::setSetting(const std::string& key, const std::string& value) {
  settings().setValue(QString::fromStdString(key), QString::fromStdString(value));
}

void MainWindow::setRecentItems(const std::vector<std::string>& paths) {
  // Before build has created the menu there is nothing to fill, so the call does nothing.
  if (recentMenu_ == nullptr) return;
  recentMenu_->clear();
  for (std::size_t i = 0; i < paths.size(); ++i) {
    // An ampersand in a path is shown, not taken for a mnemonic.
    QString text = QString::fromStdString(paths[i]);
    text.replace('&', "&&");
    QAction* action = recentMenu_->addAction(text);
    // Items are numbered from menu::kRecentFirst in list order; e.g. the third path runs command
    // kRecentFirst + 2.
    const int item = menu::kRecentFirst + static_cast<int>(i);
    connect(action, &QAction::triggered, this, [this, item] { runCommand(item); });
  }
  // An empty list greys out the whole submenu.
  recentMenu_->setEnabled(!paths.empty());
}

void MainWindow::showCentred() {
  // The window is shown at 640 x 480 before the Document is initialised, so start-up messages
  // appear over a visible, centred window.
  resize(640, 480);
  centreOnScreen();
  show();
}

void MainWindow::centreOnScreen() {
  // Only the size is kept. The rectangle's centre is moved onto the centre of the screen's
  // available area; with no screen it stays at (0, 0).
  QRect client(0, 0, width(), height());
  if (const QScreen* shown = screen(); shown != nullptr) {
    client.moveCenter(shown->availableGeometry().center());
  }
  setGeometry(client);
}

void MainWindow::build() {
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  setAcceptDrops(true);
  const auto onItem = [this](int item) { runCommand(item); };
  MenuBarItems menus = buildMenuBar(*menuBar(), onItem);
  menuItems_ = std::move(menus.items);
  recentMenu_ = menus.recents;
  registerShortcuts(*this, onItem);
  shortcutPrecedence_ = std::make_unique<ShortcutPrecedence>(*this);
  // An application-wide event filter sees events bound for any widget before that widget does.
  qApp->installEventFilter(shortcutPrecedence_.get());

  statusFields_ = new StatusFields(statusBar());
  // Stretch 1 gives the fields the spare width of the bar.
  statusBar()->addWidget(statusFields_, 1);

  auto* client = new QWidget;
  setCentralWidget(client);
  // The panel is 120 pixels shorter than windowHeight and is stored under control::kPanel next to
  // its own controls; each user change becomes a ControlEvent that carries only the id.
  controls_[control::kPanel] =
      buildControlPanel(*client, windowHeight() - 120, program_->doc, controls_, [this](int id) {
        ControlEvent event;
        event.id = id;
        raiseControlEvent(event);
      });
  buildCanvases();
  buildTimeline();
  // The status bar takes its final height only once the window lays it out; the layout of the
  // controls depends on it, so it is fitted again then.
  statusBar()->installEventFilter(this);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Only a drag that carries at least one URL is accepted, so other drags are refused on entry.
  if (!droppedPaths(event->mimeData()).empty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const std::vector<std::string> paths = droppedPaths(event->mimeData());
  // With nothing to open, the drop is left unaccepted.
  if (paths.empty()) return;
  event->acceptProposedAction();
  openFiles(paths);
}

void MainWindow::openFiles(const std::vector<std::string>& paths) {
  // paths is captured by reference because dispatch calls the closure before it returns.
  dispatch([this, &paths] { openDroppedFiles(*program_, paths); });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // Keeps the strip along the bottom of the client area whenever that area changes size.
  if (watched == centralWidget() && event->type() == QEvent::Resize) placeTimeline();
  if (watched == statusBar() && event->type() == QEvent::Resize) {
    const auto* resize = static_cast<QResizeEvent*>(event);
    // Only a change in the bar's height triggers a relayout; a change in width alone does not.
    if (resize->oldSize().height() != resize->size().height()) relayout();
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::buildCanvases() {
  QWidget* client = centralWidget();
  const auto onMouse = [this](const ControlEvent& event) { raiseControlEvent(event); };
  const auto onKey = [this](int key) { return canvasKey(key); };
  // The preview canvas sits right of the panel at the top. Its zoom handler passes no canvas, so
  // zoomBy does not adjust any scroll bars for it.
  previewCanvas_ =
      new CanvasWidget(control::kPreviewCanvas, program_->previewCanvas, onMouse, onKey, client);
  previewCanvas_->move(kPanelWidth, 2);
  previewCanvas_->setMarksPainter(
      [this](QPainter& painter, int zoom) { paintPreviewMarks(painter, program_->doc, zoom); });
  previewCanvas_->setZoomHandler([this](int steps, QPoint) { zoomBy(steps, nullptr, {}); });
  controls_[control::kPreviewCanvas] = previewCanvas_;
  drawPreview(*program_, Animation::Hold);

  const Document& doc = program_->doc;
  scrollArea_ = new QScrollArea(client);
  // Placed below the preview's frame height plus a 12-pixel gap; e.g. a 64-pixel frame puts its
  // top at y = 76.
  scrollArea_->setGeometry(kPanelWidth, doc.frameH + 12, 300, windowHeight() - 256 - 130);
  scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  scrollArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  scrollArea_->horizontalScrollBar()->setSingleStep(10);
  scrollArea_->verticalScrollBar()->setSingleStep(10);
  scrollInner_ = new QWidget;
  // The inner widget is 100 pixels larger than the sheet each way, which leaves a margin around
  // the canvas placed at (10, 10).
  scrollInner_->resize(doc.sheetWidth + 100, doc.sheetHeight + 100);
  scrollArea_->setWidget(scrollInner_);
  controls_[control::kScrollArea] = scrollArea_;

  sheetCanvas_ =
      new CanvasWidget(control::kSheetCanvas, program_->sheetCanvas, onMouse, onKey, scrollInner_);
  sheetCanvas_->move(10, 10);
  sheetCanvas_->setMarksPainter(
      [this](QPainter& painter, int zoom) { paintSheetMarks(painter, program_->doc, zoom); });
  sheetCanvas_->setZoomHandler(
      [this](int steps, QPoint position) { zoomBy(steps, sheetCanvas_, position); });
  controls_[control::kSheetCanvas] = sheetCanvas_;
  // The program's sheet buffer takes the sheet's size before the first draw of the sheet view.
  program_->resizeCanvas(control::kSheetCanvas, doc.sheetWidth, doc.sheetHeight);
  drawSheetView(*program_, Layout::Keep);
}

void MainWindow::buildTimeline() {
  // Actions from the strip are dispatched like menu commands, and files dropped on the strip open
  // as a drop on the window does.
  timeline_ = new TimelineStrip(
      program_->doc,
      [this](const TimelineAction& action) {
        dispatch([this, &action] { runTimelineAction(*program_, action); });
      },
      [this](const std::vector<std::string>& paths) { openFiles(paths); }, centralWidget());
  timeline_->hide();
  // This filter lets eventFilter move the strip whenever the client area resizes.
  centralWidget()->installEventFilter(this);
}

bool MainWindow::timelineShown() const {
  return timeline_ != nullptr && !timeline_->isHidden();
}

void MainWindow::placeTimeline() {
  if (timeline_ == nullptr) return;
  const QWidget* client = centralWidget();
  // The strip runs the full width and sits at y = client height minus kStripHeight.
  timeline_->setGeometry(0, client->height() - timeline::kStripHeight, client->width(),
                         timeline::kStripHeight);
}

void MainWindow::showTimeline(bool shown) {
  // Does nothing when the strip is missing or already in the asked state, so the window never
  // grows or shrinks twice.
  if (timeline_ == nullptr || timelineShown() == shown) return;
  // The window grows or shrinks by the strip, so everything above it keeps its place and size.
  const int change = shown ? timeline::kStripHeight : -timeline::kStripHeight;
  timeline_->setVisible(shown);
  if (shown) {
    resize(width(), height() + change);
    setMinimumSize(kMinimumWidth, kMinimumHeight + timeline::kStripHeight);
  } else {
    // When hiding, the minimum is lowered before the resize; otherwise the old minimum, which
    // still counts the strip, would stop the window from shrinking.
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    resize(width(), height() + change);
  }
  placeTimeline();
  // A maximised window keeps its size: the area above the strip is laid out anew.
  relayout();
  if (shown) timeline_->refresh();
}

// Every menu command, control event, relayout and animation tick runs through here, one at a
// time: an event that arrives while a command waits in a modal dialog is dropped, as the window
// is blocked then anyway.
void MainWindow::dispatch(const std::function<void()>& work) {
  // Nothing runs before start has bound program_.
  if (program_ == nullptr || dispatching_) return;
  dispatching_ = true;
  work();
  dispatching_ = false;
  // A relayout asked for while work ran was only noted. It runs once here, with dispatching_ still
  // set so that nothing nests inside it.
  if (relayoutPending_) {
    relayoutPending_ = false;
    dispatching_ = true;
    relayoutWindow(*program_);
    dispatching_ = false;
  }
  // Reached only when work actually ran; a dropped event skips it.
  afterEvent();
}

void MainWindow::runCommand(int item) {
  dispatch([this, item] { runMenuCommand(*program_, item); });
}

void MainWindow::raiseControlEvent(const ControlEvent& event) {
  dispatch([this, &event] { handleControlEvent(*program_, event); });
}

bool MainWindow::canvasKey(int key) {
  // The table is rebuilt on each call. A key that is neither in it nor Space returns false to
  // report the key unused.
  const std::map<int, FrameStep> steps = {{Qt::Key_Left, FrameStep::Previous},
                                          {Qt::Key_Right, FrameStep::Next},
                                          {Qt::Key_Home, FrameStep::First},
                                          {Qt::Key_End, FrameStep::Last}};
  if (const auto step = steps.find(key); step != steps.end()) {
    // step is an iterator into the local map, which is still alive while dispatch runs the
    // closure.
    dispatch([this, step] { stepCurrentFrame(*program_, step->second); });
    return true;
  }
  if (key == Qt::Key_Space) {
    // Space goes through the same control event as a click on the Play toggle.
    raiseControlEvent(ControlEvent{.id = control::kPlay});
    return true;
  }
  return false;
}

void MainWindow::relayout() {
  // During dispatch the request is only noted; dispatch runs it once the current work has
  // finished.
  if (dispatching_) {
    relayoutPending_ = true;
    return;
  }
  dispatch([this] { relayoutWindow(*program_); });
}

void MainWindow::tick() {
  dispatch([this] { idleStep(*program_); });
}

void MainWindow::afterEvent() {
  // A quit request ends the event loop with code 0 and skips the rest of the method.
  if (program_->shell.quitRequested) {
    animationTimer_.stop();
    QCoreApplication::exit(0);
    return;
  }
  // Any nonzero doc.playing counts as playing.
  const bool playing = program_->doc.playing != 0;
  if (playing && !animationTimer_.isActive()) animationTimer_.start();
  if (!playing && animationTimer_.isActive()) animationTimer_.stop();
  // The strip follows the frames, the selection and the played frame.
  if (timelineShown()) timeline_->refresh();
  // The Play toggle says what a press does next, and shows the state however it was changed.
  if (auto* play = qobject_cast<QAbstractButton*>(control(control::kPlay)); play != nullptr) {
    // Blocked so that setting the check state here does not raise a kPlay control event of its
    // own.
    const QSignalBlocker quiet(play);
    play->setChecked(playing);
    play->setText(playing ? "Stop" : "Play");
  }
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // A minimised window is not laid out; changeEvent catches the restore.
  if (!isMinimized()) relayout();
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  const auto* change = static_cast<QWindowStateChangeEvent*>(event);
  // Restoring a minimised window keeps its size, so no resize event reports it.
  if ((change->oldState() & Qt::WindowMinimized) && !isMinimized()) relayout();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The close box quits as the Quit item does, asking first when there is work to lose.
  if (program_ != nullptr && !program_->shell.quitRequested) {
    // A close that comes while a command runs, e.g. one waiting in a modal dialog, is refused,
    // because the quit command could not be dispatched now.
    if (dispatching_) {
      event->ignore();
      return;
    }
    // Quit may ask about saving. The close goes ahead only if the command set quitRequested, so a
    // cancelled question keeps the window open.
    runCommand(menu::kQuit);
    if (!program_->shell.quitRequested) {
      event->ignore();
      return;
    }
  }
  // Also reached directly when no program is bound or a quit was already requested.
  animationTimer_.stop();
  event->accept();
  QCoreApplication::exit(0);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  // Only a bare Escape quits; Escape with any modifier goes to the base class.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    runCommand(menu::kQuit);
    return;
  }
  QMainWindow::keyPressEvent(event);
}

QWidget* MainWindow::control(int id) const {
  const auto found = controls_.find(id);
  // An unknown id gives nullptr. Each Ui method below then does nothing or returns a neutral
  // value: 0, an empty string or a default Rect.
  return found == controls_.end() ? nullptr : found->second;
}

bool MainWindow::hasControl(int id) const {
  return control(id) != nullptr;
}

int MainWindow::controlValue(int id) const {
  const QWidget* widget = control(id);
  return widget == nullptr ? 0 : valueOfControl(*widget);
}

void MainWindow::setControlValue(int id, int value) {
  if (QWidget* widget = control(id)) showControlValue(*widget, value);
}

std::string MainWindow::selectedItemText(int id) const {
  const QWidget* widget = control(id);
  return widget == nullptr ? std::string() : selectedTextOf(*widget);
}

void MainWindow::addListItem(int id, const std::string& text) {
  if (QWidget* widget = control(id)) addItemTo(*widget, text);
}

void MainWindow::clearList(int id) {
  if (QWidget* widget = control(id)) clearItemsOf(*widget);
}

void MainWindow::setMenuChecked(int item, bool checked) {
  const auto found = menuItems_.find(item);
  // Items that the menu bar did not register are ignored.
  if (found != menuItems_.end()) found->second->setChecked(checked);
}

void MainWindow::setMenuItem(int item, const std::string& text, bool enabled) {
  const auto found = menuItems_.find(item);
  if (found == menuItems_.end()) return;
  found->second->setText(QString::fromStdString(text));
  found->second->setEnabled(enabled);
}

void MainWindow::setTitle(const std::string& title) {
  setWindowTitle(QString::fromStdString(title));
}

void MainWindow::setStatusText(int field, const std::string& text) {
  if (statusFields_ == nullptr) return;
  const QString shown = QString::fromStdString(text);
  statusFields_->setText(field, shown);
  // The note's field has no width in a window narrower than the fixed fields: the note is also
  // shown across the whole bar until the selection changes or a while has passed.
  if (field == status::kNote && !shown.isEmpty()) {
    statusBar()->showMessage(shown, kNoteShownMs);
  } else {
    // An empty note, or any other field, clears a note still shown across the bar.
    statusBar()->clearMessage();
  }
}

int MainWindow::windowWidth() const {
  return width();
}

int MainWindow::windowHeight() const {
  // The strip is left out, so the core lays out only the area above it; e.g. a window of height H
  // with the strip shown reports H minus kStripHeight.
  return height() - (timelineShown() ? timeline::kStripHeight : 0);
}

int MainWindow::statusBarHeight() const {
  // Before build has made the status fields this is 0, so an earlier layout reserves no room for
  // the bar.
  return statusFields_ == nullptr ? 0 : statusBar()->height();
}

Rect MainWindow::controlGeometry(int id) const {
  const QWidget* widget = control(id);
  if (widget == nullptr) return {};
  const QRect geometry = widget->geometry();
  return {geometry.x(), geometry.y(), geometry.width(), geometry.height()};
}

void MainWindow::setControlGeometry(int id, const Rect& geometry) {
  // A canvas takes its shown size from its buffer and the zoom.
  CanvasWidget* canvas = id == control::kPreviewCanvas ? previewCanvas_
                         : id == control::kSheetCanvas ? sheetCanvas_
                                                       : nullptr;
  if (canvas != nullptr) {
    // For canvases the width and height from the core are ignored; only the position is used.
    canvas->move(geometry.x, geometry.y);
    canvas->bufferChanged();
    return;
  }
  if (QWidget* widget = control(id)) {
    widget->setGeometry(geometry.x, geometry.y, geometry.width, geometry.height);
  }
}

void MainWindow::setScrollInnerSize(int id, int width, int height) {
  // Only the scroll area has an inner widget; any other id is ignored.
  if (id == control::kScrollArea && scrollInner_ != nullptr) scrollInner_->resize(width, height);
}

void MainWindow::setCanvasZoom(int zoom) {
  if (previewCanvas_ != nullptr) previewCanvas_->setZoom(zoom);
  if (sheetCanvas_ != nullptr) sheetCanvas_->setZoom(zoom);
}

void MainWindow::zoomBy(int steps, CanvasWidget* around, QPoint position) {
  const int before = program_->shell.zoom;
  // Several wheel steps make one zoom change: the window is laid out once.
  dispatch([this, steps] { setZoom(*program_, program_->shell.zoom + steps); });
  const int after = program_->shell.zoom;
  // There is nothing to keep in place when the zoom did not change, or when the zoom came from the
  // preview canvas.
  if (around == nullptr || after == before || scrollArea_ == nullptr) return;
  // The picture pixel under the mouse stays under it.
  QScrollBar* bars[] = {scrollArea_->horizontalScrollBar(), scrollArea_->verticalScrollBar()};
  const int mouse[] = {position.x(), position.y()};
  const int origin[] = {around->x(), around->y()};
  for (int axis = 0; axis < 2; ++axis) {
    // onScreen is where the pixel sits in the viewport; moved is its position in the inner widget
    // after scaling. E.g. canvas at 10, mouse at 100, bar at 50, zoom 2 to 4: onScreen = 60, moved
    // = 10 + 400/2 = 210, and the bar becomes 150.
    const int onScreen = origin[axis] + mouse[axis] - bars[axis]->value();
    const int moved = origin[axis] + mouse[axis] * after / before;
    // QScrollBar clamps the value to its range, so near an edge the pixel can move.
    bars[axis]->setValue(moved - onScreen);
  }
}

void MainWindow::canvasUpdated(int id) {
  // Ids other than the two canvases are ignored.
  if (id == control::kPreviewCanvas && previewCanvas_ != nullptr) previewCanvas_->bufferChanged();
  if (id == control::kSheetCanvas && sheetCanvas_ != nullptr) sheetCanvas_->bufferChanged();
}

// While a requester is shown the program does nothing else, the animation included; the
// timer comes back when the command that asked has ended.
std::optional<std::string> MainWindow::fileRequester(FileRequest request, const std::string& title,
                                                     const std::string& defaultFile,
                                                     const std::string& pattern) {
  animationTimer_.stop();
  return askFile(this, request, title, defaultFile, pattern);
}

std::optional<std::string> MainWindow::textRequester(const std::string& title,
                                                     const std::string& prompt,
                                                     const std::string& defaultText) {
  animationTimer_.stop();
  return askText(this, title, prompt, defaultText);
}

void MainWindow::messageBox(const std::string& title, const std::string& text) {
  animationTimer_.stop();
  showMessage(this, title, text);
}

std::optional<int> MainWindow::choiceRequester(const std::string& title, const std::string& prompt,
                                               const std::vector<std::string>& items, int current) {
  animationTimer_.stop();
  QStringList choices;
  for (const std::string& item : items)
    choices << QString::fromStdString(item);
  // chosen stays false when the dialog is cancelled, which gives nullopt.
  bool chosen = false;
  const QString answer =
      QInputDialog::getItem(this, QString::fromStdString(title), QString::fromStdString(prompt),
                            choices, current, false, &chosen);
  if (!chosen) return std::nullopt;
  // The chosen text is looked up again to get its index; if two items share a text, the first
  // one's index is returned.
  return static_cast<int>(choices.indexOf(answer));
}

std::optional<AtlasSettings> MainWindow::atlasRequester(const std::string& title,
                                                        const AtlasSettings& current,
                                                        const AtlasPreview& preview) {
  animationTimer_.stop();
  AtlasDialog dialog(this, title, current, preview, atlasPreviews_);
  // Anything other than acceptance, including closing the dialog, gives nullopt.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.settings();
}

SaveChoice MainWindow::askToSave(const std::string& title, const std::string& text) {
  animationTimer_.stop();
  return askSaveChoice(this, title, text);
}

void MainWindow::setBusy(bool busy) {
  // Repeated calls with the same state are ignored, so Qt's override-cursor stack holds at most
  // one entry from here and a single false restores the cursor.
  if (busy == busy_) return;
  busy_ = busy;
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

}  // namespace tessaly
