// The timeline strip on the real window: shown and hidden without moving what is above it, and
// the frames picked, dragged, mirrored, copied, tagged, timed and moved from it with the mouse,
// its context menu and the keyboard.
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSpinBox>
#include <QTest>
#include <QUrl>
#include <memory>
#include <set>
#include <vector>

#include "app/ids.h"
#include "app/qt/timeline_strip.h"
#include "app/timeline_layout.h"
#include "files/image_io.h"
#include "started_window.h"
#include "support/test_support.h"
#include "window_test_helpers.h"

using tessaly::Rect;
using tessaly::TimelineStrip;
using tessaly::testing::makeImage;
using tessaly::testing::menuItem;
using tessaly::testing::pixelAt;
using tessaly::testing::ScriptedWindow;
using tessaly::testing::StartedWindow;
using tessaly::testing::TempDir;
namespace control = tessaly::control;
namespace timeline = tessaly::timeline;

namespace {

// Twelve cells in all, each 8 pixels on a side.
constexpr int kCells = 12;
constexpr int kSide = 8;

// A 4 x 3 sheet of 8 x 8 cells: red names the cell (10 * cell + 10), and the right half of each
// cell is also green, so a mirrored frame shows green on its left.
std::string writeTwelveCellSheet(const TempDir& dir) {
  // A 32-bit sheet of 32 x 24 pixels, filled with 0 before each pixel is set.
  tessaly::ImageHandle sheet = makeImage(4 * kSide, 3 * kSide, 32, 0);
  for (int y = 0; y < 3 * kSide; ++y) {
    for (int x = 0; x < 4 * kSide; ++x) {
      // Cells count row by row, four to a row. Pixel (9, 8) lies in row 1, column 1, so it belongs
      // to cell 5 and gets red 60.
      const auto cell = std::uint32_t((y / kSide) * 4 + x / kSide);
      // The left half of a cell (x % 8 below 4) has green 0; the right half has 200.
      const std::uint32_t green = x % kSide < kSide / 2 ? 0 : 200;
      tessaly::testing::setPixelAt(*sheet, x, y, tessaly::packRGBA(10 * cell + 10, green, 0, 255));
    }
  }
  const std::string path = dir.file("twelve.png");
  tessaly::savePng(sheet.get(), path);
  return path;
}

QPoint centreOf(const Rect& r) {
  // Integer halves: a rect at x 10 with width 5 gives a centre x of 12.
  return {r.x + r.width / 2, r.y + r.height / 2};
}

// The cells the frames came from, in frame order, by their red.
std::vector<int> cellsOf(const tessaly::Document& doc) {
  std::vector<int> cells;
  for (int i = 0; i < doc.frameCount; ++i)
    cells.push_back(int(tessaly::redOf(pixelAt(*doc.frameImage(i), 0, 0))) / 10 - 1);
  return cells;
}

// The order expected after the drag test: cells 4 to 6 moved ahead of cell 0, the rest as at
// first.
std::vector<int> movedFrontOrder() {
  return {4, 5, 6, 0, 1, 2, 3, 7, 8, 9, 10, 11};
}

std::vector<int> firstOrder() {
  return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
}

}  // namespace

class TimelineTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    started_ = std::make_unique<StartedWindow>();
    // Answers are queued in the order the item asks: two answers of "8", then the sheet's path, so
    // each of the 12 cells becomes a frame.
    window().answers = {"8", "8", writeTwelveCellSheet(dir_)};
    menuItem(window(), 0, "Open SpriteSheet")->trigger();
    QCOMPARE(doc().frameCount, kCells);
  }
  // Resetting destroys the window and program before the next init builds new ones, each with its
  // own settings folder; dir_ lasts as long as the test object.
  void cleanup() { started_.reset(); }

  void theItemShowsTheStripUnderTheContentWithoutMovingIt() {
    auto& w = window();
    // The areas that must keep their geometry when the strip is shown and hidden.
    const int ids[] = {control::kPanel, control::kPreviewCanvas, control::kScrollArea,
                       control::kSheetCanvas};
    std::vector<Rect> before;
    for (const int id : ids)
      before.push_back(w.controlGeometry(id));
    const int height = w.height();
    QVERIFY(w.timelineStrip()->isHidden());

    menuItem(w, 2, "Timeline")->trigger();
    QVERIFY(w.timelineStrip()->isVisible());
    QVERIFY(menuItem(w, 2, "Timeline")->isChecked());
    // The window grows by the strip's height, and so does its minimum of 400, while windowHeight
    // still reports the height without the strip.
    QCOMPARE(w.height(), height + timeline::kStripHeight);
    QCOMPARE(w.minimumHeight(), 400 + timeline::kStripHeight);
    QCOMPARE(w.windowHeight(), height);
    for (std::size_t i = 0; i < std::size(ids); ++i)
      QCOMPARE(w.controlGeometry(ids[i]), before[i]);
    // Under the panel and the sheet view's scroll area, across the client area.
    const QRect strip = w.timelineStrip()->geometry();
    const Rect panel = w.controlGeometry(control::kPanel);
    const Rect scroll = w.controlGeometry(control::kScrollArea);
    QVERIFY(strip.top() >= panel.y + panel.height);
    QVERIFY(strip.top() >= scroll.y + scroll.height);
    QCOMPARE(strip.width(), w.centralWidget()->width());
    QCOMPARE(strip.bottom(), w.centralWidget()->height() - 1);
    // The shown state is saved as "1" in the settings file, which the second window below reads.
    QCOMPARE(w.setting("timeline"), std::string("1"));

    // The next start shows it again, the window taller by it and the area above as at first.
    {
      // A second window on the same settings file; it is destroyed at the end of this block,
      // before the first window is used again.
      ScriptedWindow next;
      tessaly::Program program{next};
      next.useSettingsFile(QString::fromStdString(started_->settingsFolder.file("settings.ini")));
      next.start(program);
      // QTRY_VERIFY polls until the strip shows, rather than requiring it to be visible the moment
      // start returns.
      QTRY_VERIFY(next.timelineStrip()->isVisible());
      QCOMPARE(next.windowHeight(), 480);
      QCOMPARE(next.height(), 480 + timeline::kStripHeight);
      QVERIFY(menuItem(next, 2, "Timeline")->isChecked());
    }

    // Focus goes back to the first window so that Ctrl+T reaches it and hides the strip.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_T, Qt::ControlModifier);
    QVERIFY(w.timelineStrip()->isHidden());
    QCOMPARE(w.height(), height);
    QCOMPARE(w.minimumHeight(), 400);
    for (std::size_t i = 0; i < std::size(ids); ++i)
      QCOMPARE(w.controlGeometry(ids[i]), before[i]);
    QCOMPARE(w.setting("timeline"), std::string("0"));
  }

  void threeFramesDraggedToTheFrontUndoAndRedo() {
    TimelineStrip* strip = shownStrip();
    QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, thumb(4));
    // A plain click picks frame 4, and the Shift-click extends the choice to frame 6.
    QTest::mouseClick(strip, Qt::LeftButton, Qt::ShiftModifier, thumb(6));
    QCOMPARE(doc().selection.indices(), (std::vector<std::int32_t>{4, 5, 6}));

    // The press is on a frame already chosen, then moves over frame 3, then releases just inside
    // column 0's left edge. The expected order shows all three chosen frames landing in front of
    // cell 0.
    QTest::mousePress(strip, Qt::LeftButton, Qt::NoModifier, thumb(5));
    QTest::mouseMove(strip, thumb(3));
    QTest::mouseMove(strip, QPoint(columnLeft(0) + 3, thumb(0).y()));
    QTest::mouseRelease(strip, Qt::LeftButton, Qt::NoModifier,
                        QPoint(columnLeft(0) + 3, thumb(0).y()));
    QCOMPARE(cellsOf(doc()), movedFrontOrder());
    // The export checks that the saved sheet follows the new order, not only the document.
    QCOMPARE(exportedCells("moved.png"), movedFrontOrder());

    // Ctrl+Z undoes the whole three-frame move as one step, and Ctrl+Shift+Z redoes it.
    QTest::keyClick(&window(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(cellsOf(doc()), firstOrder());
    QCOMPARE(exportedCells("undone.png"), firstOrder());
    QTest::keyClick(&window(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(cellsOf(doc()), movedFrontOrder());
    QCOMPARE(exportedCells("redone.png"), movedFrontOrder());
  }

  void aClickOnAChosenFramePicksItAloneWithoutADrag() {
    TimelineStrip* strip = shownStrip();
    QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, thumb(1));
    QTest::mouseClick(strip, Qt::LeftButton, Qt::ControlModifier, thumb(3));
    QCOMPARE(doc().selection.indices(), (std::vector<std::int32_t>{1, 3}));
    // A plain click on a frame that is already chosen narrows the choice to it, and the order
    // stays as it was.
    QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, thumb(1));
    QCOMPARE(doc().selection.indices(), (std::vector<std::int32_t>{1}));
    QCOMPARE(doc().currentFrame, 1);
    QCOMPARE(cellsOf(doc()), firstOrder());
  }

  void theMirrorItemsMirrorTheChosenFrames() {
    TimelineStrip* strip = shownStrip();
    QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, thumb(1));
    QTest::mouseClick(strip, Qt::LeftButton, Qt::ShiftModifier, thumb(2));
    menuItem(window(), 1, "Miror Frame Horizontal")->trigger();
    for (int frame = 0; frame < 4; ++frame) {
      const bool mirrored = frame == 1 || frame == 2;
      const tessaly::Image& image = *doc().frameImage(frame);
      const auto red = std::uint32_t(10 * frame + 10);
      // Mirrored frames have green 200 at x 0 and none at x 7; the others are the reverse. Red
      // stays 10 * frame + 10.
      QCOMPARE(pixelAt(image, 0, 3), tessaly::packRGBA(red, mirrored ? 200 : 0, 0, 255));
      QCOMPARE(pixelAt(image, kSide - 1, 3), tessaly::packRGBA(red, mirrored ? 0 : 200, 0, 255));
    }
    // The exported sheet shows them mirrored too: green on the left of each mirrored cell.
    const tessaly::ImageHandle sheet = exportedSheet("mirrored.png");
    QVERIFY(sheet != nullptr);
    for (int frame = 0; frame < 4; ++frame) {
      const tessaly::FrameEntry& entry = doc().frames[std::size_t(frame)];
      const bool mirrored = frame == 1 || frame == 2;
      // Each frame entry's x and y give where the export placed that frame's cell.
      QCOMPARE(tessaly::greenOf(pixelAt(*sheet, entry.x, entry.y + 3)), mirrored ? 200u : 0u);
    }
  }

  void twoCopiedFramesPasteBeforeTheCurrentOne() {
    TimelineStrip* strip = shownStrip();
    QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, thumb(2));
    QTest::mouseClick(strip, Qt::LeftButton, Qt::ShiftModifier, thumb(3));
    // Ctrl+C in the strip copies frames 2 and 3.
    QTest::keyClick(strip, Qt::Key_C, Qt::ControlModifier);
    QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, thumb(7));
    menuItem(window(), 1, "Paste Before Current Frame")->trigger();
    // Pasting before frame 7 inserts cells 2 and 3 at index 7, giving 14 frames.
    QCOMPARE(cellsOf(doc()), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 2, 3, 7, 8, 9, 10, 11}));
    // The pasted frames are whole copies, green half and all.
    QCOMPARE(pixelAt(*doc().frameImage(8), kSide - 1, 0), tessaly::packRGBA(40, 200, 0, 255));
    QCOMPARE(exportedCells("pasted.png"),
             (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 2, 3, 7, 8, 9, 10, 11}));
  }

  void aTagFromTheContextMenuPlaysInsideItsFrames() {
    TimelineStrip* strip = shownStrip();
    QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, thumb(3));
    QTest::mouseClick(strip, Qt::LeftButton, Qt::ShiftModifier, thumb(5));
    // A point off every frame has no menu.
    QVERIFY(strip->contextMenuAt(QPoint(columnLeft(kCells) + 2, thumb(0).y())) == nullptr);
    std::unique_ptr<QMenu> menu = strip->contextMenuAt(thumb(4));
    QVERIFY(menu != nullptr);
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions()[0]->text(), QString("New Tag from Selection..."));
    // The menu's single item asks for the tag's name, and the queued answer "walk" names it.
    window().answers = {"walk"};
    menu->actions()[0]->trigger();
    const tessaly::AnimationTag* walk = doc().tags.find("walk");
    QVERIFY(walk != nullptr);
    // The tag spans the chosen frames, 3 to 5.
    QCOMPARE(walk->first, 3);
    QCOMPARE(walk->last, 5);

    // The bar's own menu, its direction checked; choosing another turns the tag.
    const QPoint bar(thumb(4).x(), timeline::kTagTop + timeline::kTagHeight / 2);
    std::unique_ptr<QMenu> tagMenu = strip->contextMenuAt(bar);
    QVERIFY(tagMenu != nullptr);
    QStringList texts;
    for (const QAction* item : tagMenu->actions())
      texts << item->text();
    QCOMPARE(texts, (QStringList{"Rename Tag...", "Direction", "Repeat...", "Delete Tag"}));
    const QList<QAction*> directions = tagMenu->actions()[1]->menu()->actions();
    QCOMPARE(directions.size(), 3);
    // A new tag is expected to have the first direction checked; the third is Ping-pong.
    QVERIFY(directions[0]->isChecked());
    QCOMPARE(directions[2]->text(), QString("Ping-pong"));
    directions[2]->trigger();
    QCOMPARE(doc().tags.find("walk")->direction, tessaly::PlayDirection::PingPong);

    auto* choice = started_->control<QComboBox>(control::kAnimationChoice);
    const int index = choice->findText("walk");
    // findText gives -1 when the tag is missing; the test also expects it not to be at index 0.
    QVERIFY(index > 0);
    choice->setCurrentIndex(index);
    QCOMPARE(started_->program.shell.play.tag, std::string("walk"));
    started_->control<QAbstractButton>(control::kPlay)->click();
    QVERIFY(window().animationRunning());
    // Sampled as it plays, the current frame comes round every frame of the tag and no other.
    std::set<std::int32_t> seen;
    // Each poll adds the current frame, and QTRY retries until three distinct frames have been
    // seen or 5 seconds pass. The set must then be exactly {3, 4, 5}, so any frame outside the tag
    // fails the test.
    const auto sample = [&] {
      seen.insert(doc().currentFrame);
      return seen.size() >= 3;
    };
    QTRY_VERIFY_WITH_TIMEOUT(sample(), 5000);
    QCOMPARE(seen, (std::set<std::int32_t>{3, 4, 5}));
  }

  void aDoubleClickOnADurationTimesEveryChosenFrame() {
    TimelineStrip* strip = shownStrip();
    QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, thumb(1));
    QTest::mouseClick(strip, Qt::LeftButton, Qt::ShiftModifier, thumb(2));
    window().answers = {"120"};
    // A double-click on frame 2's duration area brings up the "Frame Duration" requester. Its
    // answer, 120, goes to every chosen frame.
    QTest::mouseDClick(strip, Qt::LeftButton, Qt::NoModifier, duration(2));
    QCOMPARE(window().requesterTitles.back(), std::string("Frame Duration"));
    QCOMPARE(doc().selection.indices(), (std::vector<std::int32_t>{1, 2}));
    for (int frame = 0; frame < 4; ++frame) {
      const bool timed = frame == 1 || frame == 2;
      // Frames that were not timed keep no duration of their own, which is nullopt.
      QCOMPARE(doc().frames[std::size_t(frame)].values.durationMs,
               timed ? std::optional<std::int32_t>(120) : std::nullopt);
    }
  }

  void keysPickAndMoveFramesAndTheMenuKeysWorkInTheStrip() {
    TimelineStrip* strip = shownStrip();
    QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, thumb(1));
    // The click gives the strip focus, which the keys below need.
    QTRY_VERIFY(strip->hasFocus());
    QTest::keyClick(strip, Qt::Key_Left);
    // From frame 0, Left stays at 0.
    QTest::keyClick(strip, Qt::Key_Left);  // no going round past the first frame
    QCOMPARE(doc().currentFrame, 0);
    QTest::keyClick(strip, Qt::Key_Right);
    QTest::keyClick(strip, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(doc().selection.indices(), (std::vector<std::int32_t>{1, 2}));
    QCOMPARE(doc().currentFrame, 2);
    // Alt+Right moves chosen frames 1 and 2 one place right, past cell 3, and the choice follows
    // them to 2 and 3.
    QTest::keyClick(strip, Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(cellsOf(doc()), (std::vector<int>{0, 3, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11}));
    QCOMPARE(doc().selection.indices(), (std::vector<std::int32_t>{2, 3}));

    // Ctrl+A in a spin selects its text and leaves the frames as they are chosen.
    auto* edit = started_->control<QSpinBox>(control::kSheetX)->findChild<QLineEdit*>();
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    // In a spin box's line edit, Ctrl+A selects its text, not all frames, so two frames stay
    // chosen.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(edit->selectedText(), edit->text());
    QCOMPARE(doc().selection.count(), std::size_t(2));
    strip->setFocus();
    QTRY_VERIFY(strip->hasFocus());
    QTest::keyClick(strip, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(doc().selection.count(), std::size_t(kCells));

    QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, thumb(5));
    QTest::mouseClick(strip, Qt::LeftButton, Qt::ShiftModifier, thumb(6));
    // After the earlier move, indices 5 and 6 still hold cells 5 and 6, and Delete removes them.
    QTest::keyClick(strip, Qt::Key_Delete);
    QCOMPARE(cellsOf(doc()), (std::vector<int>{0, 3, 1, 2, 4, 7, 8, 9, 10, 11}));
  }

  void imageFilesDroppedOnTheStripGoInWhereTheyFall() {
    TimelineStrip* strip = shownStrip();
    const std::string path = dir_.file("extra.png");
    // A solid red of 250, so cellsOf reads it as 250 / 10 - 1 = 24.
    QVERIFY(tessaly::savePng(makeImage(kSide, kSide, 32, tessaly::packRGBA(250, 0, 0, 255)).get(),
                             path));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    // Two pixels into column 2 lies before frame 2, and the expected order shows the file going in
    // at index 2.
    const QPoint at(columnLeft(2) + 2, thumb(2).y());
    // The events are sent directly rather than through a real drag, and the strip must accept the
    // enter.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(strip, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(strip, &drop);
    QCOMPARE(doc().frameCount, kCells + 1);
    QCOMPARE(cellsOf(doc()), (std::vector<int>{0, 1, 24, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  }

 private:
  tessaly::Document& doc() { return started_->doc; }

  // Each test starts on a new window whose strip is hidden, so triggering the item shows it.
  TimelineStrip* shownStrip() {
    menuItem(window(), 2, "Timeline")->trigger();
    TimelineStrip* strip = window().timelineStrip();
    strip->setFocus();
    return strip;
  }
  QPoint thumb(std::int32_t frame) const {
    // Positions come from the same layout functions the strip uses, with its current scroll, so
    // they follow any scrolling.
    return centreOf(tessaly::frameThumbRect(frame, window().timelineStrip()->scroll()));
  }
  QPoint duration(std::int32_t frame) const {
    return centreOf(tessaly::frameDurationRect(frame, window().timelineStrip()->scroll()));
  }
  int columnLeft(std::int32_t frame) const {
    return tessaly::frameColumnRect(frame, window().timelineStrip()->scroll()).x;
  }
  ScriptedWindow& window() const { return started_->window; }

  // Exports the sheet as name and reads it back.
  tessaly::ImageHandle exportedSheet(const std::string& name) {
    // The queued path answers the export's file requester.
    window().answers = {dir_.file(name)};
    menuItem(window(), 0, "Export SpriteSheet")->trigger();
    return tessaly::loadImage(dir_.file(name));
  }

  // Exports the sheet as name and reads back the cell of each frame where the layout put it.
  std::vector<int> exportedCells(const std::string& name) {
    const tessaly::ImageHandle sheet = exportedSheet(name);
    // A sheet that fails to load gives an empty list, which fails the comparison that follows.
    if (!sheet) return {};
    std::vector<int> cells;
    for (int i = 0; i < doc().frameCount; ++i) {
      const tessaly::FrameEntry& frame = doc().frames[std::size_t(i)];
      cells.push_back(int(tessaly::redOf(pixelAt(*sheet, frame.x, frame.y))) / 10 - 1);
    }
    return cells;
  }

  TempDir dir_;
  std::unique_ptr<StartedWindow> started_;
};

QTEST_MAIN(TimelineTest)
#include "timeline_test.moc"
