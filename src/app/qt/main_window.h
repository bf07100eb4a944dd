// The main window: builds the menus, shortcuts, status bar, control panel, preview canvas and
// scroll area with the sheet view, implements Ui for the core, and turns every user action into
// a menu command or a control event of the program it is bound to. It owns none of the core's
// state.
#pragma once

#include <QMainWindow>
#include <QSettings>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/latest_wins.h"
#include "app/qt/control_panel.h"
#include "app/ui.h"

class QAction;
class QMenu;
class QScrollArea;

namespace tessaly {

struct ControlEvent;
struct Program;
class CanvasWidget;
class ShortcutPrecedence;
class StatusFields;
class TimelineStrip;

class MainWindow : public QMainWindow, public Ui {
  Q_OBJECT

 public:
  MainWindow();
  ~MainWindow() override;

  // Start-up: shows the empty window centred, initialises program's Document (its messages
  // appear over that window), builds every menu and control showing the Document's values,
  // draws both canvases once, and queues the first fitting of the layout to the window.
  void start(Program& program);
  // Opens files as dropping them on the window does (the files named when the program starts).
  void openFiles(const std::vector<std::string>& paths);

  // True while the preview animation is ticking.
  bool animationRunning() const { return animationTimer_.isActive(); }
  // The widget of control id (panel 0, canvases 20 and 41, scroll area 40, panel controls).
  QWidget* control(int id) const;
  const StatusFields* statusFields() const { return statusFields_; }
  // The strip of View > Timeline, under the client area's content; hidden until it is shown.
  TimelineStrip* timelineStrip() const { return timeline_; }

  bool hasControl(int id) const override;
  int controlValue(int id) const override;
  void setControlValue(int id, int value) override;
  std::string selectedItemText(int id) const override;
  void addListItem(int id, const std::string& text) override;
  void clearList(int id) override;
  void setMenuChecked(int item, bool checked) override;
  void setMenuItem(int item, const std::string& text, bool enabled) override;
  void setTitle(const std::string& title) override;
  void setStatusText(int field, const std::string& text) override;
  int windowWidth() const override;
  int windowHeight() const override;
  int statusBarHeight() const override;
  Rect controlGeometry(int id) const override;
  void setControlGeometry(int id, const Rect& geometry) override;
  void setScrollInnerSize(int id, int width, int height) override;
  void canvasUpdated(int id) override;
  void setCanvasZoom(int zoom) override;
  std::optional<std::string> fileRequester(FileRequest request, const std::string& title,
                                           const std::string& defaultFile,
                                           const std::string& pattern) override;
  std::optional<std::string> textRequester(const std::string& title, const std::string& prompt,
                                           const std::string& defaultText) override;
  void messageBox(const std::string& title, const std::string& text) override;
  SaveChoice askToSave(const std::string& title, const std::string& text) override;
  std::optional<int> choiceRequester(const std::string& title, const std::string& prompt,
                                     const std::vector<std::string>& items, int current) override;
  std::optional<AtlasSettings> atlasRequester(const std::string& title,
                                              const AtlasSettings& current,
                                              const AtlasPreview& preview) override;
  void showTimeline(bool shown) override;
  void setBusy(bool busy) override;
  std::string setting(const std::string& key) const override;
  void setSetting(const std::string& key, const std::string& value) override;
  void setRecentItems(const std::vector<std::string>& paths) override;

  // Keeps the settings in this file instead of the user's settings store (tests).
  void useSettingsFile(const QString& path);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Escape quits (asking first when work would be lost) when it reaches the window itself: an
  // open drop-down list, menu or dialog takes it first and only closes.
  void keyPressEvent(QKeyEvent* event) override;
  // Files and folders from a file manager open as the matching open command would.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showCentred();
  void centreOnScreen();
  void build();
  void buildCanvases();
  void buildTimeline();
  bool timelineShown() const;
  // The strip along the bottom of the client area, as wide as it.
  void placeTimeline();
  void dispatch(const std::function<void()>& work);
  void runCommand(int item);
  void raiseControlEvent(const ControlEvent& event);
  void relayout();
  // Left, Right, Home and End step through the frames, Space plays or stops.
  bool canvasKey(int key);
  // Ctrl+wheel: zooms by steps; over the sheet view, around the mouse position.
  void zoomBy(int steps, CanvasWidget* around, QPoint position);
  void tick();
  // After each dispatched event: end the loop when a quit was asked, otherwise run the
  // animation timer exactly while the preview plays.
  void afterEvent();
  QSettings& settings() const;

  Program* program_ = nullptr;
  ControlMap controls_;
  std::map<int, QAction*> menuItems_;
  QMenu* recentMenu_ = nullptr;
  mutable std::unique_ptr<QSettings> settings_;
  StatusFields* statusFields_ = nullptr;
  QScrollArea* scrollArea_ = nullptr;
  QWidget* scrollInner_ = nullptr;
  CanvasWidget* previewCanvas_ = nullptr;
  CanvasWidget* sheetCanvas_ = nullptr;
  TimelineStrip* timeline_ = nullptr;
  std::unique_ptr<ShortcutPrecedence> shortcutPrecedence_;
  QTimer animationTimer_;
  // Tells what the atlas dialog's settings would write, without making the window wait.
  LatestWins atlasPreviews_;
  // A command or handler is running: it may wait in a modal dialog, during which nothing else
  // of the program may run.
  bool dispatching_ = false;
  bool relayoutPending_ = false;
  bool busy_ = false;
};

}  // namespace tessaly
