// User actions on the real window reaching the program: shortcuts, spins, buttons, lists, the
// two canvases, the animation timer and the end of the event loop.
#include <sys/resource.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "app/ids.h"
#include "app/qt/status_fields.h"
#include "started_window.h"
#include "support/test_support.h"
#include "window_test_helpers.h"

using tessaly::testing::makeImage;
using tessaly::testing::Message;
using tessaly::testing::runApplicationLoop;
using tessaly::testing::sendMouse;
using tessaly::testing::StartedWindow;
namespace control = tessaly::control;

namespace {

// Runs a nested local event loop for the given time so timers and posted events are delivered,
// unlike sleeping; a single-shot timer bound to the loop ends it.
void runEventLoopFor(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

// Returns this process's user plus system processor time from getrusage. Each timeval becomes
// seconds: tv_sec 1 with tv_usec 250000 gives 1.25.
double processorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

class WindowEventsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { started_ = std::make_unique<StartedWindow>(); }
  void cleanup() { started_.reset(); }

  void shortcutsWinOverTheFocusedSpin() {
    struct Row {
      const char* name;
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
    };
    // These are the Edit shortcuts that a line edit would otherwise claim for its own text.
    const Row editKeys[] = {{"Delete", Qt::Key_Delete, Qt::NoModifier},
                            {"Ctrl+X", Qt::Key_X, Qt::ControlModifier},
                            {"Ctrl+C", Qt::Key_C, Qt::ControlModifier},
                            {"Ctrl+V", Qt::Key_V, Qt::ControlModifier}};
    auto& window = started_->window;
    auto* spin = started_->control<QSpinBox>(control::kSheetX);
    auto* edit = spin->findChild<QLineEdit*>();
    QVERIFY(edit != nullptr);
    // The program sets 12, so a key that reached the line edit with everything selected would
    // change the text from "12".
    window.setControlValue(control::kSheetX, 12);
    spin->setFocus();
    QTRY_VERIFY(edit->hasFocus());

    for (const Row& row : editKeys) {
      // Clearing the messages before each key lets the equality check prove exactly one message
      // per key.
      window.messages.clear();
      edit->selectAll();
      QTest::keyClick(edit, row.key, row.modifiers);
      // With no frames each Edit command says so, once; the spin's text is not edited.
      QVERIFY2((window.messages == std::vector<Message>{{"Info", "Open an image first"}}),
               row.name);
      QVERIFY2(edit->text() == "12", row.name);
    }

    // A key the line edit does not claim fires once too: the grid check flips on.
    QTest::keyClick(edit, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(started_->doc.showGrid, 1);
    // The first item of the third menu is the grid check, and it must follow the document.
    QVERIFY(window.menuBar()->actions()[2]->menu()->actions()[0]->isChecked());
  }

  void escapeEndsTheLoopWhilePlaying() {
    auto* play = started_->control<QAbstractButton>(control::kPlay);
    // Play starts the animation timer, so Escape is tested while ticks are arriving.
    QTest::mouseClick(play, Qt::LeftButton);
    QVERIFY(started_->window.animationRunning());
    auto* edit = started_->control<QSpinBox>(control::kPreviewDelay)->findChild<QLineEdit*>();
    edit->setFocus();
    // Escape from the focused delay spin must end the application loop with status 0 and show no
    // message.
    const int status = runApplicationLoop([edit] { QTest::keyClick(edit, Qt::Key_Escape); });
    QCOMPARE(status, 0);
    QVERIFY(started_->program.shell.quitRequested);
    QVERIFY(started_->window.messages.empty());
  }

  void closeButtonEndsTheLoop() {
    auto& window = started_->window;
    const int status = runApplicationLoop([&window] { window.close(); });
    QCOMPARE(status, 0);
    QVERIFY(started_->program.shell.quitRequested);
    QVERIFY(window.messages.empty());
  }

  void spinStepRaisesOneEventAndProgramSetsRaiseNone() {
    auto& window = started_->window;
    auto* spin = started_->control<QSpinBox>(control::kFramesPerLine);
    spin->setFocus();
    // Each event of spin 6 sets spin 7 once.
    const int setsBefore = window.valuesSet[control::kLineCount];
    // Up steps the frames-per-line spin by one, to 5; that single user event sets the line-count
    // spin exactly once.
    QTest::keyClick(spin, Qt::Key_Up);
    QCOMPARE(started_->doc.framesPerLine, 5);
    QCOMPARE(window.valuesSet[control::kLineCount], setsBefore + 1);

    // A value set by the program only changes the display: the document stays at 5, and no further
    // line-count update happens.
    window.setControlValue(control::kFramesPerLine, 9);
    QCOMPARE(spin->value(), 9);
    QCOMPARE(started_->doc.framesPerLine, 5);
    QCOMPARE(window.valuesSet[control::kLineCount], setsBefore + 1);
  }

  void typedSpinTextIsTakenWhenItIsANumber() {
    auto* spin = started_->control<QSpinBox>(control::kPreviewDelay);
    auto* edit = spin->findChild<QLineEdit*>();
    spin->setFocus();
    edit->selectAll();
    // Typing over the selection is taken as a number, so previewDelay follows the text "12".
    QTest::keyClicks(edit, "12");
    QCOMPARE(started_->doc.previewDelay, 12);
    // "x" is not a number, so the spin keeps 12 and the document is unchanged.
    QTest::keyClicks(edit, "x");
    QCOMPARE(spin->value(), 12);
    QCOMPARE(started_->doc.previewDelay, 12);
    QTest::keyClick(edit, Qt::Key_Up);
    QCOMPARE(started_->doc.previewDelay, 13);
  }

  // For each kind of control: the user's change reaches the Document, the program's does not.
  void userChangesRaiseEventsProgramChangesDoNot() {
    auto& window = started_->window;
    auto& doc = started_->doc;
    auto* panel = started_->control<QTabWidget>(control::kPanel);

    // Each tab is shown first so its control is visible and can take the click or keys.
    panel->setCurrentIndex(1);
    QTest::mouseClick(started_->control<QAbstractButton>(control::kShowShadow), Qt::LeftButton);
    QCOMPARE(doc.shadowOn, 1);
    window.setControlValue(control::kShowShadow, 0);
    QCOMPARE(doc.shadowOn, 1);

    panel->setCurrentIndex(3);
    auto* mode = started_->control<QComboBox>(control::kExportMode);
    mode->setFocus();
    // Down moves the drop-down from index 0 to 1, which the document reads as Crop. The program
    // setting index 2 afterwards moves only the widget.
    QTest::keyClick(mode, Qt::Key_Down);
    QCOMPARE(mode->currentIndex(), 1);
    QCOMPARE(doc.exportMode, tessaly::ExportMode::Crop);
    window.setControlValue(control::kExportMode, 2);
    QCOMPARE(mode->currentIndex(), 2);
    QCOMPARE(doc.exportMode, tessaly::ExportMode::Crop);

    panel->setCurrentIndex(0);
    auto* sheets = started_->control<QListWidget>(control::kSheetList);
    window.addListItem(control::kSheetList, "walk.png");
    window.addListItem(control::kSheetList, "run.png");
    // The click lands at the centre of row 1, so the user selects "run.png". The program's later
    // selection of row 0 and its clearing of the list (value -1) leave the program's choice
    // unchanged.
    QTest::mouseClick(sheets->viewport(), Qt::LeftButton, {},
                      sheets->visualItemRect(sheets->item(1)).center());
    QCOMPARE(started_->program.shell.selectedSheetName, std::string("run.png"));
    QCOMPARE(window.selectedItemText(control::kSheetList), std::string("run.png"));
    window.setControlValue(control::kSheetList, 0);
    QCOMPARE(window.selectedItemText(control::kSheetList), std::string("walk.png"));
    QCOMPARE(started_->program.shell.selectedSheetName, std::string("run.png"));
    window.clearList(control::kSheetList);
    QCOMPARE(window.controlValue(control::kSheetList), -1);
    QCOMPARE(started_->program.shell.selectedSheetName, std::string("run.png"));
  }

  void playRunsTheAnimationTimerOnlyWhilePlaying() {
    auto& doc = started_->doc;
    giveFrames(4);
    // A 1000 ms delay keeps the animation on frame 1 for the length of the test.
    doc.previewDelay = 1000;
    QVERIFY(!started_->window.animationRunning());

    auto* play = started_->control<QAbstractButton>(control::kPlay);
    QTest::mouseClick(play, Qt::LeftButton);
    QCOMPARE(doc.playing, 1);
    QVERIFY(started_->window.animationRunning());
    // Ticks count the delay down after the first step.
    QTRY_VERIFY(doc.previewCountdown > 0 && doc.previewCountdown < 995);
    QCOMPARE(doc.currentFrame, 1);

    QTest::mouseClick(play, Qt::LeftButton);
    QCOMPARE(doc.playing, 0);
    QVERIFY(!started_->window.animationRunning());
    const int stoppedAt = doc.previewCountdown;
    // Fifty ms with the timer stopped must leave the countdown unchanged, so the timer is truly
    // stopped, not merely ignored.
    runEventLoopFor(50);
    QCOMPARE(int(doc.previewCountdown), stoppedAt);

    // The program releasing the toggle shows it released without raising an event.
    QTest::mouseClick(play, Qt::LeftButton);
    started_->window.setControlValue(control::kPlay, 0);
    QVERIFY(!play->isChecked());
    // The program released only the button: the document still plays.
    QCOMPARE(doc.playing, 1);
  }

  void noTickWhileACommandWaitsInADialog() {
    auto& doc = started_->doc;
    giveFrames(4);
    doc.previewDelay = 1000;
    QTest::mouseClick(started_->control<QAbstractButton>(control::kPlay), Qt::LeftButton);
    QTRY_VERIFY(doc.previewCountdown > 0 && doc.previewCountdown < 995);

    int countdownAtOpen = -1;
    int countdownAtClose = -1;
    // The hook runs while the About message is up, and its 50 ms loop stands in for a modal box.
    // Equal countdowns at open and close show that ticks pause during the dialog.
    started_->window.whileMessageShown = [&] {
      countdownAtOpen = doc.previewCountdown;
      runEventLoopFor(50);  // as a modal box would
      countdownAtClose = doc.previewCountdown;
    };
    // The first item of the fourth menu shows the message titled About.
    QMenu* help = started_->window.menuBar()->actions()[3]->menu();
    help->actions()[0]->trigger();
    QCOMPARE(started_->window.messages.size(), std::size_t(1));
    QCOMPARE(started_->window.messages[0].title, std::string("About"));
    QCOMPARE(countdownAtClose, countdownAtOpen);
    QVERIFY(started_->window.animationRunning());
    // Once the message is gone, the still-running timer must count down again.
    QTRY_VERIFY(doc.previewCountdown < countdownAtClose);
  }

  void sheetViewClickSelectsACell() {
    giveFrames(8);
    QWidget* canvas = started_->window.control(control::kSheetCanvas);
    // The frames are 64 by 64, four per line. At (130, 70), column 130/64 = 2 and row 70/64 = 1,
    // so the frame is 1*4+2 = 6 and the cell starts at (128, 64).
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(130, 70));
    QCOMPARE(started_->doc.currentFrame, 6);
    QCOMPARE(started_->doc.selectedCellX, 128);
    QCOMPARE(started_->doc.selectedCellY, 64);
    QCOMPARE(started_->window.statusFields()->field(1)->text(), QString("frame 6"));
    QCOMPARE(started_->window.statusFields()->field(2)->text(), QString("cell 2, 1"));
    QCOMPARE(started_->control<QSpinBox>(control::kCurrentFrame)->value(), 6);
  }

  // A clicked canvas takes the keys: Left, Right, Home and End step through the frames as a
  // click on their cells would, Space plays and stops, and the Play toggle says which.
  void aFocusedCanvasStepsAndPlaysWithTheKeys() {
    giveFrames(8);
    auto& doc = started_->doc;
    doc.previewDelay = 1000;
    QWidget* canvas = started_->window.control(control::kSheetCanvas);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(130, 70));
    // The test waits until the click has given the canvas the focus, since the keys below go to
    // whichever widget has it.
    QTRY_VERIFY(canvas->hasFocus());
    // Starting from frame 6: Right gives 7, Right again wraps to 0, Left wraps back to 7, Home
    // gives 0 and End gives 7.
    const std::pair<Qt::Key, int> steps[] = {{Qt::Key_Right, 7},
                                             {Qt::Key_Right, 0},
                                             {Qt::Key_Left, 7},
                                             {Qt::Key_Home, 0},
                                             {Qt::Key_End, 7}};
    for (const auto& [key, frame] : steps) {
      QTest::keyClick(canvas, key);
      QCOMPARE(doc.currentFrame, frame);
      QCOMPARE(started_->control<QSpinBox>(control::kCurrentFrame)->value(), frame);
    }
    QCOMPARE(doc.selectedCellY, 64);  // frame 7 is on the second line of 4

    auto* play = started_->control<QAbstractButton>(control::kPlay);
    // Space toggles playing; the Play button's text and checked state must follow the document
    // each time.
    QTest::keyClick(canvas, Qt::Key_Space);
    QCOMPARE(doc.playing, 1);
    QVERIFY(started_->window.animationRunning());
    QCOMPARE(play->text(), QString("Stop"));
    QVERIFY(play->isChecked());
    QTest::keyClick(canvas, Qt::Key_Space);
    QCOMPARE(doc.playing, 0);
    QCOMPARE(play->text(), QString("Play"));
    QVERIFY(!play->isChecked());
  }

  // Positions reach the program in drawing-area pixels, 2 pixels inside the preview's border,
  // also when a drag leaves the canvas.
  void previewMouseSetsCentreAndBox() {
    auto& doc = started_->doc;
    auto& window = started_->window;
    QWidget* canvas = window.control(control::kPreviewCanvas);
    // Every position sent adds the 2-pixel border, so the program should see the bare drawing-area
    // values.
    const QPoint border(2, 2);

    sendMouse(canvas, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton,
              QPoint(30, 40) + border);
    QCOMPARE(doc.centreX, 30);
    QCOMPARE(doc.centreY, 40);
    // The drag goes to a point outside the canvas, and the centre still follows, negative x
    // included.
    sendMouse(canvas, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(-8, 300) + border);
    QCOMPARE(doc.centreX, -8);
    QCOMPARE(doc.centreY, 300);
    QCOMPARE(window.controlValue(control::kCentreX), -8);
    QCOMPARE(window.controlValue(control::kCentreY), 300);
    sendMouse(canvas, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton,
              QPoint(-8, 300) + border);

    // The right press fixes the box's first corner at (10, 20).
    sendMouse(canvas, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton,
              QPoint(10, 20) + border);
    // The second corner is stored relative to the first: moving to (40, 35) gives 40-10 = 30 and
    // 35-20 = 15, and moving to (5, 5) gives -5 and -15.
    sendMouse(canvas, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, QPoint(40, 35) + border);
    QCOMPARE(doc.bboxX0, 10);
    QCOMPARE(doc.bboxY0, 20);
    QCOMPARE(doc.bboxX1, 30);
    QCOMPARE(doc.bboxY1, 15);
    sendMouse(canvas, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, QPoint(5, 5) + border);
    QCOMPARE(doc.bboxX1, -5);
    QCOMPARE(doc.bboxY1, -15);
    QCOMPARE(window.controlValue(control::kBoxX1), -5);
    QCOMPARE(window.controlValue(control::kBoxY1), -15);
    // Releases and the second press of a double click do nothing.
    sendMouse(canvas, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, QPoint(70, 70));
    // These positions carry no border, and nothing here may move the box.
    sendMouse(canvas, QEvent::MouseButtonDblClick, Qt::RightButton, Qt::RightButton,
              QPoint(70, 70));
    QCOMPARE(doc.bboxX0, 10);
    QCOMPARE(doc.bboxX1, -5);
  }

  void idleWindowUsesNoProcessor() {
    QVERIFY(!started_->window.animationRunning());
    const double before = processorSeconds();
    // Three idle seconds with no animation timer should cost under 0.3 s of processor time; the
    // measured figure is printed for inspection.
    runEventLoopFor(3000);
    const double used = processorSeconds() - before;
    std::printf("processor time over 3 idle seconds: %.3f s\n", used);
    QVERIFY(used < 0.3);
  }

 private:
  // Puts count 64 by 64 red frames straight into the document, with no menu and no requesters. It
  // sets the preview range to all of them, so count 4 gives 0 to 3.
  void giveFrames(int count) {
    auto& doc = started_->doc;
    doc.frames.resize(std::size_t(count));
    for (int i = 0; i < count; ++i) {
      doc.frames[std::size_t(i)].image = makeImage(64, 64, 32, tessaly::packRGBA(200, 40, 40, 255));
    }
    doc.frameCount = count;
    doc.previewStart = 0;
    doc.previewEnd = std::int16_t(count - 1);
  }

  std::unique_ptr<StartedWindow> started_;
};

QTEST_MAIN(WindowEventsTest)
#include "window_events_test.moc"
