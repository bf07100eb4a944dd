// Whole user flows on the real window: opening a sprite sheet through the menu and its
// requesters, deleting a frame with the keyboard while a spin has the focus, and the sheet view
// with grid and shadow as the user sees it.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <memory>

#include "app/ids.h"
#include "files/image_io.h"
#include "started_window.h"
#include "support/test_support.h"
#include "window_test_helpers.h"

using tessaly::testing::makeImage;
using tessaly::testing::menuItem;
using tessaly::testing::StartedWindow;
using tessaly::testing::TempDir;
using tessaly::testing::writeCellSheet;
namespace control = tessaly::control;

class UserFlowsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { started_ = std::make_unique<StartedWindow>(); }
  void cleanup() { started_.reset(); }

  void openSpriteSheetThroughTheMenu() {
    TempDir dir;
    auto& window = started_->window;
    window.answers = {"32", "16", writeCellSheet(dir)};
    QAction* open = menuItem(window, 0, "Open SpriteSheet");
    QVERIFY(open != nullptr);
    open->trigger();

    QCOMPARE(window.requesterTitles, (std::vector<std::string>{"Width", "Height", "Open"}));
    QCOMPARE(started_->doc.frameCount, 8);
    QCOMPARE(started_->control<QSpinBox>(control::kFrameW)->value(), 32);
    QCOMPARE(started_->control<QSpinBox>(control::kFrameH)->value(), 16);
    auto* list = started_->control<QListWidget>(control::kSheetList);
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QString("walk.png"));
    QVERIFY(window.messages.empty());

    // Opening again and cancelling the file requester keeps the document and its pictures.
    const std::vector<std::uint8_t> sheetPixels = started_->program.sheetCanvas.rgb;
    window.answers = {"32", "16"};
    open->trigger();
    QCOMPARE(started_->doc.frameCount, 8);
    QCOMPARE(list->count(), 1);
    QVERIFY(started_->program.sheetCanvas.rgb == sheetPixels);
  }

  void deleteWithAFocusedSpinDeletesTheCurrentFrame() {
    TempDir dir;
    auto& window = started_->window;
    window.answers = {"32", "16", writeCellSheet(dir)};
    menuItem(window, 0, "Open SpriteSheet")->trigger();
    QCOMPARE(started_->doc.frameCount, 8);
    started_->doc.currentFrame = 2;

    auto* edit = started_->control<QSpinBox>(control::kSheetY)->findChild<QLineEdit*>();
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClick(edit, Qt::Key_Delete);

    QCOMPARE(started_->doc.frameCount, 7);
    QCOMPARE(started_->doc.currentFrame, 2);
    // The frame of cell 3 moved into the deleted frame's place.
    const tessaly::Image* moved = started_->doc.frameImage(2);
    QVERIFY(moved != nullptr);
    QCOMPARE(tessaly::testing::pixelAt(*moved, 0, 0), tessaly::packRGBA(40, 0, 0, 255));
    QCOMPARE(edit->text(), QString("0"));
  }

  // The sheet view shows the grid over the frames and the shadow under them; the picture can be
  // saved for a look by setting TESSALY_SCREENSHOT to a file name.
  void sheetViewWithGridAndShadow() {
    TempDir dir;
    auto& window = started_->window;
    window.answers = {"32", "16", writeCellSheet(dir)};
    menuItem(window, 0, "Open SpriteSheet")->trigger();
    started_->control<QAbstractButton>(control::kShowShadow)->click();
    QTest::keyClick(&window, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(started_->doc.showGrid, 1);
    QCOMPARE(started_->doc.shadowOn, 1);

    const QImage shot = window.grab().toImage();
    QWidget* canvas = window.control(control::kSheetCanvas);
    const QPoint origin = canvas->mapTo(&window, QPoint(0, 0)) * shot.devicePixelRatio();
    // A grid line runs along the top and left edges of every cell, in dark red.
    QCOMPARE(shot.pixelColor(origin + QPoint(69, 0)), QColor(120, 0, 0));
    QCOMPARE(shot.pixelColor(origin + QPoint(32, 5)), QColor(120, 0, 0));
    // Inside a cell the frame itself shows (cell 5 is the second cell of the second line).
    QCOMPARE(shot.pixelColor(origin + QPoint(40, 20)), QColor(60, 0, 0));
    if (const QByteArray path = qgetenv("TESSALY_SCREENSHOT"); !path.isEmpty()) {
      shot.save(QString::fromLocal8Bit(path));
    }
  }

  // 4096 cells at the new document's 4 frames per line would make a sheet 32768 pixels tall.
  void aSheetOfFourThousandCellsOpensInItsOwnGridWithItsWholeSizeShown() {
    TempDir dir;
    const std::string path = dir.file("big.png");
    tessaly::ImageHandle sheet = makeImage(2048, 2048, 32, tessaly::packRGBA(0, 0, 200, 255));
    for (int y = 2016; y < 2048; ++y) {
      for (int x = 2016; x < 2048; ++x)
        tessaly::testing::setPixelAt(*sheet, x, y, tessaly::packRGBA(250, 0, 0, 255));
    }
    QVERIFY(tessaly::savePng(sheet.get(), path));
    auto& window = started_->window;
    window.answers = {"32", "32", path};
    menuItem(window, 0, "Open SpriteSheet")->trigger();

    QCOMPARE(started_->doc.frameCount, 4096);
    // The note on the layout chosen is seen across the status bar of the 640-pixel window.
    QVERIFY(window.statusBar()->currentMessage().endsWith("laid out as its source, 64 per line"));
    QCOMPARE(started_->doc.sheetWidth, 2048);
    QCOMPARE(started_->doc.sheetHeight, 2048);
    for (const int id : {control::kSheetWidth, control::kSheetHeight}) {
      auto* spin = started_->control<QSpinBox>(id);
      QCOMPARE(spin->value(), 2048);
      auto* edit = spin->findChild<QLineEdit*>();
      QVERIFY(edit->fontMetrics().horizontalAdvance(QString("32767")) <= edit->width());
    }
    // The last frame is drawn at the sheet's far corner.
    const auto& canvas = started_->program.sheetCanvas;
    const std::size_t corner = (std::size_t(2047) * std::size_t(canvas.width) + 2047) * 3;
    QCOMPARE(int(canvas.rgb[corner]), 250);
  }

  void recentFilesListASavedDocumentAndReopenIt() {
    TempDir dir;
    auto& window = started_->window;
    window.answers = {"32", "16", writeCellSheet(dir), dir.file("walk.anf")};
    menuItem(window, 0, "Open SpriteSheet")->trigger();
    menuItem(window, 0, "Save document")->trigger();
    QCOMPARE(window.requesterTitles.size(), std::size_t(4));
    QCOMPARE(window.windowTitle(), QString("Tessaly 0.8.1 - walk.anf"));

    // Saved again where it is, without a requester.
    started_->control<QSpinBox>(control::kSheetX)->setValue(3);
    QCOMPARE(window.windowTitle(), QString("Tessaly 0.8.1 - walk.anf *"));
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(window.requesterTitles.size(), std::size_t(4));
    QCOMPARE(window.windowTitle(), QString("Tessaly 0.8.1 - walk.anf"));

    QMenu* recents = menuItem(window, 0, "Recents Files")->menu();
    QCOMPARE(recents->actions().size(), 1);
    QCOMPARE(recents->actions()[0]->text(), QString::fromStdString(dir.file("walk.anf")));
    menuItem(window, 0, "New")->trigger();
    QCOMPARE(started_->doc.frameCount, 0);
    recents->actions()[0]->trigger();
    QCOMPARE(started_->doc.frameCount, 8);
    QCOMPARE(started_->doc.sheetX, 3);
    QCOMPARE(window.windowTitle(), QString("Tessaly 0.8.1 - walk.anf"));
  }

  // A document's tags fill the animation drop-down, which plays its first; the user's choice
  // starts a tag at its first frame, and the program filling the list raises no event.
  void theAnimationDropDownListsTheTagsAndPlaysTheChosenOne() {
    TempDir dir;
    auto& window = started_->window;
    auto& doc = started_->doc;
    window.answers = {"32", "16", writeCellSheet(dir)};
    menuItem(window, 0, "Open SpriteSheet")->trigger();
    doc.tags.add({"run", 5, 7, tessaly::PlayDirection::Reverse, 0}, doc.frameCount);
    doc.tags.add({"idle", 0, 2, tessaly::PlayDirection::Forward, 0}, doc.frameCount);
    window.answers = {dir.file("tagged.anf"), dir.file("tagged.anf")};
    menuItem(window, 0, "Save document")->trigger();
    menuItem(window, 0, "Open document")->trigger();

    auto* choice = started_->control<QComboBox>(control::kAnimationChoice);
    QVERIFY(choice != nullptr);
    QStringList items;
    for (int i = 0; i < choice->count(); ++i)
      items << choice->itemText(i);
    QCOMPARE(items, (QStringList{"(range)", "idle", "run"}));
    QCOMPARE(choice->currentIndex(), 1);
    QCOMPARE(started_->program.shell.play.tag, std::string("idle"));

    started_->control<QTabWidget>(control::kPanel)->setCurrentIndex(2);
    choice->setFocus();
    QTest::keyClick(choice, Qt::Key_Down);
    QCOMPARE(started_->program.shell.play.tag, std::string("run"));
    QCOMPARE(doc.currentFrame, 7);
    QCOMPARE(started_->control<QSpinBox>(control::kCurrentFrame)->value(), 7);

    menuItem(window, 0, "New")->trigger();
    QCOMPARE(choice->count(), 1);
    QCOMPARE(choice->currentIndex(), 0);
    QCOMPARE(started_->program.shell.play.tag, std::string());
  }

  // A folder dropped from a file manager opens as a series in natural order.
  void aDroppedFolderOpensItsImagesInNaturalOrder() {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "run");
    int width = 1;
    for (const char* name : {"run10.png", "run9.png", "run1.png"}) {
      QVERIFY(tessaly::savePng(makeImage(width++, 4, 32, tessaly::packRGBA(9, 9, 9, 255)).get(),
                               dir.file(std::string("run/") + name)));
    }
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(dir.file("run")))});
    auto& window = started_->window;
    QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&window, &drop);

    QCOMPARE(started_->doc.frameCount, 3);
    QCOMPARE(tessaly::widthOf(started_->doc.frames[0].image), 3);  // run1
    QCOMPARE(tessaly::widthOf(started_->doc.frames[1].image), 2);  // run9
    QCOMPARE(tessaly::widthOf(started_->doc.frames[2].image), 1);  // run10
    QVERIFY(window.requesterTitles.empty());
  }

  // Every field has a caption beside or below it, and a captioned spin still takes a number
  // typed over its selected text.
  void captionedSpinsTakeTypedNumbers() {
    auto* panel = started_->control<QTabWidget>(control::kPanel);
    int captions = 0;
    for (int tab = 0; tab < panel->count(); ++tab) {
      for (const QLabel* caption : panel->widget(tab)->findChildren<QLabel*>("caption")) {
        QVERIFY(!caption->text().isEmpty());
        // In the page, clear of every control.
        QVERIFY(panel->widget(tab)->rect().contains(caption->geometry()));
        for (const QWidget* field : panel->widget(tab)->findChildren<QAbstractSpinBox*>()) {
          QVERIFY2(!caption->geometry().intersects(field->geometry()), qPrintable(caption->text()));
        }
        ++captions;
      }
    }
    QCOMPARE(captions, 17);

    panel->setCurrentIndex(1);
    auto* shadowX = started_->control<QSpinBox>(control::kShadowX);
    auto* edit = shadowX->findChild<QLineEdit*>();
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, "42");
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(shadowX->value(), 42);
    QCOMPARE(started_->doc.shadowX, 42);
  }

 private:
  std::unique_ptr<StartedWindow> started_;
};

QTEST_MAIN(UserFlowsTest)
#include "user_flows_test.moc"
