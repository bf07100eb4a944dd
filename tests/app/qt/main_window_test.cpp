// The window as built at start-up: geometry, controls, menus and status bar.
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "app/ids.h"
#include "app/qt/status_fields.h"
#include "started_window.h"

using tessaly::Rect;
using tessaly::StatusFields;
using tessaly::testing::StartedWindow;
namespace control = tessaly::control;

namespace {

QRect rectOf(const Rect& r) {
  return {r.x, r.y, r.width, r.height};
}

// Item texts of a menu; "-" for a separator, the title and ">" for a submenu.
QStringList itemTexts(const QMenu& menu) {
  QStringList texts;
  for (const QAction* action : menu.actions()) {
    if (action->isSeparator()) {
      texts << "-";
    } else if (action->menu() != nullptr) {
      texts << action->text() + ">";
    } else {
      texts << action->text();
    }
  }
  return texts;
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { started_ = std::make_unique<StartedWindow>(); }
  void cleanup() { started_.reset(); }

  void opensCentredAndLaidOut() {
    auto& window = started_->window;
    QCOMPARE(window.windowTitle(), QString("Tessaly 0.8.1 - untitled"));
    QCOMPARE(window.windowWidth(), 640);
    QCOMPARE(window.windowHeight(), 480);
    const QPoint screenCentre = window.screen()->availableGeometry().center();
    QVERIFY((window.geometry().center() - screenCentre).manhattanLength() <= 2);
    QVERIFY(started_->window.messages.empty());

    // The first layout has run: preview (frameW + 5) x (frameH + 5), scroll area under it.
    const int statusHeight = window.statusBarHeight();
    QVERIFY(statusHeight > 0);
    QCOMPARE(rectOf(window.controlGeometry(control::kPreviewCanvas)), QRect(200, 2, 69, 69));
    QCOMPARE(rectOf(window.controlGeometry(control::kPanel)),
             QRect(2, 2, 196, 480 - statusHeight - 30));
    QCOMPARE(rectOf(window.controlGeometry(control::kScrollArea)),
             QRect(200, 76, 640 - 210, 480 - statusHeight - 30 - 76));
    QCOMPARE(rectOf(window.controlGeometry(control::kSheetCanvas)), QRect(10, 10, 256, 256));

    auto* scroll = started_->control<QScrollArea>(control::kScrollArea);
    QVERIFY(scroll != nullptr);
    QCOMPARE(scroll->widget()->size(), QSize(356, 356));
    QCOMPARE(scroll->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(scroll->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(scroll->horizontalScrollBar()->singleStep(), 10);
    QCOMPARE(scroll->verticalScrollBar()->singleStep(), 10);
    // The canvases sit in the client area and in the scroll area's inner widget.
    QCOMPARE(window.control(control::kPreviewCanvas)->parentWidget(), window.centralWidget());
    QCOMPARE(window.control(control::kSheetCanvas)->parentWidget(), scroll->widget());
  }

  void resizingRelaysOutAndStopsAtMinimum() {
    auto& window = started_->window;
    window.resize(800, 600);
    QCOMPARE(window.controlGeometry(control::kScrollArea).width, 800 - 210);
    QCOMPARE(window.controlGeometry(control::kPanel).height, 600 - window.statusBarHeight() - 30);
    window.resize(300, 200);
    QCOMPARE(window.size(), QSize(500, 400));
    QCOMPARE(window.controlGeometry(control::kScrollArea).width, 500 - 210);
  }

  void panelControlsStandAsBuilt() {
    struct SpinRow {
      int id;
      int tab;
      QRect geometry;
      const char* tooltip;
      int minimum;
      int maximum;
      int value;
    };
    const int low = -500;
    const int high = 10000;
    const SpinRow spins[] = {
        {1, 0, {5, 25, 50, 20}, "Position X of the spritesheet", low, high, 0},
        {2, 0, {60, 25, 50, 20}, "Position Y of the spritesheet", low, high, 0},
        {3, 0, {115, 25, 50, 20}, "Alpha of the spritesheet", 0, 255, 255},
        // The sheet size spins show sizes up to 32767 whole, without arrows.
        {4, 0, {25, 90, 50, 20}, "Width of spritesheet", low, 32767, 256},
        {5, 0, {95, 90, 50, 20}, "Height of spritesheet", low, 32767, 256},
        {7, 0, {5, 155, 50, 20}, "Number of Line", low, high, 4},
        {6, 0, {60, 155, 50, 20}, "Number of frame (by Line)", low, high, 4},
        {8, 0, {5, 180, 50, 20}, "Width of the frame", low, high, 64},
        {9, 0, {60, 180, 50, 20}, "Height of the frame", low, high, 64},
        {12, 1, {5, 35, 50, 20}, "Position X of the Shadow", low, high, 0},
        {13, 1, {65, 35, 50, 20}, "Position Y of the Shadow", low, high, 0},
        {14, 1, {5, 60, 50, 20}, "Alpha of the Shadow", 0, 255, 255},
        {17, 1, {65, 60, 50, 20}, "Size of the Shadow (%)", low, high, 100},
        {35, 2, {110, 10, 50, 20}, "Preview Delay", 0, 1000, 30},
        {32, 2, {5, 35, 50, 20}, "Start preview", low, high, 0},
        {34, 2, {57, 35, 50, 20}, "Current Frame", low, high, 0},
        {33, 2, {109, 35, 50, 20}, "End preview", low, high, 15},
        {23, 2, {82, 105, 50, 20}, "Center X", low, high, 0},
        {24, 2, {134, 105, 50, 20}, "Center Y", low, high, 0},
        {26, 2, {5, 160, 50, 20}, "Bounding box X (rectangle shape for collision)", low, high, 0},
        {27, 2, {60, 160, 50, 20}, "Bounding box Y (rectangle shape for collision)", low, high, 0},
        {28, 2, {5, 185, 50, 20}, "Bounding box X2 (rectangle shape for collision)", low, high, 0},
        {29, 2, {60, 185, 50, 20}, "Bounding box Y2 (rectangle shape for collision)", low, high, 0},
        {36, 3, {5, 10, 50, 20}, "Width of the image exported", low, high, 256},
        {37, 3, {65, 10, 50, 20}, "Heigth of the image exported", low, high, 256},
    };
    auto* panel = started_->control<QTabWidget>(control::kPanel);
    QVERIFY(panel != nullptr);
    QCOMPARE(panel->count(), 4);
    const QStringList tabs{"Image", "Shadow", "Preview", "Export"};
    for (int i = 0; i < 4; ++i)
      QCOMPARE(panel->tabText(i), tabs[i]);

    for (const SpinRow& row : spins) {
      const QByteArray name = "spin " + QByteArray::number(row.id);
      auto* spin = started_->control<QSpinBox>(row.id);
      QVERIFY2(spin != nullptr, name);
      QVERIFY2(spin->parentWidget() == panel->widget(row.tab), name);
      QVERIFY2(spin->geometry() == row.geometry, name);
      QVERIFY2(spin->toolTip() == row.tooltip, name);
      QVERIFY2(spin->minimum() == row.minimum && spin->maximum() == row.maximum, name);
      QVERIFY2(spin->value() == row.value, name);
      QVERIFY2(spin->alignment() & Qt::AlignRight, name);
      QVERIFY2(spin->singleStep() == 1, name);
    }

    struct ButtonRow {
      int id;
      int tab;
      QRect geometry;
      const char* text;
      bool checkable;
    };
    const ButtonRow buttons[] = {
        {11, 1, {5, 10, 100, 20}, "Show Shadow", true}, {18, 1, {115, 10, 40, 20}, "Load", false},
        {19, 1, {5, 85, 100, 20}, "Self Shadow", true}, {22, 2, {5, 10, 20, 20}, "<", false},
        {31, 2, {27, 10, 50, 20}, "Play", true},        {21, 2, {79, 10, 20, 20}, ">", false},
    };
    for (const ButtonRow& row : buttons) {
      const QByteArray name = "button " + QByteArray::number(row.id);
      auto* button = started_->control<QAbstractButton>(row.id);
      QVERIFY2(button != nullptr, name);
      QVERIFY2(button->parentWidget() == panel->widget(row.tab), name);
      QVERIFY2(button->geometry() == row.geometry, name);
      QVERIFY2(button->text() == row.text, name);
      QVERIFY2(button->isCheckable() == row.checkable && !button->isChecked(), name);
    }

    struct ListRow {
      int id;
      int tab;
      QRect geometry;
      QStringList items;
    };
    const ListRow dropDowns[] = {
        {25, 2, {5, 105, 75, 20}, {"Offset", "Center Up", "Center collision"}},
        {42, 2, {5, 235, 176, 20}, {"(range)"}},
        {39,
         3,
         {5, 35, 100, 20},
         {"Nothing", "Crop the image", "Resize The image", "Scale x2 (pixel art)",
          "Scale x3 (pixel art)", "Scale x4 (pixel art)"}},
    };
    for (const ListRow& row : dropDowns) {
      auto* list = started_->control<QComboBox>(row.id);
      QVERIFY(list != nullptr);
      QCOMPARE(list->parentWidget(), panel->widget(row.tab));
      QCOMPARE(list->geometry(), row.geometry);
      QVERIFY(!list->isEditable());
      QStringList items;
      for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
      QCOMPARE(items, row.items);
      QCOMPARE(started_->window.controlValue(row.id), 0);
    }

    auto* sheets = started_->control<QListWidget>(control::kSheetList);
    QVERIFY(sheets != nullptr);
    QCOMPARE(sheets->parentWidget(), panel->widget(0));
    QCOMPARE(sheets->geometry(), QRect(0, 245, 186, 80));
    QCOMPARE(sheets->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(sheets->count(), 0);
    QCOMPARE(started_->window.controlValue(control::kSheetList), -1);
  }

  void menusHoldTheirItems() {
    const QList<QAction*> menus = started_->window.menuBar()->actions();
    QCOMPARE(menus.size(), 4);
    const QStringList titles{"File", "Edit", "View", "Help"};
    const QList<QStringList> items{
        {"New\tCtrl+N", "-", "Open document\tCtrl+O", "Recents Files>", "-",
         "Save document\tCtrl+S", "Save document as...\tCtrl+Shift+S", "Export SpriteSheet\tCtrl+E",
         "Export Atlas...\tCtrl+Shift+E", "Export Animation...", "-",
         "Open serie of Images\tCtrl+I", "Open SpriteSheet (1 image)", "Open Folder of Images...",
         "-", "Quit\tEscape"},
        {"Cut Current frame\tCtrl+X", "Copy Current frame\tCtrl+C", "Paste Current frame\tCtrl+V",
         "-", "Delete Current frame\tDel", "-", "Miror Frame Horizontal\tCtrl+M",
         "Miror All Selected Frames Horizontal", "-", "Undo\tCtrl+Z", "Redo\tCtrl+Shift+Z", "-",
         "Paste Before Current Frame\tCtrl+Shift+V", "Select All Frames\tCtrl+A"},
        {"Show Grid\tCtrl+G", "-", "Zoom In\tCtrl+=", "Zoom Out\tCtrl+-", "Actual Size\tCtrl+0",
         "Zoom to Fit", "-", "Timeline\tCtrl+T", "Onion Skin"},
        {"About"},
    };
    for (int i = 0; i < 4; ++i) {
      QCOMPARE(menus[i]->text(), titles[i]);
      QVERIFY(menus[i]->menu() != nullptr);
      QCOMPARE(itemTexts(*menus[i]->menu()), items[i]);
    }
    const QAction* recents = menus[0]->menu()->actions()[3];
    QVERIFY(recents->menu()->actions().isEmpty());
    const QAction* grid = menus[2]->menu()->actions()[0];
    QVERIFY(grid->isCheckable());
    QVERIFY(!grid->isChecked());
  }

  void statusFieldsShareTheRest() {
    auto& window = started_->window;
    window.resize(1200, 500);
    const StatusFields* fields = window.statusFields();
    QVERIFY(fields != nullptr);
    const int rest = (fields->width() - 690) / 2;
    QVERIFY(rest > 0);
    const int widths[] = {90, 300, 100, rest, rest, 200};
    int x = 0;
    for (int i = 0; i < StatusFields::kFieldCount; ++i) {
      QCOMPARE(fields->field(i)->geometry().x(), x);
      QCOMPARE(fields->field(i)->width(), widths[i]);
      x += widths[i];
    }
    QVERIFY(fields->field(1)->text().isEmpty());
    window.setStatusText(1, "6");
    QCOMPARE(fields->field(1)->text(), QString("6"));
  }

 private:
  std::unique_ptr<StartedWindow> started_;
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
